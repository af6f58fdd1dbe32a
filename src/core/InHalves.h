#pragma once

#include <QtGlobal>

#include <functional>
#include <thread>

// Calls work(begin, end) over 0 .. count - 1: when there are at least `many`, in two halves at once,
// the second on a thread of its own. Each index goes to one call, so `work` may fill its own part of
// storage allocated before, and read anything no one writes meanwhile.
inline void inHalves(qsizetype count, qsizetype many, const std::function<void(qsizetype begin, qsizetype end)> &work)
{
    if (count < many || count < 2 || std::thread::hardware_concurrency() < 2) {
        work(0, count);
        return;
    }
    const qsizetype half = count / 2;
    std::thread second([&work, half, count] { work(half, count); });
    work(0, half);
    second.join();
}
