#pragma once
// Times every Argon2 derivation where it runs: a benchmark that includes this header (in one
// source file) puts its own argon2_ctx in front of the library's, so each derivation of an
// operation is timed as it happens, under the same load as the rest of the operation. On a busy
// machine a derivation timed alone says little about the one inside the operation.
#include <QElapsedTimer>

#include <argon2.h>
#include <dlfcn.h>

#include <cstdlib>

namespace ostrelle::bench {

// The derivations since the last reset: their time and their number.
inline qint64 derivationNanoseconds = 0;
inline qint64 derivationCount = 0;

inline void resetDerivationClock()
{
    derivationNanoseconds = 0;
    derivationCount = 0;
}

} // namespace ostrelle::bench

// Every Argon2 derivation of the store goes through here.
extern "C" int argon2_ctx(argon2_context *context, argon2_type type)
{
    using Derivation = int (*)(argon2_context *, argon2_type);
    static const auto library = reinterpret_cast<Derivation>(dlsym(RTLD_NEXT, "argon2_ctx"));
    if (!library)
        std::abort();
    QElapsedTimer timer;
    timer.start();
    const int result = library(context, type);
    ostrelle::bench::derivationNanoseconds += timer.nsecsElapsed();
    ++ostrelle::bench::derivationCount;
    return result;
}
