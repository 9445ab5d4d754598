/*
 * Turns the parsed command line into an emulated panel and runs it until the event loop ends.
 * Three tables tie an option's name and help to a field of a fault structure through a pointer to
 * member; addT04Options() registers the rows and runT04() reads the same rows back. runT04() loads
 * the preset memory, fills the faults of one transport, hands the device to its pseudo-terminal or
 * UDP harness and enters app.exec(). The arguments must be parsed before t04Chosen() or runT04()
 * is called.
 */
#include "t04cli.h"
#include "devicestart.h"
#include "ptydevice.h"
#include "t04device.h"
#include "udpharness.h"
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {
QString opt(const char* name) {
    return QString::fromLatin1(name);
}

// The field points to an int member, so a row fits integer faults alone; pollReply and
// writeFaultReply have other types and get options of their own.
struct SerialInt {
    const char* name;
    const char* help;
    int T04SerialFaults::*field;
};
const SerialInt SerialInts[] = {
    {"t04-silent-after", "serial: answer nothing after n frames (0: never answer)",
     &T04SerialFaults::silentAfter},
    {"t04-poll-frame", "serial: a device poll frame 23 00 00 00 in answer to poll n",
     &T04SerialFaults::pollFrameAt},
    {"t04-write-fault", "serial: write frame n gets --t04-write-reply (none given: no answer)",
     &T04SerialFaults::writeFaultAt},
    {"t04-double", "serial: frame n gets its answer twice in one write",
     &T04SerialFaults::doubleAt},
    {"t04-repeat-read", "serial: the read frame of this address again (--t04-repeat-times)",
     &T04SerialFaults::repeatReadAt},
    {"t04-repeat-times", "serial: how often that frame comes again",
     &T04SerialFaults::repeatReadTimes},
    {"t04-stall-read", "serial: the read stops after the frame of this address",
     &T04SerialFaults::stallReadAt},
    {"t04-hangup", "serial: hang up after n frames", &T04SerialFaults::hangupAfter},
};

struct UdpInt {
    const char* name;
    const char* help;
    int T04UdpFaults::*field;
};
// Block numbers start at 0, so a fault on a block is off at -1, not at 0. readPauseMs is the one
// row that holds a time, and runT04() bounds it further.
const UdpInt UdpInts[] = {
    {"t04-arm-block", "UDP: 'ARM' in answer to write block n (0 to 15)", &T04UdpFaults::armAtBlock},
    {"t04-arm-read", "UDP: 'ARM' in place of read block n", &T04UdpFaults::armAtReadBlock},
    {"t04-ack-lost", "UDP: write block n not acknowledged the first time",
     &T04UdpFaults::ackLostAt},
    {"t04-ack-never", "UDP: write block n never acknowledged", &T04UdpFaults::ackNeverAt},
    {"t04-ack-wrong", "UDP: write block n acknowledged with the number n + 1",
     &T04UdpFaults::ackWrongAt},
    {"t04-read-pause", "UDP: wait --t04-pause-ms before read block n", &T04UdpFaults::readPauseAt},
    {"t04-pause-ms", "UDP: length of that pause in milliseconds", &T04UdpFaults::readPauseMs},
    {"t04-end-after", "UDP: the end of the read right after read block n",
     &T04UdpFaults::endAfterBlock},
    {"t04-read-lost", "UDP: read block n lost the first time it is sent",
     &T04UdpFaults::readLostAt},
};

struct UdpFlag {
    const char* name;
    const char* help;
    bool T04UdpFaults::*field;
};
const UdpFlag UdpFlags[] = {
    {"t04-silent", "UDP: answer nothing", &T04UdpFaults::silent},
    {"t04-arm", "UDP: 'ARM' in answer to every AT+CONFIG", &T04UdpFaults::armIdle},
    {"t04-bad", "UDP: 'BAD' in answer to AT+FPDE", &T04UdpFaults::badToFpde},
    {"t04-no-good", "UDP: no answer to the last AT+CONFIG of a write", &T04UdpFaults::noFinalGood},
    {"t04-oversize", "UDP: a 300-byte datagram before every answer", &T04UdpFaults::oversize},
};

// The memory from a configuration file: its records after the signature, by write address.
bool presetFromFile(const QString& path, QByteArray& memory) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1024 * 1024)
        return false;
    const QByteArray data = file.readAll();
    // Bytes that no record sets stay zero. The image has its full size even when the file holds no
    // usable record, so runT04() can take an empty array to mean that no preset was asked for.
    memory = QByteArray(T04Memory::Size, '\0');
    // The first six bytes are stepped over unread, and a tail shorter than six bytes is ignored.
    for (int i = 6; i + 6 <= data.size(); i += 6) {
        const quint8 cmd = static_cast<quint8>(data[i]);
        // Low byte first: 75 10 gives 0x1075, which with command 0x3B is offset 117, the first
        // byte of the second channel record. Records with another command or an address out of
        // range are skipped; when two set the same byte, the later one wins.
        const int a = static_cast<quint8>(data[i + 1]) | (static_cast<quint8>(data[i + 2]) << 8);
        if (cmd == 0x3B && a >= 0x1000 && a < 0x1000 + T04Memory::PanelOffset)
            memory[a - 0x1000] = data[i + 3];
        else if (cmd == 0x3A && a < T04Memory::PanelSize)
            memory[T04Memory::PanelOffset + a] = data[i + 3];
    }
    return true;
}
} // namespace

void addT04Options(QCommandLineParser& p) {
    for (const SerialInt& o : SerialInts)
        p.addOption({opt(o.name), QStringLiteral("t04: ") + opt(o.help), opt("n")});
    p.addOption({opt("t04-poll-reply"),
                 opt("t04, serial: the answer to every poll in hexadecimal: 01, 15, 02 or 25"),
                 opt("hex")});
    p.addOption({opt("t04-write-reply"),
                 opt("t04, serial: the answer to the faulty write frame in hexadecimal (15, 25, "
                     "02, or a stray read frame 21050011)"),
                 opt("hex")});
    for (const UdpInt& o : UdpInts)
        p.addOption({opt(o.name), QStringLiteral("t04: ") + opt(o.help), opt("n")});
    for (const UdpFlag& o : UdpFlags)
        p.addOption({opt(o.name), QStringLiteral("t04: ") + opt(o.help)});
    p.addOption({opt("t04-from"),
                 opt("t04, UDP: every answer from 'other-address' (the next one) or 'other-port'"),
                 opt("where")});
    p.addOption({opt("t04-second-caller"),
                 opt("t04, UDP: with --call-in, a call from another address comes first")});
}

bool t04Chosen(const QCommandLineParser& p) {
    return p.value(opt("panel")) == QLatin1String("t04");
}

int runT04(QCoreApplication& app, const QCommandLineParser& p,
           const std::function<void(const QByteArray&)>& writeDump,
           const std::function<void(std::function<void()>)>& installDumpSignals) {
    QByteArray preset;
    if (p.isSet(opt("preset")) && !presetFromFile(p.value(opt("preset")), preset)) {
        std::fprintf(stderr, "devsim: cannot read %s\n", qPrintable(p.value(opt("preset"))));
        return 1;
    }
    // Text that is not a number counts as 0, which for a block option is the first block; -5
    // becomes -1, which matches no block.
    const auto number = [&p](const char* name) {
        return qBound(-1, p.value(opt(name)).toInt(), 1000000);
    };

    // Serial options are ignored with --udp, and UDP options without it.
    if (!p.isSet(opt("udp"))) {
        T04SerialFaults f;
        for (const SerialInt& o : SerialInts)
            if (p.isSet(opt(o.name)))
                f.*o.field = number(o.name);
        if (p.isSet(opt("t04-poll-reply")))
            f.pollReply = static_cast<quint8>(p.value(opt("t04-poll-reply")).toUInt(nullptr, 16));
        // Read without isSet(): a missing option gives an empty array, which the device takes as
        // no answer to the faulty frame. 21050011 becomes the four bytes 21 05 00 11.
        f.writeFaultReply = QByteArray::fromHex(p.value(opt("t04-write-reply")).toLatin1());
        auto device = std::make_unique<T04SerialDevice>(f);
        if (!preset.isEmpty())
            device->preset(preset);
        PtyDevice dev(std::move(device));
        if (!startOnPty(dev, p))
            return 1;
        // The callback holds references to dev and writeDump, so it may run only while this
        // function does; exec() blocks here and keeps both alive.
        installDumpSignals([&] { writeDump(dev.dump()); });
        return app.exec();
    }

    T04UdpFaults f;
    for (const UdpInt& o : UdpInts)
        if (p.isSet(opt(o.name)))
            f.*o.field = number(o.name);
    // A negative pause becomes 0, which sends at once; the longest is one minute.
    f.readPauseMs = qBound(0, f.readPauseMs, 60000);
    for (const UdpFlag& o : UdpFlags)
        f.*o.field = p.isSet(opt(o.name));
    if (p.value(opt("t04-from")) == QLatin1String("other-address"))
        f.via = DatagramDevice::Out::OtherAddress;
    else if (p.value(opt("t04-from")) == QLatin1String("other-port"))
        f.via = DatagramDevice::Out::OtherPort;
    QHostAddress address;
    quint16 port = 0;
    if (!udpEndpoint(p, address, port))
        return 1;
    auto device = std::make_unique<T04UdpDevice>(f);
    if (!preset.isEmpty())
        device->preset(preset);
    UdpHarness harness(std::move(device), address, port);
    if (!startOnUdp(harness))
        return 1;
    // Remote mode: call in until the configurator answers.
    QTimer caller;
    if (p.isSet(opt("call-in"))) {
        const bool second = p.isSet(opt("t04-second-caller"));
        QObject::connect(&caller, &QTimer::timeout, &app, [&harness, &caller, second] {
            // Any valid datagram counts as an answer. It is looked for on each tick before calling
            // again, so the calls stop at the tick after the first one.
            if (harness.datagramsReceived() > 0) {
                caller.stop();
                return;
            }
            // callIn() queues its work in order, so the call from the other address leaves first.
            if (second)
                harness.callIn("Who?", DatagramDevice::Out::OtherAddress);
            harness.callIn("Who?");
        });
        caller.start(2000);
        // The timer first fires after 2000 ms; this makes the first call as soon as the event loop
        // runs, so calls come at about 0, 2 and 4 seconds.
        QTimer::singleShot(0, &app, [&harness, second] {
            if (second)
                harness.callIn("Who?", DatagramDevice::Out::OtherAddress);
            harness.callIn("Who?");
        });
    }
    installDumpSignals([&] { writeDump(harness.dump()); });
    return app.exec();
}
