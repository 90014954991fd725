#pragma once
// Times every Argon2 derivation where it runs: a benchmark that includes this header (in one
// source file) puts its own argon2_ctx in front of the library's, so each derivation of an
// operation is timed as it happens, under the same load as the rest of the operation. On a busy
// machine a derivation timed alone says little about the one inside the operation.
#include <QElapsedTimer>

#include <argon2.h>
#include <dlfcn.h>

#include <cstdlib>
#include <ctime>

namespace ostrelle::bench {

// The derivations since the last reset: their time, the processor time of the whole process
// meanwhile (their lanes run on threads of their own) and their number.
inline qint64 derivationNanoseconds = 0;
inline qint64 derivationCpuNanoseconds = 0;
inline qint64 derivationCount = 0;

inline void resetDerivationClock()
{
    derivationNanoseconds = 0;
    derivationCpuNanoseconds = 0;
    derivationCount = 0;
}

// The processor time of the process so far, all its threads.
inline qint64 processCpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace ostrelle::bench

// Every Argon2 derivation of the store goes through here.
extern "C" int argon2_ctx(argon2_context *context, argon2_type type)
{
    using Derivation = int (*)(argon2_context *, argon2_type);
    static const auto library = reinterpret_cast<Derivation>(dlsym(RTLD_NEXT, "argon2_ctx"));
    if (!library)
        std::abort();
    const qint64 cpuBefore = ostrelle::bench::processCpuNanoseconds();
    QElapsedTimer timer;
    timer.start();
    const int result = library(context, type);
    ostrelle::bench::derivationNanoseconds += timer.nsecsElapsed();
    ostrelle::bench::derivationCpuNanoseconds += ostrelle::bench::processCpuNanoseconds() - cpuBefore;
    ++ostrelle::bench::derivationCount;
    return result;
}
