// Measures the configurator's own turnaround during a write: from the moment the simulated
// device writes its acknowledge to the moment the next complete frame has arrived back at it,
// through the real serial port class on a pseudo-terminal. The figure includes the kernel's
// pseudo-terminal transit both ways, so it is an upper bound of the program's own share.
#include "ptyrig.h"
#include "pumpwait.h"
#include "scriptedprompter.h"
#include "testform.h"
#include "timedport.h"
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace {
// The window sends a frame byte by byte: its last (sixth) byte handed to the port ends the turn.
class ByteTimedPort : public TimedPort {
public:
    using TimedPort::TimedPort;
    bool putChar(quint8 c) override {
        const bool ok = SerialComPort::putChar(c);
        if (replyAt >= 0 && ++bytesSinceReply == DevFrame::Size)
            stamp();
        return ok;
    }
};
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int records = argc > 1 ? std::max(10, atoi(argv[1])) : 5000;

    PtyRig rig(FrameFaults{}, 0);
    if (!rig.ok()) {
        std::fprintf(stderr, "cannot open a pseudo-terminal\n");
        return 1;
    }
    ConfProfile profile = TestForm::profile();
    ScriptedPrompter prompter;
    const QString path = rig.path();
    rig.port.reset();
    ByteTimedPort port(path);
    TestForm form(profile, port, prompter);
    form.records = records;
    if (!form.formCreate() || !form.formShow() ||
        !PtyRig::waitFor([&] { return form.wrBtn()->isEnabled(); }, 5000)) {
        std::fprintf(stderr, "the simulated device did not answer\n");
        return 1;
    }
    const size_t before = rig.device().turnarounds().size();
    QElapsedTimer clock;
    clock.start();
    form.wrBtnClick();
    if (!PtyRig::waitFor([&] { return !form.link().writing() && form.writeList().isEmpty(); },
                         600000)) {
        std::fprintf(stderr, "the write did not finish\n");
        return 1;
    }
    const qint64 totalMs = clock.elapsed();
    std::vector<qint64> t = rig.device().turnarounds();
    // Skip the polls before the write and the first replies around the button's own send.
    t.erase(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(std::min(t.size(), before + 3)));
    if (t.size() > static_cast<size_t>(records))
        t.resize(static_cast<size_t>(records));
    std::sort(t.begin(), t.end());
    if (t.empty())
        return 1;
    const auto pct = [&](double p) { return percentileOf(t, p); };
    const FrameDevice d = rig.snapshot();
    std::printf("records written: %d (frames on the line: %d) in %lld ms\n", records,
                d.writeFrames(), static_cast<long long>(totalMs));
    std::printf("turnaround per record (reply written -> next frame received), microseconds:\n");
    std::printf("  median %lld  p90 %lld  p99 %lld  worst %lld  (n=%zu)\n",
                static_cast<long long>(pct(0.5)), static_cast<long long>(pct(0.9)),
                static_cast<long long>(pct(0.99)), static_cast<long long>(t.back()), t.size());
    std::vector<qint64> own = port.own;
    own.erase(own.begin(),
              own.begin() + std::min<std::ptrdiff_t>(3, static_cast<std::ptrdiff_t>(own.size())));
    std::sort(own.begin(), own.end());
    if (!own.empty())
        std::printf("program's own share (reply event -> next frame queued), microseconds:\n"
                    "  median %.1f  p90 %.1f  p99 %.1f  worst %.1f  (n=%zu)\n",
                    double(percentileOf(own, 0.5)) / 1000, double(percentileOf(own, 0.9)) / 1000,
                    double(percentileOf(own, 0.99)) / 1000, double(own.back()) / 1000, own.size());
    std::printf("wire time of one frame and its reply at 19200 baud: %.2f ms; at 115200: %.2f ms\n",
                7 * 10 * 1000.0 / 19200, 7 * 10 * 1000.0 / 115200);
    PumpWait::setClosing(true);
    return 0;
}
