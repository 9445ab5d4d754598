/*
 * Takes connecting, writing, reading and a remote device's call through T04Links and checks what
 * the user sees, what the device received and which timers are left running. Most tests build a
 * Net, connect with lan() and only then give the device its faults, so that the connect itself
 * succeeds. The link's calls come back when the exchange is over, so results are checked straight
 * after them. Whatever has to happen during an exchange is therefore arranged beforehand, as a
 * device fault, a single-shot timer or a queued prompt answer.
 */
#include "crc16.h"
#include "linkrig.h"
#include "ptyrig.h"
#include "t04device.h"
#include "udprig.h"
#include <QTimer>
#include <QtTest>

// The UDP link on real loopback sockets: the configurator's socket on every interface, the
// emulated device on 127.0.0.2 on the same port. Periods and waits run at a twentieth.
namespace {
// Multiplies the link's periods: a keep-alive of 1 s comes every 50 ms and a block wait of 10 s
// ends after 500 ms. The fixed waits in the tests are chosen against these scaled values, so a
// change here means going through them too.
constexpr double TimeFactor = 0.05;

// One configurator and one emulated device on the same port number. ui, serial and socket stand
// before links because links is constructed from them. The port field and the time factor are set
// in the constructor, before a test can click anything.
struct Net {
    Net(quint16 p, const T04UdpFaults& f = {}) : port(p) {
        ui.confPort = QString::number(p);
        links.udp().setTimeFactor(TimeFactor);
        dev = std::make_unique<UdpRig>(std::make_unique<T04UdpDevice>(f), p);
    }
    FakeLinkUi ui;
    FakeComPort serial;
    UdpPort socket;
    T04Links links{serial, socket, ui};
    std::unique_ptr<UdpRig> dev;
    quint16 port;

    // Queues the typed address, then clicks. The click returns when the connect has succeeded or
    // given up, so the state can be read at once; false covers every way of not getting ready.
    bool lan(const QString& typed = QStringLiteral("127.0.0.2")) {
        ui.prompts.inputAnswers.push_back(typed);
        links.lan3Click();
        return links.state().udpState == UdpLink::Ready;
    }
    // A copy of the device as it is now; later datagrams do not show in it.
    T04UdpDevice device() const { return dev->snapshot<T04UdpDevice>(); }
    // The link as each box found it when it opened.
    struct AtBox {
        QString text;
        int udpState;
        bool timersStopped; // resend and block timers
        bool enabled;
    };
    QList<AtBox> atBox;
    // Has to be called before the transfer starts. It records the state at the moment a box opens,
    // because a check after the transfer could not tell whether the link was already ready while
    // the user was still looking at the box.
    void watchBoxes() {
        ui.prompts.onBox = [this](const ScriptedPrompter::Box& b) {
            atBox << AtBox{b.text, links.state().udpState,
                           !links.udp().timerWaitAck().enabled() &&
                               !links.udp().timerWaitBlock().enabled(),
                           ui.uiEnabled};
        };
    }
    // The transfer's last box opened on a ready link with nothing left to resend (the box of
    // an armed device comes from the datagram itself, before the transfer ends).
    void checkReadyAtLastBox() const {
        // The list is empty when the program is closed in the middle of a write, as no box opens
        // then.
        if (atBox.isEmpty() || atBox.last().text.startsWith(QStringLiteral("ППК под охраной")))
            return;
        QCOMPARE(atBox.last().udpState, 1);
        QVERIFY(atBox.last().timersStopped);
        QVERIFY(atBox.last().enabled);
    }
    // Replaces the whole set of faults, so passing an empty one brings the device back to normal
    // answers.
    void setFaults(const T04UdpFaults& f) {
        dev->device().withDevice(
            [f](DatagramDevice& d) { static_cast<T04UdpDevice&>(d).setFaults(f); });
    }
    // Fills the device's memory, which is what a later read should bring to the form.
    void preset(const QByteArray& m) {
        dev->device().withDevice(
            [m](DatagramDevice& d) { static_cast<T04UdpDevice&>(d).preset(m); });
    }
    // What the device received from the first datagram that starts with `from`, keep-alives
    // left out.
    QList<QByteArray> receivedFrom(const QByteArray& from) const {
        // The flag stays on once the first match is seen, and the match itself is kept. From
        // AT+CONFIG, AT+READF, AT+CONFIG, AT+RDY0 and the start AT+READF the result is AT+READF,
        // AT+RDY0. Without the filter the number of datagrams would depend on when the keep-alive
        // timer fired.
        QList<QByteArray> out;
        bool on = false;
        for (const QByteArray& d : dev->device().received()) {
            on = on || d.startsWith(from);
            if (on && d != "AT+CONFIG")
                out << d;
        }
        return out;
    }
};

// Gives each block its own content, so that swapped or shifted blocks show up: byte 0 is 5, byte 1
// is 16, and byte 117, the first of the second block, is 117 * 11 + 5 = 1292, cut to 12. The size
// is 15 blocks of 117 bytes and one of 40.
QByteArray patternImage() {
    QByteArray img(1795, '\0');
    for (int i = 0; i < img.size(); ++i)
        img[i] = static_cast<char>((i * 11 + 5) & 0xFF);
    return img;
}
} // namespace

class TestT04UdpLink : public QObject {
    Q_OBJECT
private slots:
    void lanConnectsAndKeepsAlive();
    void lanAddressChecks_data();
    void lanAddressChecks();
    void lanWithoutAnAnswerFromTheDevice_data();
    void lanWithoutAnAnswerFromTheDevice();
    void armedWhileReady();
    void writeSendsTheSixteenBlocks();
    void writeFaults_data();
    void writeFaults();
    void readBringsEveryBlock();
    void readFaults_data();
    void readFaults();
    void readBlockLostIsAskedForAgain_data();
    void readBlockLostIsAskedForAgain();
    void remoteCallIn_data();
    void remoteCallIn();
    void remoteAfterUsbLeavesNoSerialWatchdog();
    void usbAfterLanEndsTheUdpLink();
};

void TestT04UdpLink::lanConnectsAndKeepsAlive() {
    Net n(freeUdpPort());
    QVERIFY2(n.dev->ok(), qPrintable(n.dev->error()));
    // A last octet with leading zeros is read as the check reads it.
    QVERIFY(n.lan(QStringLiteral("127.0.0.002")));
    QCOMPARE(n.ui.prompts.inputs.size(), 1);
    QCOMPARE(n.ui.prompts.inputs[0].caption, QStringLiteral("Работа по ЛВС"));
    QCOMPARE(n.ui.prompts.inputs[0].prompt,
             QStringLiteral("Введите IP-адрес ППК (UDP-порт %1)").arg(n.port));
    QCOMPARE(n.ui.prompts.inputs[0].value, QStringLiteral("192.168.1.249"));
    // The address is kept as typed, zeros included, while the status line shows it in its plain
    // form.
    QCOMPARE(n.links.udp().panelIp(), QStringLiteral("127.0.0.002"));
    QCOMPARE(n.ui.status, QStringLiteral("Соединение с 127.0.0.2 выполнено."));
    QVERIFY(n.ui.uiEnabled);
    QVERIFY(n.ui.gauge);
    QCOMPARE(n.links.state().linkMode, 3);
    QCOMPARE(n.socket.localPort(), n.port);
    // The connect needs one datagram; four show that the keep-alive goes on repeating while the
    // link is idle.
    QVERIFY(PtyRig::waitFor([&] { return n.dev->device().datagramsReceived() >= 4; }, 3000));
    for (const QByteArray& d : n.dev->device().received())
        QCOMPARE(d, QByteArray("AT+CONFIG"));
    QVERIFY(n.ui.prompts.boxes.isEmpty());
    // The next "LAN" offers the address typed last.
    n.ui.prompts.inputAnswers.push_back(std::nullopt);
    // The prompt is cancelled here, since only the value it offers matters.
    n.links.lan3Click();
    QCOMPARE(n.ui.prompts.inputs[1].value, QStringLiteral("127.0.0.002"));
}

void TestT04UdpLink::lanAddressChecks_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("box");
    QTest::newRow("empty") << QString() << false
                           << QStringLiteral("Ошибка|Проверьте IP-адрес ППК.|40010");
    QTest::newRow("three octets") << QStringLiteral("1.2.3") << false
                                  << QStringLiteral("Ошибка|Недопустимый IP-адрес ППК.|40010");
    QTest::newRow("octet above 255") << QStringLiteral("256.1.1.1") << false
                                     << QStringLiteral("Ошибка|Недопустимый IP-адрес ППК.|40010");
    QTest::newRow("a name") << QStringLiteral("localhost") << false
                            << QStringLiteral("Ошибка|Недопустимый IP-адрес ППК.|40010");
    // The address is a valid one, but the test answers with a cancel and never types it; no box
    // may follow.
    QTest::newRow("cancelled") << QStringLiteral("1.2.3.4") << true << QString();
}

// Works without a Net, because none of the rows gets as far as sending. The socket has to stay
// unbound, the link mode 0 and the commands enabled, so the user can simply try again.
void TestT04UdpLink::lanAddressChecks() {
    QFETCH(QString, typed);
    QFETCH(bool, cancel);
    QFETCH(QString, box);
    FakeLinkUi ui;
    FakeComPort serial;
    UdpPort socket;
    T04Links links(serial, socket, ui);
    if (cancel)
        ui.prompts.inputAnswers.push_back(std::nullopt);
    else
        ui.prompts.inputAnswers.push_back(typed);
    links.lan3Click();
    QCOMPARE(ui.boxes(), box.isEmpty() ? QStringList() : QStringList{box});
    QVERIFY(!socket.isBound());
    QCOMPARE(links.state().linkMode, 0);
    QVERIFY(ui.uiEnabled);
}

void TestT04UdpLink::lanWithoutAnAnswerFromTheDevice_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("silent") << 0;
    QTest::newRow("answers from another address") << 1;
    QTest::newRow("answers from another port") << 2;
    QTest::newRow("port held by another program") << 3;
    // The machine's own address: the keep-alive comes back to the program itself from its own
    // address and port, and is no connect reply.
    QTest::newRow("own address, no device") << 4;
    // The port field holds another port (a loaded file's remote record, say): the prompt and
    // the status name the port that was used.
    QTest::newRow("another port in the port field") << 5;
}

void TestT04UdpLink::lanWithoutAnAnswerFromTheDevice() {
    QFETCH(int, kind);
    T04UdpFaults f;
    f.silent = kind == 0;
    // In kinds 1 and 2 the device does answer, but from a place the link did not write to, so the
    // answer must not count as a connect.
    if (kind == 1)
        f.via = DatagramDevice::Out::OtherAddress;
    if (kind == 2)
        f.via = DatagramDevice::Out::OtherPort;
    const quint16 port = freeUdpPort();
    // Declared before the Net and bound without sharing, so the port is already taken when the
    // link tries to open it.
    QUdpSocket squatter;
    if (kind == 3)
        QVERIFY(squatter.bind(QHostAddress::AnyIPv4, port, QAbstractSocket::DontShareAddress));
    Net n(port, f);
    quint16 used = port;
    // Only the port field changes. The device stays on the first port, so nothing answers on the
    // one the link uses.
    if (kind == 5) {
        used = freeUdpPort();
        n.ui.confPort = QString::number(used);
    }
    // Handled apart because the checks further down expect the address 127.0.0.2.
    if (kind == 4) {
        QVERIFY(!n.lan(QStringLiteral("127.0.0.1")));
        QCOMPARE(n.ui.status,
                 QStringLiteral("Нет связи с 127.0.0.1:%1 Автономный режим").arg(port));
        QVERIFY(n.ui.offlineItems && !n.ui.uiEnabled);
        return;
    }
    QVERIFY(!n.lan());
    QCOMPARE(n.ui.prompts.inputs.size(), 1);
    QCOMPARE(n.ui.prompts.inputs[0].prompt,
             QStringLiteral("Введите IP-адрес ППК (UDP-порт %1)").arg(used));
    // A port that cannot be opened is reported in a box and leaves the commands enabled with no
    // link mode. A device that does not answer gives no box, only the status line and the offline
    // commands. The text after the colon is left out of the comparison.
    if (kind == 3) {
        QCOMPARE(n.ui.prompts.boxes.size(), 1);
        QVERIFY(n.ui.prompts.boxes[0].text.startsWith(
            QStringLiteral("Не удалось открыть UDP-порт %1: ").arg(port)));
        QCOMPARE(n.links.state().linkMode, 0);
        QVERIFY(n.ui.uiEnabled);
        return;
    }
    QCOMPARE(n.ui.status, QStringLiteral("Нет связи с 127.0.0.2:%1 Автономный режим").arg(used));
    QVERIFY(!n.ui.uiEnabled);
    QVERIFY(n.ui.offlineItems);
    QVERIFY(!n.links.udp().timerUdp().enabled());
    QVERIFY(n.ui.prompts.boxes.isEmpty());
    // Shows that the keep-alive reached the device, so the connect failed because the answer was
    // turned down and not because nothing was sent.
    if (kind != 0 && kind != 5)
        QVERIFY(n.dev->device().datagramsReceived() > 0);
}

void TestT04UdpLink::armedWhileReady() {
    // Armed after the connect: the next keep-alive gets "ARM"; one box, the keep-alive stops.
    Net n(freeUdpPort());
    QVERIFY(n.lan());
    T04UdpFaults f;
    f.armIdle = true;
    n.setFaults(f);
    QVERIFY(PtyRig::waitFor([&] { return !n.ui.prompts.boxes.isEmpty(); }, 3000));
    // Six keep-alive periods: if the keep-alive still ran, each further ARM could open another
    // box.
    QTest::qWait(300);
    QCOMPARE(n.ui.boxes(), QStringList{QStringLiteral("Конфигурирование ППК|ППК под охраной. "
                                                      "Конфигурирование запрещено.|40030")});
    QVERIFY(!n.links.udp().timerUdp().enabled());
    // Being armed does not end the link; it stays ready and the commands stay usable.
    QVERIFY(n.ui.uiEnabled);
    QCOMPARE(n.links.state().udpState, 1);
}

void TestT04UdpLink::writeSendsTheSixteenBlocks() {
    Net n(freeUdpPort());
    QVERIFY(n.lan());
    QByteArray img = patternImage();
    // Slot 15 empty but for the device number 1234.
    img.replace(14 * 117, 117, QByteArray(117, '\0'));
    // The number is stored low byte first, at bytes 2 and 3 of the slot: 34 12 for 1234. The slot
    // starts at 14 * 117 = 1638.
    img[14 * 117 + 2] = '\x34';
    img[14 * 117 + 3] = '\x12';
    n.ui.image = img;
    // The list is filled as for a serial write, but over UDP it is the image that must arrive, as
    // the comparison with the device's memory below shows.
    n.ui.list = patternList(10);
    n.watchBoxes();
    n.links.startWrite(n.ui.list);
    QCOMPARE(n.ui.boxes(), QStringList{QStringLiteral(
                               "Конфигурирование|Запись конфигурации устройства выполнена|40040")});
    n.checkReadyAtLastBox();
    const QList<QByteArray> got = n.receivedFrom("AT+DATF");
    // The opening command, 16 blocks and the closing command: 1 + 16 + 1.
    QCOMPARE(got.size(), 18);
    QCOMPARE(got[0], QByteArray("AT+DATF"));
    // 12 bytes of header, 117 of data and 2 of CRC.
    QCOMPARE(got[1].size(), 131);
    QCOMPARE(got[1].left(12), hex("41542B46504430 3D 0077 0000"));
    // The header ends with the length and the block number, both high byte first. The length
    // counts the CRC as well: 0077 is 119 = 117 + 2, and 000E is block 14, which carries slot 15.
    QCOMPARE(got[15], hex("41542B465044303D0077000E") + hex("00003412") + QByteArray(113, '\0') +
                          hex("21C8"));
    // The panel block is shorter: 12 + 40 + 2 bytes, with the length 002A = 42.
    QCOMPARE(got[16].size(), 54);
    QCOMPARE(got[16].left(12), hex("41542B465044303D002A000F"));
    // The CRC covers the 40 data bytes only, not the header.
    const quint16 crc = BlockCrc(img.mid(1755, 40));
    QByteArray crcBytes;
    crcBytes.append(char(crc & 0xFF)).append(char(crc >> 8)); // low byte first
    QCOMPARE(got[16].right(2), crcBytes);
    QCOMPARE(got[17], QByteArray("AT+FPDE"));
    // The last step is the keep-alive text, answered with GOOD.
    QCOMPARE(n.dev->device().received().last(), QByteArray("AT+CONFIG"));
    QCOMPARE(n.device().memory(), img);
    QVERIFY(n.device().writeEnded());
    // Counts data and CRC but not the 12-byte headers: 1785 + 42 = 1827.
    QCOMPARE(n.links.state().sentBytes, 15 * 119 + 42);
    QCOMPARE(n.ui.gaugeValue, 0);
    QCOMPARE(n.links.state().udpState, 1);
    QVERIFY(n.ui.uiEnabled);
    QVERIFY(!n.links.udp().timerUdp().enabled());
    QVERIFY(!n.links.udp().timerWaitAck().enabled());
}

// The column "stored" tells whether the device's memory equals the image at the end. It can be
// true after a reported failure: when only the acknowledgement of the last block or the final GOOD
// is missing, the data has already arrived.
void TestT04UdpLink::writeFaults_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("stored");
    const QString done =
        QStringLiteral("Конфигурирование|Запись конфигурации устройства выполнена|40040");
    const QString noAnswer = QStringLiteral("Связь с устройством|Устройство не отвечает|40010");
    // The space at the end belongs to the expected text. It tells a block that got no proper
    // acknowledgement from an opening or closing command that got no answer.
    const QString blockNoAnswer =
        QStringLiteral("Связь с устройством|Устройство не отвечает |40010");
    const QString armed =
        QStringLiteral("Конфигурирование ППК|ППК под охраной. Конфигурирование запрещено.|40030");
    QTest::newRow("block ack lost once") << 0 << QStringList{done} << true;
    QTest::newRow("block ack misnumbered") << 1 << QStringList{blockNoAnswer} << false;
    QTest::newRow("panel block never acked") << 2 << QStringList{blockNoAnswer} << true;
    QTest::newRow("BAD to the end")
        << 3
        << QStringList{QStringLiteral("Конфигурирование|Ошибка при записи "
                                      "конфигурации|40010"),
                       done}
        << true;
    QTest::newRow("no final GOOD") << 4 << QStringList{noAnswer} << true;
    QTest::newRow("armed mid-write") << 5 << QStringList{armed} << false;
    QTest::newRow("300-byte datagrams") << 6 << QStringList{done} << true;
    QTest::newRow("replies from another port") << 7 << QStringList{noAnswer} << false;
    QTest::newRow("exit while waiting") << 8 << QStringList() << false;
}

void TestT04UdpLink::writeFaults() {
    QFETCH(int, kind);
    QFETCH(QStringList, boxes);
    QFETCH(bool, stored);
    Net n(freeUdpPort());
    QVERIFY(n.lan());
    T04UdpFaults f;
    switch (kind) {
    case 0:
        f.ackLostAt = 3;
        break;
    case 1:
        f.ackWrongAt = 2;
        break;
    case 2:
        // Blocks are numbered from 0, so 15 is the panel block, the last one.
        f.ackNeverAt = 15;
        break;
    case 3:
        f.badToFpde = true;
        break;
    case 4:
        f.noFinalGood = true;
        break;
    case 5:
        f.armAtBlock = 5;
        break;
    case 6:
        f.oversize = true;
        break;
    case 7:
        f.via = DatagramDevice::Out::OtherPort;
        break;
    case 8:
        // The first block is never acknowledged, which keeps the write waiting until the timer
        // below sets the closing flag. The timer has to be started first, because startWrite does
        // not return before the write is over.
        f.ackNeverAt = 0;
        QTimer::singleShot(300, [&n] { n.ui.isClosing = true; });
        break;
    }
    n.setFaults(f);
    const QByteArray img = patternImage();
    n.ui.image = img;
    n.watchBoxes();
    n.links.startWrite(n.ui.list);
    QCOMPARE(n.ui.boxes(), boxes);
    n.checkReadyAtLastBox();
    QCOMPARE(n.device().memory() == img, stored);
    // A write cut short by closing the program is not followed by a return to the ready state, so
    // nothing more is checked.
    if (kind == 8)
        return;
    QCOMPARE(n.links.state().udpState, 1);
    QVERIFY(n.ui.uiEnabled);
    QCOMPARE(n.ui.gaugeValue, 0);
    QVERIFY(!n.links.udp().timerWaitAck().enabled());
    QVERIFY(!n.links.udp().timerUdp().enabled());
    QCOMPARE(n.ui.image, img); // the form's image is never touched by a write
}

void TestT04UdpLink::readBringsEveryBlock() {
    Net n(freeUdpPort());
    QVERIFY(n.lan());
    const QByteArray img = patternImage();
    n.preset(img);
    n.watchBoxes();
    n.links.itemReadClick();
    QCOMPARE(n.ui.boxes(),
             QStringList{QStringLiteral("Конфигурирование|Чтение конфигурации выполнено.|40040")});
    n.checkReadyAtLastBox();
    QCOMPARE(n.ui.imageToFormCalls, 1);
    QCOMPARE(n.ui.imageOnForm, img); // panel byte 39 included
    const QList<QByteArray> got = n.receivedFrom("AT+READF");
    QCOMPARE(got.size(), 18);
    // Each block is acknowledged with a zero byte, its number and the text, nine bytes in all;
    // block 3 gives 00 03 AT+RDY0. The zero is built as a one-byte array because a string literal
    // would end at it.
    for (int b = 0; b < 16; ++b)
        QCOMPARE(got[b + 1], QByteArray(1, '\0') + char(b) + "AT+RDY0");
    // After the last block comes one more AT+RDY0, this time without a number: 1 + 16 + 1
    // datagrams.
    QCOMPARE(got[17], QByteArray("AT+RDY0"));
    QCOMPARE(n.links.state().udpState, 1);
    QVERIFY(n.ui.uiEnabled);
    QVERIFY(!n.links.udp().timerUdp().enabled());
}

// Every failure but the armed one ends in the same box, whether blocks stop early, come too late,
// come from elsewhere or do not come at all.
void TestT04UdpLink::readFaults_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("box");
    const QString failed = QStringLiteral("Конфигурирование|Ошибка при чтение конфигурации.|40010");
    QTest::newRow("end before every block") << 0 << failed;
    QTest::newRow("pause over the block time") << 1 << failed;
    QTest::newRow("armed mid-read")
        << 2
        << QStringLiteral(
               "Конфигурирование ППК|ППК под охраной. Конфигурирование запрещено.|40030");
    QTest::newRow("silent") << 3 << failed;
    QTest::newRow("blocks from another address") << 4 << failed;
}

void TestT04UdpLink::readFaults() {
    QFETCH(int, kind);
    QFETCH(QString, box);
    Net n(freeUdpPort());
    QVERIFY(n.lan());
    T04UdpFaults f;
    switch (kind) {
    case 0:
        f.endAfterBlock = 7;
        break;
    case 1:
        f.readPauseAt = 4;
        f.readPauseMs = 900; // the block time is 500 ms here
        break;
    case 2:
        f.armAtReadBlock = 3;
        break;
    case 3:
        f.silent = true;
        break;
    case 4:
        f.via = DatagramDevice::Out::OtherAddress;
        break;
    }
    // Set after the connect, since a silent device or one answering from another address would not
    // get past lan().
    n.setFaults(f);
    n.preset(patternImage());
    n.watchBoxes();
    n.links.itemReadClick();
    QCOMPARE(n.ui.boxes(), QStringList{box});
    n.checkReadyAtLastBox();
    // Blocks that did arrive are not shown: the form is filled only after a complete read.
    QCOMPARE(n.ui.imageToFormCalls, 0);
    QCOMPARE(n.links.state().udpState, 1);
    QVERIFY(n.ui.uiEnabled);
    QVERIFY(!n.links.udp().timerWaitAck().enabled());
    QVERIFY(!n.links.udp().timerWaitBlock().enabled());
    // A failed read brings the keep-alive back (an armed device stopped it).
    QCOMPARE(n.links.udp().timerUdp().enabled(), kind != 2);
}

void TestT04UdpLink::readBlockLostIsAskedForAgain_data() {
    QTest::addColumn<int>("block");
    QTest::newRow("first block") << 0;
    QTest::newRow("a record block") << 6;
    QTest::newRow("the panel block") << 15;
}

void TestT04UdpLink::readBlockLostIsAskedForAgain() {
    // A lost block: the resend timer repeats the last datagram whole (the read request, or
    // the nine bytes of the last acknowledgement), and the device sends the block again.
    QFETCH(int, block);
    Net n(freeUdpPort());
    QVERIFY(n.lan());
    T04UdpFaults f;
    f.readLostAt = block;
    n.setFaults(f);
    n.preset(patternImage());
    n.links.itemReadClick();
    QCOMPARE(n.ui.boxes(),
             QStringList{QStringLiteral("Конфигурирование|Чтение конфигурации выполнено.|40040")});
    QCOMPARE(n.ui.imageOnForm, patternImage());
    const QList<QByteArray> got = n.receivedFrom("AT+READF");
    // What is repeated is the datagram that asked for the lost block. For block 6 that is the
    // acknowledgement of block 5, 00 05 AT+RDY0; block 0 has none before it, so the request itself
    // goes out again.
    const QByteArray again =
        block == 0 ? QByteArray("AT+READF") : QByteArray(1, '\0') + char(block - 1) + "AT+RDY0";
    // Once in its normal place and once as the repeat; a third would mean the resend timer had
    // gone on after the block came.
    QCOMPARE(got.count(again), 2);
}

void TestT04UdpLink::remoteCallIn_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("caller accepted") << 0;
    QTest::newRow("caller refused") << 1;
    QTest::newRow("a second caller is not taken") << 2;
    QTest::newRow("accepted caller never answers") << 3;
}

void TestT04UdpLink::remoteCallIn() {
    QFETCH(int, kind);
    const quint16 port = freeUdpPort();
    T04UdpFaults f;
    f.silent = kind == 3;
    Net n(port, f);
    UdpHarness& dev = n.dev->device();
    // The calls are put on a timer because remGprsClick waits for them and does not return until
    // the attempt is over. The order matters: the first caller gets the question, so in kind 2 the
    // other address calls first, and the later calls must not open a second box.
    QTimer::singleShot(100, [&] {
        if (kind == 2)
            dev.callIn("Who?", DatagramDevice::Out::OtherAddress);
        dev.callIn("Who?");
        dev.callIn("Who?", DatagramDevice::Out::OtherPort);
    });
    n.ui.prompts.answer(kind == 1 ? MsgResult::No : MsgResult::Yes);
    n.links.remGprsClick();
    const QString caller = kind == 2 ? QStringLiteral("127.0.0.3") : QStringLiteral("127.0.0.2");
    QCOMPARE(n.ui.prompts.boxes.size(), 1);
    QCOMPARE(n.ui.prompts.boxes[0].text,
             QStringLiteral("IP-адрес удаленного ППК %1:%2. Продолжить?").arg(caller).arg(port));
    QCOMPARE(n.ui.prompts.boxes[0].caption, QStringLiteral("Удаленное конфигурирование"));
    QCOMPARE(n.ui.prompts.boxes[0].flags, 0x40034u);
    if (kind == 0) {
        QCOMPARE(n.links.state().udpState, 1);
        QCOMPARE(n.links.state().linkMode, 4);
        QVERIFY(n.ui.who);
        QVERIFY(n.ui.uiEnabled);
        QCOMPARE(n.ui.status, QStringLiteral("IP-адрес удаленного ППК 127.0.0.2"));
        QCOMPARE(n.links.udp().remotePort(), port);
        // Writes go to the caller.
        n.ui.image = patternImage();
        n.links.startWrite(n.ui.list);
        QCOMPARE(n.device().memory(), patternImage());
        return;
    }
    QCOMPARE(n.ui.status, QStringLiteral("Нет связи с удаленным устройством. Автономный режим."));
    QVERIFY(!n.ui.uiEnabled);
    QVERIFY(n.ui.offlineItems);
    QVERIFY(!n.links.udp().timerUdp().enabled());
    // Refused: nothing taken. Accepted but silent (the device, or a first caller that is
    // none): the caller stays the link's peer.
    QCOMPARE(n.ui.who, kind != 1);
    // The mode changes with the user's consent, not with the device's answer: 4 even when the
    // accepted caller stays silent, 0 after a refusal.
    QCOMPARE(n.links.state().linkMode, kind == 1 ? 0 : 4);
    // A call outside the wait changes nothing.
    dev.callIn("Who?");
    QTest::qWait(100);
    QCOMPARE(n.ui.prompts.boxes.size(), 1);
}

void TestT04UdpLink::remoteAfterUsbLeavesNoSerialWatchdog() {
    // The serial link was up when the user picked the remote link, and the serial device
    // then fell silent: its watchdog must not write "Нет связи" over the remote link's status
    // nor hide the gauge.
    const quint16 port = freeUdpPort();
    Net n(port);
    QVERIFY2(n.dev->ok(), qPrintable(n.dev->error()));
    n.ui.prompts.portAnswers.push_back(QStringLiteral("/dev/fake"));
    n.links.usb2Click();
    // This byte from the device is enough for the serial link to count as connected.
    n.serial.inject(QByteArray::fromHex("01"));
    QVERIFY(n.links.state().connected);
    // The triggers are noted while the serial link is up, so they can still be fired after the
    // port is closed.
    const int poll = n.links.usb().pollTrigger();
    const int link = n.links.usb().linkTrigger();
    // Leaves the remote link's question as the only box for the count at the end.
    n.ui.prompts.clear();

    UdpHarness& dev = n.dev->device();
    QTimer::singleShot(100, [&] { dev.callIn("Who?"); });
    n.ui.prompts.answer(MsgResult::Yes);
    n.links.remGprsClick();
    QCOMPARE(n.links.state().linkMode, 4);
    QCOMPARE(n.links.state().udpState, 1);
    QVERIFY(!n.links.state().connected);
    const QString remote = QStringLiteral("IP-адрес удаленного ППК 127.0.0.2");
    QCOMPARE(n.ui.status, remote);
    QVERIFY(n.ui.gauge);

    QVERIFY(!n.serial.isOpen());
    // Fires both old triggers several times, as a watchdog may need more than one silent period
    // before it reports a lost link.
    for (int i = 0; i < 4; ++i) {
        n.serial.fire(poll);
        n.serial.fire(link);
    }
    QCOMPARE(n.ui.status, remote);
    QVERIFY(n.ui.gauge);
    QVERIFY(!n.links.state().connected);
    QCOMPARE(n.ui.prompts.boxes.size(), 1);
}

void TestT04UdpLink::usbAfterLanEndsTheUdpLink() {
    // A LAN link was ready when the user picked "USB": the keep-alive stops with it, and the
    // LAN device's answers (here an armed panel's) change nothing under the serial link.
    Net n(freeUdpPort());
    QVERIFY2(n.dev->ok(), qPrintable(n.dev->error()));
    QVERIFY(n.lan());
    n.ui.prompts.portAnswers.push_back(QStringLiteral("/dev/fake"));
    n.links.usb2Click();
    n.serial.inject(QByteArray::fromHex("01"));
    QVERIFY(n.links.state().connected);
    QCOMPARE(n.links.state().linkMode, 1);
    // An armed device answers a keep-alive with ARM, so one stray keep-alive would show up as a
    // box.
    T04UdpFaults f;
    f.armIdle = true;
    n.setFaults(f);
    // Taken after the switch to USB; from here on the count must not move.
    const int heard = n.dev->device().datagramsReceived();
    // With the commands disabled, a UDP answer that enabled them again would be noticed below.
    n.ui.disableUi();  // as a serial write does
    QTest::qWait(400); // eight keep-alive periods at the test's time factor
    QCOMPARE(n.dev->device().datagramsReceived(), heard);
    QVERIFY(!n.links.udp().timerUdp().enabled());
    QVERIFY(n.ui.prompts.boxes.isEmpty());
    QVERIFY(!n.ui.uiEnabled);
    // "LAN" links again afterwards.
    n.setFaults({});
    // The faults are cleared first, because an armed device would not let the new connect be
    // judged. The switch to USB must leave the UDP link able to open again.
    QVERIFY(n.lan());
    QCOMPARE(n.links.state().linkMode, 3);
}

QTEST_MAIN(TestT04UdpLink)
#include "test_t04udplink.moc"
