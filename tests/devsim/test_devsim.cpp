#include "ptyrig.h"
#include "udpport.h"
#include "udprig.h"
#include <QtTest>
#include <algorithm>

namespace {
// Answers every datagram with "re:" + the datagram, and "slow" 150 ms later from another
// address and then from another port.
class EchoDevice : public DatagramDevice {
public:
    QList<Out> receive(const QByteArray& d) override {
        ++count;
        QList<Out> out{{"re:" + d, 0, Out::Self}};
        if (d == "fan")
            out << Out{"slow", 150, Out::OtherAddress} << Out{"port", 150, Out::OtherPort};
        return out;
    }
    QByteArray dump() const override { return QByteArray::number(count); }
    std::unique_ptr<DatagramDevice> clone() const override {
        return std::make_unique<EchoDevice>(*this);
    }
    int count = 0;
};

// A byte device that answers each arrival with its bytes reversed, in one write.
class Reverser : public ByteDevice {
public:
    QList<QByteArray> receive(const QByteArray& b) override {
        ++frames;
        QByteArray r(b);
        std::reverse(r.begin(), r.end());
        return {r};
    }
    int framesReceived() const override { return frames; }
    bool hangupDue() const override { return frames >= 2; }
    QByteArray dump() const override { return {}; }
    std::unique_ptr<ByteDevice> clone() const override { return std::make_unique<Reverser>(*this); }
    int frames = 0;
};

struct Got {
    QByteArray data;
    QHostAddress from;
    quint16 port;
};
} // namespace

class TestDevsim : public QObject {
    Q_OBJECT
private slots:
    void udpHarnessAnswersTheSenderAndCallsIn();
    void ptyCarriesAnyByteDevice();
};

void TestDevsim::ptyCarriesAnyByteDevice() {
    PtyRig rig(std::make_unique<Reverser>());
    QVERIFY(rig.ok());
    QVERIFY(rig.port->open());
    QByteArray in;
    QObject::connect(rig.port.get(), &ComPort::triggerAvail, [&](int n) {
        for (int i = 0; i < n; ++i)
            in.append(char(rig.port->getChar()));
    });
    QVERIFY(rig.port->putBlock("abcd"));
    QVERIFY(PtyRig::waitFor([&] { return in.size() == 4; }, 3000));
    QCOMPARE(in, QByteArray("dcba"));
    QCOMPARE(rig.snapshot<Reverser>().frames, 1);
    // The device asks for the hang-up after its second arrival.
    QVERIFY(rig.port->putBlock("x"));
    QVERIFY(PtyRig::waitFor([&] { return rig.device().hungUp(); }, 3000));
}

void TestDevsim::udpHarnessAnswersTheSenderAndCallsIn() {
    const quint16 P = freeUdpPort();
    UdpPort pc;
    QVERIFY(pc.setLocalPort(P));
    UdpRig rig(std::make_unique<EchoDevice>(), P);
    QVERIFY2(rig.ok(), qPrintable(rig.error()));
    QList<Got> got;
    QObject::connect(&pc, &UdpPort::datagramReceived, [&](int, const QHostAddress& s, quint16 sp) {
        got << Got{pc.lastDatagram(), s, sp};
    });
    // A call-in reaches the configurator's port from the device's address and port.
    rig.device().callIn("Who?");
    QVERIFY(PtyRig::waitFor([&] { return got.size() == 1; }, 3000));
    QCOMPARE(got[0].data, QByteArray("Who?"));
    QCOMPARE(got[0].from, QHostAddress(QStringLiteral("127.0.0.2")));
    QCOMPARE(got[0].port, P);

    pc.setRemote(got[0].from, got[0].port);
    QVERIFY(pc.send("fan"));
    QVERIFY(PtyRig::waitFor([&] { return got.size() == 4; }, 3000));
    QCOMPARE(got[1].data, QByteArray("re:fan"));
    QCOMPARE(got[1].from, QHostAddress(QStringLiteral("127.0.0.2")));
    // The faulty replies: another address on the same port, the same address on another.
    for (int i = 2; i < 4; ++i) {
        if (got[i].data == "slow") {
            QCOMPARE(got[i].from, QHostAddress(QStringLiteral("127.0.0.3")));
            QCOMPARE(got[i].port, P);
        } else {
            QCOMPARE(got[i].data, QByteArray("port"));
            QCOMPARE(got[i].from, QHostAddress(QStringLiteral("127.0.0.2")));
            QVERIFY(got[i].port != P);
        }
    }
    QCOMPARE(rig.snapshot<EchoDevice>().count, 1);
    QCOMPARE(rig.device().received(), QList<QByteArray>{"fan"});
}

QTEST_MAIN(TestDevsim)
#include "test_devsim.moc"
