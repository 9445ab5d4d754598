/*
 * Turns the command line into a UniPanelFaults set and plays the universal panel with it, on a
 * pseudo-terminal or on a UDP socket, until the event loop ends. Two tables tie fault options to
 * the fields they fill, and both the registration and the later reading loop over them, so the two
 * stay in step. addUniPanelOptions has to run before the parser processes the arguments, and
 * runUniPanel after that. A setup failure returns 1 before the event loop starts.
 */
#include "unipanelcli.h"
#include "devicestart.h"
#include "ptydevice.h"
#include "udpharness.h"
#include "unipaneldevice.h"
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {
// Ties an option that takes a number to its fault field. The pointer to member lets one loop store
// into whichever field the row names.
struct IntOption {
    const char* name;
    const char* help;
    int UniPanelFaults::*field;
};

// A row added here is both offered and read without further code. lateFrom, lateItems and lateMs
// have no row, so they stay 0 in a command-line run.
const IntOption IntOptions[] = {
    {"drop", "no answer to write record or block n", &UniPanelFaults::dropItem},
    {"nak-item", "15 after write record or block n", &UniPanelFaults::nakItem},
    {"fail-item", "25 after write record or block n", &UniPanelFaults::failItem},
    {"bad-crc", "read frame or block n with a bad CRC", &UniPanelFaults::badCrcItem},
    {"bad-address", "read frame or block n with a wrong address", &UniPanelFaults::badAddrItem},
    {"repeat", "how many times in a row each fault happens (default 1)", &UniPanelFaults::repeat},
    {"two-frames", "read frames n and n+1 in one write", &UniPanelFaults::twoFramesItem},
    {"armed-at", "UDP: 'ARM' in place of the answer to write block n", &UniPanelFaults::armedItem},
    {"oversized", "UDP: read block n as a 200-byte datagram", &UniPanelFaults::oversizedItem},
    {"repeat-block", "UDP: read block n sent twice", &UniPanelFaults::repeatItem},
    {"skip-block", "UDP: read block n left out", &UniPanelFaults::skipItem},
    {"junk", "UDP: a 16-byte and a junk datagram before the answer to message n",
     &UniPanelFaults::junkMessage},
    {"other-address", "UDP: the answer to message n from another address",
     &UniPanelFaults::otherAddressMessage},
    {"other-port", "UDP: the answer to message n from another port",
     &UniPanelFaults::otherPortMessage},
    {"pause", "wait --pause-ms before the answer to message n", &UniPanelFaults::pauseMessage},
    {"pause-ms", "length of that pause in milliseconds", &UniPanelFaults::pauseMs},
    {"hang-up", "serial: hang up after n messages", &UniPanelFaults::hangupAfter},
};

struct FlagOption {
    const char* name;
    const char* help;
    bool UniPanelFaults::*field;
};

const FlagOption FlagOptions[] = {
    {"silent", "answer nothing", &UniPanelFaults::silent},
    {"nak-poll", "15 to every poll", &UniPanelFaults::nakPoll},
    {"drop-header", "no answer to the write header", &UniPanelFaults::dropHeader},
    {"drop-read-request", "no answer to the read request", &UniPanelFaults::dropReadRequest},
    {"split", "serial: every read frame in two pieces, 3 + 3", &UniPanelFaults::splitFrames},
    {"no-ack-first", "answer the read request with frame 1 alone",
     &UniPanelFaults::noAckBeforeFirst},
    {"armed", "UDP: 'ARM' in answer to every poll", &UniPanelFaults::armedIdle},
    {"no-ready-after-write", "UDP: no answer to the polls after a write",
     &UniPanelFaults::noReadyAfterWrite},
};

QString opt(const char* name) {
    return QString::fromLatin1(name);
}
} // namespace

void addUniPanelOptions(QCommandLineParser& p) {
    p.addOption({opt("panel"),
                 opt("the device to play: 'frame' (default), 'uni' (the universal panel) or "
                     "'t04' (the Tavris-04M panel)"),
                 opt("type")});
    p.addOption({opt("udp"),
                 opt("uni: play the panel on this UDP port instead of a pseudo-terminal"),
                 opt("port")});
    p.addOption({opt("address"), opt("uni: the address the UDP panel binds (default 127.0.0.2)"),
                 opt("ip"), opt("127.0.0.2")});
    p.addOption({opt("preset"), opt("uni: fill the memory from this configuration file (.t04)"),
                 opt("file")});
    p.addOption({opt("call-in"), opt("uni, UDP: call in ('Who?') to 127.0.0.1 every 2 s until the "
                                     "configurator sends something")});
    // The value name "n" is what makes these options take a value; the flag options below pass
    // none and so are plain switches.
    for (const IntOption& o : IntOptions)
        p.addOption({opt(o.name), QStringLiteral("uni: ") + opt(o.help), opt("n")});
    for (const FlagOption& o : FlagOptions)
        p.addOption({opt(o.name), QStringLiteral("uni: ") + opt(o.help)});
}

// --panel has no parser default, so without it the value is empty and this returns false.
bool uniPanelChosen(const QCommandLineParser& p) {
    return p.value(opt("panel")) == QLatin1String("uni");
}

int runUniPanel(QCoreApplication& app, const QCommandLineParser& p,
                const std::function<void(const QByteArray&)>& writeDump,
                const std::function<void(std::function<void()>)>& installDumpSignals) {
    UniPanelFaults f;
    // Text that is not a number converts to 0 and a negative number is raised to 0, which leaves
    // an item or message fault off.
    for (const IntOption& o : IntOptions)
        if (p.isSet(opt(o.name)))
            f.*o.field = qBound(0, p.value(opt(o.name)).toInt(), 1000000);
    f.repeat = std::max(1, f.repeat);
    // Caps the pause at one minute: --pause-ms 90000 becomes 60000. On the serial line the pause
    // blocks the thread that answers.
    f.pauseMs = std::min(f.pauseMs, 60000);
    for (const FlagOption& o : FlagOptions)
        f.*o.field = p.isSet(opt(o.name));

    QByteArray preset;
    if (p.isSet(opt("preset"))) {
        QFile file(p.value(opt("preset")));
        // The size is tested before readAll, so a file over 1 MiB is refused without being loaded.
        if (!file.open(QIODevice::ReadOnly) || file.size() > 1024 * 1024) {
            std::fprintf(stderr, "devsim: cannot read %s\n", qPrintable(file.fileName()));
            return 1;
        }
        preset = file.readAll();
        // Tries the bytes on a temporary device, so the preset calls below can ignore the result.
        // An empty file fails here too; past this point an empty preset means the option was not
        // given.
        if (!UniPanelDevice(f).preset(preset)) {
            std::fprintf(stderr, "devsim: %s holds fewer than 3950 records\n",
                         qPrintable(file.fileName()));
            return 1;
        }
    }

    if (!p.isSet(opt("udp"))) {
        auto device = std::make_unique<UniPanelSerial>(f);
        // Must come before the move into PtyDevice, which leaves this pointer null.
        if (!preset.isEmpty())
            device->panel.preset(preset);
        PtyDevice dev(std::move(device));
        if (!startOnPty(dev, p))
            return 1;
        // The dump function refers to dev in this stack frame, which lives as long as app.exec()
        // runs.
        installDumpSignals([&] { writeDump(dev.dump()); });
        return app.exec();
    }

    QHostAddress address;
    quint16 port = 0;
    if (!udpEndpoint(p, address, port))
        return 1;
    auto device = std::make_unique<UniPanelUdp>(f);
    if (!preset.isEmpty())
        device->panel.preset(preset);
    UdpHarness harness(std::move(device), address, port);
    if (!startOnUdp(harness))
        return 1;
    QTimer caller;
    if (p.isSet(opt("call-in"))) {
        // The first call-in goes out 2 s after the start. The first tick that finds a datagram
        // counted stops the timer and sends nothing.
        QObject::connect(&caller, &QTimer::timeout, &app, [&] {
            if (harness.datagramsReceived() > 0)
                caller.stop();
            else
                harness.callIn(UniPanelDevice::callIn());
        });
        caller.start(2000);
    }
    installDumpSignals([&] { writeDump(harness.dump()); });
    return app.exec();
}
