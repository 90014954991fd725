// The update server's answer: the input is the body of the version document.
#include "fuzz_support.h"

#include "app/version_document.h"

using namespace ostrelle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    (void)versionIn(fuzz::bytesOf(data, size));
    return 0;
}
