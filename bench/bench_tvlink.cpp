// Times a full serial write (the header and 3950 records) and a full read (3950 data frames
// and the end frame) of the universal panel configurator through the real serial port class
// on a pseudo-terminal, against the emulated panel, with the program's real window as the
// link's form. Prints the time of each and, per frame, the whole turnaround as the panel sees
// it (its reply written -> the next frame read), with the program's own share beside it (the
// reply event reaching the link -> the next frame or answer queued on the port).
#include "framereport.h"
#include "ptyrig.h"
#include "pumpwait.h"
#include "scriptedprompter.h"
#include "timedport.h"
#include "tvlink.h"
#include "unipaneldevice.h"
#include "uvform.h"
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    PtyRig rig(std::make_unique<UniPanelSerial>(), 0);
    if (!rig.ok()) {
        std::fprintf(stderr, "cannot open a pseudo-terminal\n");
        return 1;
    }
    const QString path = rig.path();
    rig.port.reset();
    FrameTimedPort port(path);

    ScriptedPrompter prompter;
    UvForm form(prompter);
    form.formCreate();
    form.formShow();
    UdpPort udp;
    TvLink link(port, udp, form);
    link.usbClick();
    if (!PtyRig::waitFor([&] { return link.state().connected; }, 5000)) {
        std::fprintf(stderr, "the emulated panel did not answer\n");
        return 1;
    }

    UvWriteList list;
    for (int a = 1; a <= Uv::ImageSize; ++a)
        list.addWriteRecord(static_cast<quint16>(a), Uv::CmdWrite, static_cast<quint8>(a * 7));
    auto boxSeen = [&](const char* text) {
        return [&prompter, text] {
            return !prompter.boxes.isEmpty() &&
                   prompter.boxes.last().text.startsWith(QString::fromUtf8(text));
        };
    };

    port.own.clear();
    size_t mark = rig.device().turnarounds().size();
    QElapsedTimer clock;
    clock.start();
    link.startWrite(list);
    if (!PtyRig::waitFor(boxSeen("Запись конфигурации"), 120000)) {
        std::fprintf(stderr, "the write did not finish\n");
        return 1;
    }
    const qint64 writeUs = clock.nsecsElapsed() / 1000;
    const std::vector<qint64> writeOwn = port.own;
    const std::vector<qint64> writeTurns = turnaroundsOf(rig, mark, 3951);
    const UniPanelSerial dev = rig.device().snapshot<UniPanelSerial>();
    const bool same = dev.panel.image() == list.writeImageBytes(1, Uv::ImageSize);

    if (!PtyRig::waitFor([&] { return link.state().connected; }, 5000)) {
        std::fprintf(stderr, "the panel did not answer after the write\n");
        return 1;
    }
    port.own.clear();
    mark = rig.device().turnarounds().size();
    clock.restart();
    link.startRead();
    if (!PtyRig::waitFor(boxSeen("Чтение конфигурации"), 120000)) {
        std::fprintf(stderr, "the read did not finish\n");
        return 1;
    }
    const qint64 readUs = clock.nsecsElapsed() / 1000;
    const std::vector<qint64> readOwn = port.own;
    const std::vector<qint64> readTurns = turnaroundsOf(rig, mark, 3951);
    const bool readSame = form.image().bytes(1, Uv::ImageSize) == dev.panel.image();

    const double wireMs = 3951 * 0.61;
    std::printf("serial write: header + 3950 records in %.1f ms (wire time of the same frames at "
                "115200 baud: 3951 x 0.61 ms = %.1f ms)%s; panel image %s\n",
                writeUs / 1000.0, wireMs, writeUs / 1000.0 < wireMs ? "" : "  SLOWER THAN THE LINE",
                same ? "equal to WriteImage" : "DIFFERS");
    printFrames("write", writeTurns, writeOwn);
    std::printf("serial read: 3950 data frames and the end frame in %.1f ms; form image %s\n",
                readUs / 1000.0, readSame ? "equal to the panel's" : "DIFFERS");
    printFrames("read", readTurns, readOwn);
    PumpWait::setClosing(true);
    return same && readSame ? 0 : 1;
}
