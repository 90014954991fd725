// A program that takes the data folder's lock as the application does, for the tests of many
// programs started at once. Arguments: the data folder and how many milliseconds to hold the
// lock. It prints "ready", then for each byte on its input (so that all of them start a round
// together) takes the lock and prints "held <from> <to>" (monotonic nanoseconds, the lock held
// throughout, released after) or "refused <state>"; it ends with its input.
#include "platform/data_folder_lock.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <unistd.h>

namespace {
long long monotonicNanoseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

void takeTheLock(const QString &folder, long holdMs)
{
    ostrelle::platform::DataFolderLock lock(folder);
    if (lock.state() != ostrelle::platform::DataFolderLock::State::Held) {
        std::printf("refused %d\n", static_cast<int>(lock.state()));
        return;
    }
    const long long from = monotonicNanoseconds();
    const timespec hold{holdMs / 1000, (holdMs % 1000) * 1'000'000L};
    ::nanosleep(&hold, nullptr);
    std::printf("held %lld %lld\n", from, monotonicNanoseconds());
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const long holdMs = std::atol(argv[2]);
    std::printf("ready\n");
    std::fflush(stdout);
    char go = 0;
    while (::read(STDIN_FILENO, &go, 1) == 1) {
        takeTheLock(folder, holdMs);
        std::fflush(stdout);
    }
    return 0;
}
