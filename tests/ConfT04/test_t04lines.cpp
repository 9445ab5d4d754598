/*
 * Takes a full write, a read and a set of line faults through T04Links on the serial side, from
 * the click that opens the port to the box that ends the transfer. Each test builds a SerialRig,
 * connects, starts a transfer and then polls under a time limit, because the transfer goes on
 * after the starting call has returned. Results are checked at both ends: the boxes and image the
 * fake UI holds, and the memory or frame log the device holds.
 */
#include "linkrig.h"
#include "ptyrig.h"
#include "t04device.h"
#include "udprig.h"
#include <QtTest>

// The two links over real lines: the serial port class on a pseudo-terminal and UDP sockets
// on the loopback, against the device emulator.
class TestT04Lines : public QObject {
    Q_OBJECT
private slots:
    void serialWriteThenReadBack();
    void serialFaultsTheLinkRidesOut_data();
    void serialFaultsTheLinkRidesOut();
    void serialHangUpMidWrite();
};

namespace {
// links comes last because members are built in declaration order and its constructor is given the
// port inside pty, the socket and ui.
struct SerialRig {
    explicit SerialRig(const T04SerialFaults& f = {})
        : pty(std::make_unique<T04SerialDevice>(f)), links(*pty.port, socket, ui) {}
    FakeLinkUi ui;
    PtyRig pty;
    UdpPort socket;
    T04Links links;

    // The port answer is queued before the click, since the click is what asks for it.
    bool connect() {
        ui.prompts.portAnswers.push_back(pty.path());
        links.usb2Click();
        return PtyRig::waitFor([this] { return links.state().connected; }, 5000);
    }
    // Returns a copy, so a waiting loop has to call it again on each turn to see new frames.
    T04SerialDevice device() const { return pty.snapshot<T04SerialDevice>(); }
};
} // namespace

void TestT04Lines::serialWriteThenReadBack() {
    SerialRig r;
    QVERIFY(r.pty.ok());
    QVERIFY(r.connect());
    const WriteList l = patternList();
    r.ui.list = l;
    r.links.startWrite(r.ui.list);
    QVERIFY(PtyRig::waitFor([&] { return !r.links.state().writing; }, 20000));
    // The link can stop writing before the device has logged the last frame, so the log is waited
    // for separately.
    QVERIFY(PtyRig::waitFor(
        [&] { return r.device().log().size() > 0 && r.device().log().back() == hex("23000001"); },
        3000));
    QCOMPARE(r.ui.boxes(),
             QStringList{QStringLiteral("Конфигурирование|Запись конфигурации завершена.|40040")});
    const T04SerialDevice d = r.device();
    QCOMPARE(d.memory(), imageOfList(l));
    // 1797 frames in order after the polls: record 0 twice, the others once, the end frame.
    std::vector<QByteArray> writes;
    // Frames that start with 23 are dropped as polls, except the end frame, which starts with the
    // same byte.
    for (const QByteArray& f : d.log())
        if (f[0] != '\x23' || f == hex("23000001"))
            writes.push_back(f);
    QCOMPARE(int(writes.size()), 1797);
    QCOMPARE(writes[0], l.at(0).toByteArray().left(4));
    // The index is shifted by the doubled first record: record 0 is at writes[0] and writes[1],
    // record 5 at writes[6].
    for (int i = 0; i < l.count(); ++i)
        QCOMPARE(writes[size_t(i) + 1], l.at(i).toByteArray().left(4));

    // Read it back into a cleared image.
    QVERIFY(PtyRig::waitFor([&] { return r.links.state().connected; }, 5000));
    // Drops the write's box, so that the comparison below sees the read's box alone.
    r.ui.prompts.clear();
    r.links.itemReadClick();
    QVERIFY(PtyRig::waitFor([&] { return r.ui.imageToFormCalls == 1; }, 20000));
    QByteArray expected = imageOfList(l);
    // 1794 is 15 records of 117 bytes, 1755, plus 39: the last byte of the image.
    expected[1794] = '\0'; // panel byte 39 is not read over the line
    QCOMPARE(r.ui.imageOnForm, expected);
    QCOMPARE(r.ui.boxes(),
             QStringList{QStringLiteral("Конфигурирование|Чтение конфигурации выполнено.|40040")});
}

void TestT04Lines::serialFaultsTheLinkRidesOut_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("lost reply mid-write") << 0;
    QTest::newRow("two replies at once") << 1;
    QTest::newRow("stray read frame mid-write") << 2;
    QTest::newRow("rejected mid-write") << 3;
    QTest::newRow("read frame repeated once") << 4;
}

void TestT04Lines::serialFaultsTheLinkRidesOut() {
    QFETCH(int, kind);
    // Kinds 0, 2 and 3 hit the same write and differ only in the reply that is set for it.
    T04SerialFaults f;
    switch (kind) {
    case 0:
        f.writeFaultAt = 30;
        break;
    case 1:
        f.doubleAt = 40;
        break;
    case 2:
        f.writeFaultAt = 30;
        f.writeFaultReply = hex("21050011");
        break;
    case 3:
        f.writeFaultAt = 30;
        f.writeFaultReply = hex("15");
        break;
    case 4:
        f.repeatReadAt = 20;
        f.repeatReadTimes = 1;
        break;
    }
    SerialRig r(f);
    QVERIFY(r.connect());
    // 120 records put the faults at 30 and 40 well inside the write.
    const WriteList l = patternList(120);
    if (kind != 4) {
        r.ui.list = l;
        r.links.startWrite(r.ui.list);
        QVERIFY(PtyRig::waitFor([&] { return !r.links.state().writing; }, 10000));
        QCOMPARE(r.ui.prompts.boxes.size(), 1);
        QCOMPARE(r.ui.prompts.boxes[0].text, QStringLiteral("Запись конфигурации завершена."));
        QByteArray expected = imageOfList(l);
        QCOMPARE(r.device().memory(), expected);
    } else {
        // Byte 1794 stays zero because the line does not bring it, which lets the whole preset be
        // compared with the form.
        QByteArray preset(1795, '\0');
        for (int i = 0; i < 1794; ++i)
            preset[i] = char(i % 251);
        r.pty.device().withDevice(
            [&](ByteDevice& d) { static_cast<T04SerialDevice&>(d).preset(preset); });
        r.links.itemReadClick();
        QVERIFY(PtyRig::waitFor([&] { return r.ui.imageToFormCalls == 1; }, 20000));
        QCOMPARE(r.ui.imageOnForm, preset);
    }
}

void TestT04Lines::serialHangUpMidWrite() {
    // The device hangs up in the middle of a write: one message, the commands back, no
    // stacked boxes and no busy loop while the line stays dead.
    T04SerialFaults f;
    // With 300 records to send, a hang-up after 50 falls well before the end.
    f.hangupAfter = 50;
    SerialRig r(f);
    QVERIFY(r.connect());
    r.ui.list = patternList(300);
    r.links.startWrite(r.ui.list);
    QVERIFY(PtyRig::waitFor([&] { return !r.ui.prompts.boxes.isEmpty(); }, 5000));
    // Time for a second box to appear, if the dead line were reported again.
    QTest::qWait(700);
    QCOMPARE(r.ui.boxes(), QStringList{QStringLiteral(
                               "Конфигурирование|Устройство отключено от компьютера. Необходим "
                               "перезапуск приложения.|40010")});
    QVERIFY(r.ui.uiEnabled);
    QVERIFY(!r.ui.itemWr && !r.ui.itemRead);
    QCOMPARE(r.ui.status, QStringLiteral("Нет связи"));
    QVERIFY(!r.links.usb().isOpen());
    QVERIFY(!r.links.state().writing); // the cut write is over
}

QTEST_MAIN(TestT04Lines)
#include "test_t04lines.moc"
