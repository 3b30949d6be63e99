// The start-up split (bench/startup_split.sh): with PW_BENCH_TIMES set, a
// program prints the wall-clock time of its main() and of its first paint,
// in seconds since the epoch to the microsecond, as the shell's
// $EPOCHREALTIME gives the time it started the program.
#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace pw::bench
{

inline bool wallTimesWanted()
{
    return std::getenv("PW_BENCH_TIMES") != nullptr;
}

// Prints "WHAT at SECONDS" and flushes, so that a script reading the output
// sees it at once.
inline void printWallTime(const char* what)
{
    const long long us = std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    std::printf("%s at %lld.%06lld\n", what, us / 1000000, us % 1000000);
    std::fflush(stdout);
}

// Installed on the widget that is painted first: prints "paint at" once the
// first paint event has been handled, when the frame is on its way.
class FirstPaintTime : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !done_) {
            done_ = true;
            QTimer::singleShot(0, [] { printWallTime("paint"); });
        }
        return false;
    }

private:
    bool done_ = false;
};

} // namespace pw::bench
