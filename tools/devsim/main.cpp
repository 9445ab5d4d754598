// devsim: plays a device of the serial frame link on a pseudo-terminal, so a configurator can
// be tried without hardware. Type the printed path into the configurator's port dialog.
#include "devicestart.h"
#include "ptydevice.h"
#include "t04cli.h"
#include "unipanelcli.h"
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {
int g_sigPipe[2] = {-1, -1};
void onSignal(int sig) {
    const char c = static_cast<char>(sig);
    const ssize_t w = ::write(g_sigPipe[1], &c, 1);
    (void)w;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("devsim"));
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Device emulator for the serial frame link. Prints the pseudo-terminal to open; "
        "SIGUSR1 dumps the memory, SIGINT/SIGTERM dump it and end."));
    p.addHelpOption();
    const QCommandLineOption nak(QStringLiteral("nak"),
                                 QStringLiteral("NAK the n-th write frame once"),
                                 QStringLiteral("n"));
    const QCommandLineOption wrongType(QStringLiteral("wrong-type"),
                                       QStringLiteral("answer polls with 'wrong device type'"));
    const QCommandLineOption writeFail(QStringLiteral("write-fail"),
                                       QStringLiteral("storage failure on the n-th write frame"),
                                       QStringLiteral("n"));
    const QCommandLineOption silent(QStringLiteral("silent-after"),
                                    QStringLiteral("stop answering after n frames"),
                                    QStringLiteral("n"));
    const QCommandLineOption garbage(
        QStringLiteral("garbage"),
        QStringLiteral("send garbage before the reply to the n-th frame"), QStringLiteral("n"));
    const QCommandLineOption hangup(QStringLiteral("hangup-after"),
                                    QStringLiteral("hang up after n frames"), QStringLiteral("n"));
    const QCommandLineOption delay(QStringLiteral("delay"),
                                   QStringLiteral("milliseconds before each reply (default 3)"),
                                   QStringLiteral("ms"), QStringLiteral("3"));
    const QCommandLineOption dumpTo(
        QStringLiteral("dump"),
        QStringLiteral("write the memory dump to this file instead of standard output"),
        QStringLiteral("file"));
    p.addOptions({nak, wrongType, writeFail, silent, garbage, hangup, delay, dumpTo});
    addUniPanelOptions(p);
    addT04Options(p);
    p.process(app);

    auto writeDump = [&](const QByteArray& text) {
        if (p.isSet(dumpTo)) {
            QFile out(p.value(dumpTo));
            if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                out.write(text);
        } else {
            std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
            std::fflush(stdout);
        }
    };
    auto installDumpSignals = [&](std::function<void()> dump) {
        if (::pipe(g_sigPipe) != 0)
            return;
        std::signal(SIGUSR1, onSignal);
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        auto* sn = new QSocketNotifier(g_sigPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(sn, &QSocketNotifier::activated, &app, [&app, dump] {
            char c = 0;
            if (::read(g_sigPipe[0], &c, 1) != 1)
                return;
            dump();
            if (c != SIGUSR1)
                app.quit();
        });
    };
    if (t04Chosen(p))
        return runT04(app, p, writeDump, installDumpSignals);
    if (uniPanelChosen(p))
        return runUniPanel(app, p, writeDump, installDumpSignals);

    FrameDevice::Faults f;
    f.nakFrame = p.value(nak).toInt();
    f.wrongType = p.isSet(wrongType);
    f.writeFailFrame = p.value(writeFail).toInt();
    f.silentAfter = p.value(silent).toInt();
    f.garbageFrame = p.value(garbage).toInt();
    f.hangupAfter = p.value(hangup).toInt();

    PtyDevice dev(f);
    if (!startOnPty(dev, p))
        return 1;

    installDumpSignals([&] { writeDump(dev.dump()); });
    return app.exec();
}
