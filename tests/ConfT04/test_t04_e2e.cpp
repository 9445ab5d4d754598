#include "fakecomport.h"
#include "ptyrig.h"
#include "t04device.h"
#include "t04links.h"
#include "t04rig.h"
#include "udprig.h"
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

// ConfT04's real window with its real links: the serial port class on a pseudo-terminal and
// UDP sockets on the loopback, against the device emulator. The emulator's memory is compared
// with the image the form built, and a read into a reset form saves the original's file.
using t04::fillPanelForm;
using t04::Rig;

namespace {
// Another form: another device number, telephone number and channel order.
void changeForm(Rig& r) {
    r.type("EditAccount", QStringLiteral("0001"));
    r.type("PGSM1", QStringLiteral("0507654321"));
    r.makeList({0x31, 0x11});
}

// The image as the device holds it: the fifteen records, then the 40 panel bytes.
QByteArray imageBytes(const T04Image& img) {
    QByteArray out;
    for (int n = 0; n < 16; ++n)
        out += T04Map::udpBlock(img, n);
    return out;
}

const QString WriteDone = QStringLiteral("Запись конфигурации завершена.");
const QString ReadDone = QStringLiteral("Чтение конфигурации выполнено.");
const QString PortFailure =
    QStringLiteral("Устройство отключено от компьютера. Необходим перезапуск приложения.");

// The window shows a lost serial link: the commands back but write and read, no write button.
void checkLinkLost(const Rig& r) {
    QVERIFY(!r.form->itemWr()->isEnabled());
    QVERIFY(!r.form->itemRead()->isEnabled());
    QVERIFY(r.form->itemLoad()->isEnabled());
    QVERIFY(r.form->usb2()->isEnabled() && r.form->itemLink()->isEnabled());
    QVERIFY(!r.form->wrBtn()->isVisible());
    QVERIFY(!r.form->gauge()->isVisible());
    QCOMPARE(r.form->statusText(), QStringLiteral("Нет связи"));
}
} // namespace

class TestT04E2e : public QObject {
    Q_OBJECT
private slots:
    void serialWriteAndReadBack();
    void serialCompletionBoxThatPumps();
    void cutTransferIsNotContinuedOnTheNextDevice_data();
    void cutTransferIsNotContinuedOnTheNextDevice();
    void wrongTypeThenNoLeavesTheWindowUnlinked();
    void writeButtonKeepsItsSizeWithoutTheGauge();
    void noPortThenConfirmedExitLeavesTheWindowClosed();
    void udpWriteAndReadBack_data();
    void udpWriteAndReadBack();

private:
    QTemporaryDir m_dir;
};

// "USB" with no port to open: No to going on offline, then Yes to the exit question. The
// window closes and is not shown again by the top-most step that follows the question.
void TestT04E2e::noPortThenConfirmedExitLeavesTheWindowClosed() {
    Rig r;
    auto port = std::make_unique<FakeComPort>();
    port->openResult = false;
    T04FormLinks links(*r.form, std::move(port), std::make_unique<UdpPort>());
    r.prompter.answer(MsgResult::No);
    r.prompter.answer(MsgResult::Yes);
    r.form->usb2()->trigger();
    QCOMPARE(r.prompter.boxes.size(), 2);
    QCOMPARE(r.prompter.boxes.at(0).text,
             QStringLiteral("Нет доступного Com-порта. Работа в автономном режиме. Продолжить?"));
    QVERIFY(r.form->closing());
    QVERIFY(!r.form->isVisible());
    QTest::qWait(50);
    QVERIFY(!r.form->isVisible());
}

void TestT04E2e::serialWriteAndReadBack() {
    Rig r;
    fillPanelForm(r);
    const QByteArray file = r.save(m_dir, QStringLiteral("a.vse"));
    QVERIFY(file.size() > 6 * 1795);
    PtyRig pty(std::make_unique<T04SerialDevice>());
    QVERIFY(pty.ok());
    T04FormLinks links(*r.form, std::move(pty.port), std::make_unique<UdpPort>());
    r.prompter.portAnswers.push_back(pty.path());
    r.form->usb2()->trigger();
    QVERIFY(PtyRig::waitFor([&] { return r.form->itemWr()->isEnabled(); }, 5000));
    QCOMPARE(r.form->statusText(), QString());

    r.prompter.clear();
    r.form->itemWr()->trigger();
    QVERIFY(PtyRig::waitFor([&] { return r.prompter.boxShown(WriteDone); }, 20000));
    QVERIFY(PtyRig::waitFor(
        [&] {
            const auto log = pty.snapshot<T04SerialDevice>().log();
            return !log.empty() && log.back() == QByteArray::fromHex("23000001");
        },
        3000));
    const T04SerialDevice d = pty.snapshot<T04SerialDevice>();
    QCOMPARE(d.memory(), imageBytes(r.form->image()));
    // The frames after the polls: record 0 twice, every record of the saved list in its
    // order, the end of the write.
    QList<QByteArray> writes;
    for (const QByteArray& f : d.log())
        if (f.at(0) != '\x23' || f == QByteArray::fromHex("23000001"))
            writes << f;
    QList<QByteArray> expected;
    for (int i = 6; i + 6 <= file.size(); i += 6)
        expected << file.mid(i, 4);
    expected.prepend(expected.first());
    expected << QByteArray::fromHex("23000001");
    QCOMPARE(expected.size(), 1797);
    // A record whose answer a busy machine hands over only after the link's 550-ms watch goes
    // out once more, right after itself: such a repeat is left out, nothing else is.
    QList<QByteArray> sent;
    int repeats = 0;
    for (const QByteArray& f : std::as_const(writes)) {
        const auto j = sent.size();
        if (j > 0 && (j >= expected.size() || f != expected[j]) && f == expected[j - 1])
            ++repeats;
        else
            sent << f;
    }
    QCOMPARE(sent, expected);
    QVERIFY2(repeats <= 3, qPrintable(QString::number(repeats)));
    QCOMPARE(r.prompter.boxes.size(), 1);
    QVERIFY(r.form->writeList().isEmpty());

    // Another form reads the device back and saves the same file.
    changeForm(r);
    const QByteArray other = r.save(m_dir, QStringLiteral("b.vse"));
    QVERIFY(!other.isEmpty() && other != file);
    QVERIFY(PtyRig::waitFor([&] { return r.form->itemRead()->isEnabled(); }, 5000));
    r.prompter.clear();
    r.form->itemRead()->trigger();
    QVERIFY(PtyRig::waitFor([&] { return r.prompter.boxShown(ReadDone); }, 20000));
    QCOMPARE(r.save(m_dir, QStringLiteral("c.vse")), file);
}

void TestT04E2e::serialCompletionBoxThatPumps() {
    // The completion box lets events run while it is open. The write is over before it opens,
    // so the last record (an EEPROM write in the device) is not sent again meanwhile; on a
    // busy machine it may have gone out once more before its answer was handled.
    Rig r;
    fillPanelForm(r);
    PtyRig pty(std::make_unique<T04SerialDevice>());
    T04FormLinks links(*r.form, std::move(pty.port), std::make_unique<UdpPort>());
    r.prompter.portAnswers.push_back(pty.path());
    r.form->usb2()->trigger();
    QVERIFY(PtyRig::waitFor([&] { return r.form->itemWr()->isEnabled(); }, 5000));
    r.prompter.onBox = [](const ScriptedPrompter::Box& b) {
        if (b.text == WriteDone)
            PtyRig::waitFor([] { return false; }, 1500);
    };
    r.form->itemWr()->trigger();
    QVERIFY(PtyRig::waitFor([&] { return r.prompter.boxShown(WriteDone); }, 20000));
    QVERIFY(PtyRig::waitFor(
        [&] {
            const auto log = pty.snapshot<T04SerialDevice>().log();
            return !log.empty() && log.back() == QByteArray::fromHex("23000001");
        },
        3000));
    const T04SerialDevice d = pty.snapshot<T04SerialDevice>();
    QCOMPARE(d.memory(), imageBytes(r.form->image()));
    const auto& log = d.log();
    const auto end = std::find(log.begin(), log.end(), QByteArray::fromHex("23000001"));
    QVERIFY(end != log.begin() && end != log.end());
    const QByteArray last = *(end - 1);
    QCOMPARE(last.left(3), QByteArray::fromHex("3A2700")); // panel byte 39
    const auto repeats = std::count(log.begin(), log.end(), last);
    QVERIFY2(repeats <= 2, qPrintable(QString::number(repeats)));
    QCOMPARE(r.prompter.boxes.size(), 1);
}

void TestT04E2e::cutTransferIsNotContinuedOnTheNextDevice_data() {
    QTest::addColumn<bool>("read");
    QTest::newRow("write") << false;
    QTest::newRow("read") << true;
}

void TestT04E2e::cutTransferIsNotContinuedOnTheNextDevice() {
    // The first device hangs up in the middle of a write or read. "USB" to a second device
    // links in the idle state: it gets no write frame (and no read request) until the command
    // is given, and the command then completes on it.
    QFETCH(bool, read);
    Rig r;
    fillPanelForm(r);
    const QByteArray file = r.save(m_dir, read ? QStringLiteral("r.vse") : QStringLiteral("w.vse"));
    const QByteArray image = imageBytes(r.form->image());
    T04SerialFaults cut;
    cut.hangupAfter = read ? 700 : 900;
    PtyRig first(std::make_unique<T04SerialDevice>(cut));
    PtyRig second(std::make_unique<T04SerialDevice>());
    QVERIFY(first.ok() && second.ok());
    for (PtyRig* p : {&first, &second})
        p->device().withDevice(
            [&](ByteDevice& d) { static_cast<T04SerialDevice&>(d).preset(image); });
    if (read)
        changeForm(r);
    const QStringList before = t04::snapshot(*r.form);
    T04FormLinks links(*r.form); // the serial port behind the port dialog
    r.prompter.portAnswers.push_back(first.path());
    r.form->usb2()->trigger();
    QVERIFY(PtyRig::waitFor([&] { return r.form->itemWr()->isEnabled(); }, 5000));
    r.prompter.clear();
    (read ? r.form->itemRead() : r.form->itemWr())->trigger();
    QVERIFY(PtyRig::waitFor([&] { return r.prompter.boxShown(PortFailure); }, 20000));
    QVERIFY(first.device().hungUp());
    QCOMPARE(r.prompter.boxes.size(), 1);
    QCOMPARE(r.prompter.boxes[0].caption, QStringLiteral("Конфигурирование"));
    QCOMPARE(r.prompter.boxes[0].flags, 0x40010u);
    checkLinkLost(r);
    QCOMPARE(t04::snapshot(*r.form), before);

    r.prompter.clear();
    r.prompter.portAnswers.push_back(second.path());
    r.form->usb2()->trigger();
    QVERIFY(PtyRig::waitFor(
        [&] { return r.form->itemWr()->isEnabled() && r.form->itemRead()->isEnabled(); }, 5000));
    // The link polls on; nothing of the cut transfer reaches this device.
    QVERIFY(PtyRig::waitFor([&] { return second.snapshot<T04SerialDevice>().polls() >= 6; }, 5000));
    QCOMPARE(second.snapshot<T04SerialDevice>().writeFrames(), 0);
    QCOMPARE(second.snapshot<T04SerialDevice>().readFramesSent(), 0);
    QVERIFY(r.prompter.boxes.isEmpty());
    QCOMPARE(t04::snapshot(*r.form), before);

    if (read) {
        r.form->itemRead()->trigger();
        QVERIFY(PtyRig::waitFor([&] { return r.prompter.boxShown(ReadDone); }, 20000));
        QCOMPARE(r.save(m_dir, QStringLiteral("r2.vse")), file);
    } else {
        r.form->itemWr()->trigger();
        QVERIFY(PtyRig::waitFor([&] { return r.prompter.boxShown(WriteDone); }, 20000));
        QCOMPARE(second.snapshot<T04SerialDevice>().memory(), imageBytes(r.form->image()));
    }
    QCOMPARE(r.prompter.boxes.size(), 1);
}

void TestT04E2e::wrongTypeThenNoLeavesTheWindowUnlinked() {
    // A device of another type: its box, then the exit question, answered "Нет". The port is
    // closed, and the window no longer looks linked; "USB" links again.
    Rig r;
    auto owned = std::make_unique<FakeComPort>();
    FakeComPort& port = *owned;
    T04FormLinks links(*r.form, std::move(owned), std::make_unique<UdpPort>());
    r.form->usb2()->trigger();
    port.inject(QByteArray::fromHex("01"));
    QVERIFY(r.form->itemWr()->isEnabled() && r.form->wrBtn()->isVisible());
    port.inject(QByteArray::fromHex("02"));
    QCoreApplication::processEvents();
    QCOMPARE(r.prompter.boxes.size(), 2);
    QCOMPARE(r.prompter.boxes[0].text, QStringLiteral("Ошибка выбора типа устройства."));
    QCOMPARE(r.prompter.boxes[0].caption, QStringLiteral("Фатальная ошибка"));
    QCOMPARE(r.prompter.boxes[0].flags, 0x40010u);
    QCOMPARE(r.prompter.boxes[1].text,
             QStringLiteral("Вы действительно хотите завершить программу?"));
    QVERIFY(r.form->isVisible());
    QVERIFY(!port.isOpen());
    checkLinkLost(r);
    port.sent.clear();
    r.form->itemWr()->trigger(); // disabled: nothing is sent
    QVERIFY(port.sent.isEmpty());

    r.form->usb2()->trigger();
    QVERIFY(port.isOpen());
    port.inject(QByteArray::fromHex("01"));
    QVERIFY(r.form->itemWr()->isEnabled() && r.form->wrBtn()->isVisible());
    QCOMPARE(r.form->statusText(), QString());
}

void TestT04E2e::writeButtonKeepsItsSizeWithoutTheGauge() {
    // The watchdog hides the gauge under the write button: the button keeps its size.
    Rig r;
    auto owned = std::make_unique<FakeComPort>();
    FakeComPort& port = *owned;
    T04FormLinks links(*r.form, std::move(owned), std::make_unique<UdpPort>());
    r.form->usb2()->trigger();
    port.inject(QByteArray::fromHex("01"));
    QWidget* btn = r.form->wrBtn();
    QVERIFY(btn->isVisible() && r.form->gauge()->isVisible());
    QTest::qWait(20);
    const QSize linked = btn->size();
    QCOMPARE(linked.width(), btn->sizeHint().width());
    UsbLink& usb = links.links().usb();
    QVERIFY(port.fire(usb.pollTrigger()));
    QVERIFY(port.fire(usb.linkTrigger()));
    QVERIFY(btn->isVisible());
    QVERIFY(!r.form->gauge()->isVisible());
    QTest::qWait(20);
    QCOMPARE(btn->size(), linked);
}

void TestT04E2e::udpWriteAndReadBack_data() {
    QTest::addColumn<bool>("remote");
    QTest::newRow("LAN") << false;
    QTest::newRow("remote") << true;
}

void TestT04E2e::udpWriteAndReadBack() {
    QFETCH(bool, remote);
    const quint16 port = freeUdpPort();
    Rig r;
    fillPanelForm(r);
    const QByteArray file = r.save(m_dir, QStringLiteral("u.vse"));
    r.form->confPortEdit()->setText(QString::number(port));
    UdpRig dev(std::make_unique<T04UdpDevice>(), port);
    QVERIFY2(dev.ok(), qPrintable(dev.error()));
    T04FormLinks links(*r.form, std::make_unique<FakeComPort>(), std::make_unique<UdpPort>());
    links.links().udp().setTimeFactor(0.05);
    if (remote) {
        QTimer::singleShot(100, [&] { dev.device().callIn("Who?"); });
        r.prompter.answer(MsgResult::Yes);
        r.form->n2()->trigger();
        QVERIFY(r.form->whoLbl()->lit());
    } else {
        r.prompter.inputAnswers.push_back(QStringLiteral("127.0.0.2"));
        r.form->lan3()->trigger();
        QCOMPARE(r.form->statusText(), QStringLiteral("Соединение с 127.0.0.2 выполнено."));
    }
    QVERIFY(r.form->itemWr()->isEnabled());
    r.prompter.clear();
    r.form->itemWr()->trigger();
    QCOMPARE(r.prompter.boxes.size(), 1);
    QCOMPARE(r.prompter.boxes[0].text, QStringLiteral("Запись конфигурации устройства выполнена"));
    QCOMPARE(dev.snapshot<T04UdpDevice>().memory(), imageBytes(r.form->image()));

    changeForm(r);
    const QByteArray other =
        r.save(m_dir, remote ? QStringLiteral("w2.vse") : QStringLiteral("w.vse"));
    QVERIFY(!other.isEmpty() && other != file);
    r.prompter.clear();
    r.form->itemRead()->trigger();
    QCOMPARE(r.prompter.boxes.size(), 1);
    QCOMPARE(r.prompter.boxes[0].text, ReadDone);
    QCOMPARE(r.save(m_dir, QStringLiteral("v.vse")), file);
}

QTEST_MAIN(TestT04E2e)
#include "test_t04_e2e.moc"
