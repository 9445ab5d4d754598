#include "devicestart.h"
#include "ptydevice.h"
#include "udpharness.h"
#include <cstdio>

bool startOnPty(PtyDevice& dev, const QCommandLineParser& p) {
    dev.setReplyDelayMs(qBound(0, p.value(QStringLiteral("delay")).toInt(), 1000));
    if (!dev.start()) {
        std::fprintf(stderr, "devsim: cannot open a pseudo-terminal: %s\n",
                     qPrintable(dev.error()));
        return false;
    }
    std::printf("%s\n", qPrintable(dev.slavePath()));
    std::fflush(stdout);
    return true;
}

bool udpEndpoint(const QCommandLineParser& p, QHostAddress& address, quint16& port) {
    const int number = p.value(QStringLiteral("udp")).toInt();
    address = QHostAddress(p.value(QStringLiteral("address")));
    if (number <= 0 || number > 65535 || address.protocol() != QAbstractSocket::IPv4Protocol) {
        std::fprintf(stderr, "devsim: --udp needs a port from 1 to 65535 and an IPv4 address\n");
        return false;
    }
    port = static_cast<quint16>(number);
    return true;
}

bool startOnUdp(UdpHarness& harness) {
    if (!harness.start()) {
        std::fprintf(stderr, "devsim: cannot bind %s:%d: %s\n",
                     qPrintable(harness.address().toString()), harness.port(),
                     qPrintable(harness.error()));
        return false;
    }
    std::printf("%s:%d\n", qPrintable(harness.address().toString()), harness.port());
    std::fflush(stdout);
    return true;
}
