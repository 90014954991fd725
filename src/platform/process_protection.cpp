/*
 * Applies two independent kernel settings to the calling process; a failed first step does not
 * skip the second.
 */
#include "platform/process_protection.h"

#include <QString>

#include <cerrno>
#include <cstring>

#include <sys/prctl.h>
#include <sys/resource.h>

namespace ostrelle::platform {

QStringList protectProcessMemory()
{
    QStringList failures;
    const auto fail = [&failures](const char *step) {
        failures << QStringLiteral("%1 failed: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(errno)));
    };
    if (::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0)
        fail("Making the process non-dumpable");
    // Zero for the hard limit too, so an unprivileged process cannot raise it again.
    const struct rlimit none {0, 0};
    if (::setrlimit(RLIMIT_CORE, &none) != 0)
        fail("Turning core dumps off");
    return failures;
}

} // namespace ostrelle::platform
