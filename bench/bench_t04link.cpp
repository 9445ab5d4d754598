// ConfT04's links timed: a full serial write (1797 frames) and read (1795 frames) through the
// real serial port class against the emulated panel on a pseudo-terminal, and a UDP write and
// read on the loopback. The figure per frame is the whole turnaround as the device sees it
// (its reply written -> the next frame read: the line both ways, the port class, the event
// dispatch, the link's handler and the write), with the handler's own share beside it.
#include "framereport.h"
#include "ptyrig.h"
#include "serialcomport.h"
#include "t04device.h"
#include "t04links.h"
#include "t04rig.h"
#include "timedport.h"
#include "udprig.h"
#include <QApplication>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    t04::Rig r(false);
    t04::fillPanelForm(r);

    PtyRig pty(std::make_unique<T04SerialDevice>(), 0);
    if (!pty.ok()) {
        std::fprintf(stderr, "cannot open a pseudo-terminal\n");
        return 1;
    }
    const QString path = pty.path();
    pty.port.reset();
    auto timed = std::make_unique<FrameTimedPort>(path);
    TimedPort* port = timed.get();
    T04FormLinks links(*r.form, std::move(timed), std::make_unique<UdpPort>());
    r.form->usb2()->trigger();
    if (!PtyRig::waitFor([&] { return r.form->itemWr()->isEnabled(); }, 5000)) {
        std::fprintf(stderr, "the emulated panel did not answer\n");
        return 1;
    }

    // Serial write.
    port->own.clear();
    size_t mark = pty.device().turnarounds().size();
    QElapsedTimer clock;
    clock.start();
    r.form->itemWr()->trigger();
    if (!PtyRig::waitFor(
            [&] { return r.prompter.boxShown(QStringLiteral("Запись конфигурации завершена.")); },
            60000)) {
        std::fprintf(stderr, "the write did not finish\n");
        return 1;
    }
    const qint64 writeMs = clock.elapsed();
    const std::vector<qint64> writeShare = port->own;
    const int frames = pty.snapshot<T04SerialDevice>().writeFrames();
    const std::vector<qint64> writeTurns =
        turnaroundsOf(pty, mark, static_cast<size_t>(frames) + 1);

    // Serial read.
    PtyRig::waitFor([&] { return r.form->itemRead()->isEnabled(); }, 5000);
    port->own.clear();
    mark = pty.device().turnarounds().size();
    clock.restart();
    r.form->itemRead()->trigger();
    if (!PtyRig::waitFor(
            [&] { return r.prompter.boxShown(QStringLiteral("Чтение конфигурации выполнено.")); },
            60000)) {
        std::fprintf(stderr, "the read did not finish\n");
        return 1;
    }
    const qint64 readMs = clock.elapsed();
    const std::vector<qint64> readShare = port->own;
    const std::vector<qint64> readTurns = turnaroundsOf(pty, mark, 1795);

    // Wire time at 115200 baud, 10 bits a byte: a write frame of 4 bytes and its 1-byte
    // answer; a read frame of 4 bytes and its 4-byte acknowledgement.
    const double bitMs = 1000.0 / 115200;
    std::printf("serial over a pseudo-terminal, replies at once:\n");
    std::printf("  write: %d write frames + end frame in %lld ms (wire time at 115200 baud "
                "%.0f ms)\n",
                frames, static_cast<long long>(writeMs), 1797 * 5 * 10 * bitMs);
    printFrames("write", writeTurns, writeShare);
    std::printf("  read: 1795 frames in %lld ms (wire time at 115200 baud %.0f ms)\n",
                static_cast<long long>(readMs), 1795 * 8 * 10 * bitMs);
    printFrames("read", readTurns, readShare);

    // UDP, LAN, at full time.
    constexpr quint16 P = 27390;
    r.form->confPortEdit()->setText(QString::number(P));
    UdpRig dev(std::make_unique<T04UdpDevice>(), P);
    if (!dev.ok()) {
        std::fprintf(stderr, "cannot bind the emulated panel: %s\n", qPrintable(dev.error()));
        return 1;
    }
    r.prompter.inputAnswers.push_back(QStringLiteral("127.0.0.2"));
    clock.restart();
    r.form->lan3()->trigger();
    const qint64 connectMs = clock.elapsed();
    r.prompter.clear();
    clock.restart();
    r.form->itemWr()->trigger();
    const qint64 udpWriteMs = clock.elapsed();
    const bool wrote =
        r.prompter.boxShown(QStringLiteral("Запись конфигурации устройства выполнена"));
    clock.restart();
    r.form->itemRead()->trigger();
    const qint64 udpReadMs = clock.elapsed();
    const bool read = r.prompter.boxShown(QStringLiteral("Чтение конфигурации выполнено."));
    std::printf("UDP on the loopback (LAN): connect %lld ms, write %lld ms%s, read %lld ms%s\n",
                static_cast<long long>(connectMs), static_cast<long long>(udpWriteMs),
                wrote ? "" : " (failed)", static_cast<long long>(udpReadMs),
                read ? "" : " (failed)");
    PumpWait::setClosing(true);
    return 0;
}
