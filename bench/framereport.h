#pragma once
// The figures per frame that the link benchmarks print: the whole turnaround as the emulated
// device sees it (its reply written -> the next frame read: the line both ways, the port
// class, the event dispatch, the link's handler and the write), with the link handler's own
// share beside it (TimedPort).
#include "ptyrig.h"
#include "timedport.h"
#include <algorithm>
#include <cstdio>
#include <vector>

// Sorted, without the first frames around the command's own send.
inline std::vector<qint64> steadyFrames(std::vector<qint64> v) {
    v.erase(v.begin(),
            v.begin() + std::min<std::ptrdiff_t>(3, static_cast<std::ptrdiff_t>(v.size())));
    std::sort(v.begin(), v.end());
    return v;
}

// turnaround: microseconds seen by the device; own: nanoseconds in the link's handler.
inline void printFrames(const char* what, const std::vector<qint64>& turnaround,
                        const std::vector<qint64>& own) {
    const std::vector<qint64> t = steadyFrames(turnaround);
    const std::vector<qint64> o = steadyFrames(own);
    if (t.empty() || o.empty())
        return;
    std::printf("  %s, per frame: turnaround seen by the device (reply written -> next frame "
                "read) median %.3f ms, p90 %.3f ms, p99 %.3f ms, worst %.3f ms (n=%zu); "
                "the handler's own share (reply event -> next frame queued) median %.4f ms, "
                "p99 %.4f ms, worst %.4f ms\n",
                what, double(percentileOf(t, 0.5)) / 1e3, double(percentileOf(t, 0.9)) / 1e3,
                double(percentileOf(t, 0.99)) / 1e3, double(t.back()) / 1e3, t.size(),
                double(percentileOf(o, 0.5)) / 1e6, double(percentileOf(o, 0.99)) / 1e6,
                double(o.back()) / 1e6);
}

// The device's turnarounds of the `count` frames that came after the first `from`: those of
// one transfer, without the polls that follow it.
inline std::vector<qint64> turnaroundsOf(PtyRig& pty, size_t from, size_t count) {
    std::vector<qint64> t = pty.device().turnarounds();
    t.erase(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(std::min(from, t.size())));
    t.resize(std::min(t.size(), count));
    return t;
}
