#include "linkrig.h"
#include "t04device.h"
#include <QRandomGenerator>
#include <QtTest>
#include <memory>

namespace {
// The serial link on the fake port: the test injects the device's bytes and fires the
// triggers by hand.
struct Rig {
    FakeLinkUi ui;
    FakeComPort port;
    UdpPort socket;
    T04Links links{port, socket, ui};

    UsbLink& usb() { return links.usb(); }
    const T04LinkState& st() const { return links.state(); }
    int poll() { return usb().pollTrigger(); }
    int link() { return usb().linkTrigger(); }
    QList<QByteArray> frames() { return port.takeFrames(4); }
    // Time passes until the next armed trigger expires; false when none is armed.
    bool expire() { return port.fire(poll()) || port.fire(link()); }

    // Opens the link and answers the first poll: the link is up, nothing left on the line.
    void connect() {
        ui.prompts.portAnswers.push_back(QStringLiteral("/dev/fake"));
        links.usb2Click();
        port.inject(hex("01"));
        port.sent.clear();
        ui.prompts.clear();
    }
    // Starts a write of the list and answers every frame at once until none follows.
    QList<QByteArray> writeAll(const WriteList& l) {
        ui.list = l;
        links.startWrite(ui.list);
        QList<QByteArray> out;
        for (;;) {
            const QList<QByteArray> f = frames();
            out += f;
            if (f.isEmpty() || f.last() == hex("23000001"))
                break;
            port.inject(hex("01"));
        }
        return out;
    }
    // The frame of a read for an address.
    static QByteArray readFrame(int address, quint8 data) {
        QByteArray f = hex("21000000");
        f[1] = static_cast<char>(address & 0xFF);
        f[2] = static_cast<char>(address >> 8);
        f[3] = static_cast<char>(data);
        return f;
    }
    static QByteArray readAck(int address) {
        QByteArray f = readFrame(address, 1);
        return f;
    }
};

QByteArray rec4(const DevFrame& f) {
    return f.toByteArray().left(4);
}

// The emulated device behind the fake port: each frame the link puts on the line goes to it,
// and each reply comes back as an arrival of its own.
struct Line {
    explicit Line(Rig& rig) : r(rig) {}
    Rig& r;
    T04SerialDevice device;
    // Frames the device leaves unanswered.
    std::function<bool(const QByteArray&)> unanswered = [](const QByteArray&) { return false; };
    QList<QByteArray> log; // every frame the link sent, in order

    // Answers what the link sends until it sends nothing more, or until `limit` replies.
    int serve(int limit = 20000) {
        int replies = 0;
        while (replies < limit) {
            const QList<QByteArray> frames = r.frames();
            if (frames.isEmpty())
                break;
            for (const QByteArray& f : frames) {
                log << f;
                if (unanswered(f))
                    continue;
                for (const QByteArray& reply : device.receive(f)) {
                    ++replies;
                    if (r.port.isOpen())
                        r.port.inject(reply);
                }
            }
        }
        return replies;
    }
    // Time passes: the armed triggers expire in turn, each followed by the device's answers.
    void pass(int expiries) {
        for (int i = 0; i < expiries; ++i) {
            if (!r.expire())
                return;
            serve();
        }
    }
};

// Lets the waiting boxes have their turn.
void spin() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

const QString Failure =
    QStringLiteral("Конфигурирование|Устройство отключено от компьютера. Необходим перезапуск "
                   "приложения.|40010");
const QString WriteDone = QStringLiteral("Конфигурирование|Запись конфигурации завершена.|40040");
const QString ReadDone = QStringLiteral("Конфигурирование|Чтение конфигурации выполнено.|40040");
const QString ReadFailed = QStringLiteral("Конфигурирование|Ошибка чтения конфигурации.|40040");
const QString StorageFailure = QStringLiteral("Ошибка при записи ППЗУ|Отказ оборудования|40010");
const QString WrongType = QStringLiteral("Фатальная ошибка|Ошибка выбора типа устройства.|40010");
const QString WriteSilence = QStringLiteral(
    "Ошибка при записи|Устройство перестало отвечать. Запись конфигурации не завершена.|40010");
} // namespace

class TestUsbLink : public QObject {
    Q_OBJECT
private slots:
    void openPollsAndComesUp();
    void openFailureAsksAndGoesOffline_data();
    void openFailureAsksAndGoesOffline();
    void pollCadenceAndDevicePollFrame();
    void writePutsEveryRecordOnceRecordZeroTwice_data();
    void writePutsEveryRecordOnceRecordZeroTwice();
    void repliesHandledInsideThePumpSkipNothing();
    void writeIgnoresRejectsFailuresAndStrayFrames_data();
    void writeIgnoresRejectsFailuresAndStrayFrames();
    void arrivalsThatAreNoFrameAreDiscarded_data();
    void arrivalsThatAreNoFrameAreDiscarded();
    void readStoresAcknowledgesAndEnds();
    void readRepeatsCostTheBudget();
    void readWithoutLinkGivesTheCommandsBack();
    void idleRepliesWrongTypeNakWriteFail();
    void portFailureOneMessageAndUsbReopens();
    void loadAfterPortFailureEndsTheWriteQuietly();
    void silenceEndsWriteAndRead();
    void lanClosesThePortAndStopsItsTriggers();
    void writeEndLeavesTheLinkQuiet();
    void rejectedReadRequestsEndTheRead();
    void failedReadsEndTheReadAndKeepTheForm_data();
    void failedReadsEndTheReadAndKeepTheForm();
    void boxesArisingUnderAnOpenBoxWaitTheirTurn_data();
    void boxesArisingUnderAnOpenBoxWaitTheirTurn();
    void afterAnyFaultUsbLinksAndWrites_data();
    void afterAnyFaultUsbLinksAndWrites();
};

void TestUsbLink::openPollsAndComesUp() {
    Rig r;
    r.ui.prompts.portAnswers.push_back(QStringLiteral("/dev/fake"));
    r.links.usb2Click();
    QCOMPARE(r.port.settings().baudRate, 115200);
    QVERIFY(!r.port.settings().dtr);
    QVERIFY(!r.port.settings().rts);
    QVERIFY(!r.port.settings().softwareFlowControl);
    QCOMPARE(r.frames(), QList<QByteArray>{hex("23010101")});
    QCOMPARE(r.port.armedTicks(r.poll()), 10);
    QCOMPARE(r.port.armedTicks(r.link()), 0);
    QCOMPARE(r.st().linkMode, 1);
    QCOMPARE(r.ui.status, QStringLiteral("Нет связи"));
    QVERIFY(!r.ui.wrBtn);

    r.port.inject(hex("01"));
    QVERIFY(r.st().connected);
    QVERIFY(r.ui.status.isEmpty());
    QVERIFY(r.ui.uiEnabled && r.ui.wrBtn && r.ui.gauge);
    QCOMPARE(r.port.armedTicks(r.poll()), 2);
    QVERIFY(r.ui.prompts.boxes.isEmpty());
}

void TestUsbLink::openFailureAsksAndGoesOffline_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("closes");
    QTest::newRow("go on offline") << int(MsgResult::Yes) << 0;
    QTest::newRow("quit") << int(MsgResult::No) << 1;
}

void TestUsbLink::openFailureAsksAndGoesOffline() {
    QFETCH(int, answer);
    QFETCH(int, closes);
    Rig r;
    r.port.openResult = false; // no port, or the port dialog cancelled
    r.ui.prompts.answer(MsgResult(answer));
    r.links.usb2Click();
    QCOMPARE(r.ui.boxes(), QStringList{QStringLiteral(
                               "Оборудование|Нет доступного Com-порта. Работа в автономном режиме. "
                               "Продолжить?|40014")});
    QCOMPARE(r.ui.closeRequests, closes);
    QCOMPARE(r.ui.status, QStringLiteral("Автономный"));
    QVERIFY(r.ui.topMost);
    QCOMPARE(r.st().linkMode, 0);
    QVERIFY(r.port.sent.isEmpty());
}

void TestUsbLink::pollCadenceAndDevicePollFrame() {
    Rig r;
    r.ui.prompts.portAnswers.push_back(QStringLiteral("/dev/fake"));
    r.links.usb2Click();
    r.frames();
    // Searching: 10 ticks after the open, then 50 to the watchdog and 5 to the next resend.
    QVERIFY(r.port.fire(r.poll()));
    QCOMPARE(r.frames(), QList<QByteArray>{hex("23010101")});
    QCOMPARE(r.port.armedTicks(r.link()), 50);
    QVERIFY(r.port.fire(r.link()));
    QCOMPARE(r.port.armedTicks(r.poll()), 5);
    QCOMPARE(r.ui.status, QStringLiteral("Нет связи"));
    QVERIFY(r.port.fire(r.poll()));
    QCOMPARE(r.frames(), QList<QByteArray>{hex("23010101")});
    // Answered: the 2-tick poll; the watchdog re-armed by every resend never expires.
    r.port.inject(hex("01"));
    QCOMPARE(r.port.armedTicks(r.poll()), 2);
    // A device poll frame slows the poll and changes the frame polled.
    r.port.inject(hex("23aabbcc"));
    QCOMPARE(r.port.armedTicks(r.poll()), 40);
    QCOMPARE(r.ui.gaugeValue, 0);
    QVERIFY(r.port.fire(r.poll()));
    QCOMPARE(r.frames(), QList<QByteArray>{hex("23000000")});
    // The watchdog: link lost, gauge hidden, the menu items keep their state.
    QVERIFY(r.port.fire(r.link()));
    QVERIFY(!r.st().connected);
    QVERIFY(!r.ui.gauge);
    QVERIFY(r.ui.itemWr);
}

void TestUsbLink::writePutsEveryRecordOnceRecordZeroTwice_data() {
    QTest::addColumn<int>("records");
    QTest::newRow("3 records") << 3;
    QTest::newRow("the whole image") << 1795;
}

void TestUsbLink::writePutsEveryRecordOnceRecordZeroTwice() {
    QFETCH(int, records);
    Rig r;
    r.connect();
    const WriteList l = patternList(records);
    const QList<QByteArray> frames = r.writeAll(l);
    QList<QByteArray> expected{rec4(l.at(0))};
    for (int i = 0; i < records; ++i)
        expected << rec4(l.at(i));
    expected << hex("23000001");
    QCOMPARE(frames.size(), records + 2);
    QCOMPARE(frames, expected);
    QCOMPARE(r.ui.boxes(),
             QStringList{QStringLiteral("Конфигурирование|Запись конфигурации завершена.|40040")});
    QVERIFY(r.ui.list.isEmpty());
    QVERIFY(!r.st().writing);
    QCOMPARE(r.st().xferMode, 0);
    QCOMPARE(r.st().sentBytes, 6 * records + 6);
    QCOMPARE(r.st().totalBytes, 6 * records);
    QVERIFY(r.ui.uiEnabled);
    QCOMPARE(r.ui.gaugeValue, 0);
    // Both triggers stop; the device's next answer brings the fast poll back.
    QVERIFY(!r.port.timerTriggerArmed(r.poll()));
    QVERIFY(!r.port.timerTriggerArmed(r.link()));
    r.port.inject(hex("01"));
    QCOMPARE(r.port.armedTicks(r.poll()), 2);
}

void TestUsbLink::repliesHandledInsideThePumpSkipNothing() {
    // The device answers each frame with an event already queued when the write step lets
    // messages run: the reply is handled inside that pump.
    Rig r;
    r.connect();
    r.ui.list = patternList(40);
    QList<QByteArray> frames;
    bool done = false;
    std::function<void()> answerNext;
    answerNext = [&] {
        const QList<QByteArray> f = r.frames();
        frames += f;
        if (!f.isEmpty() && f.last() == hex("23000001")) {
            done = true;
            return;
        }
        QMetaObject::invokeMethod(
            &r.port,
            [&] {
                r.port.inject(hex("01"));
                answerNext();
            },
            Qt::QueuedConnection);
    };
    r.links.startWrite(r.ui.list);
    answerNext();
    QVERIFY(QTest::qWaitFor([&] { return done; }, 5000));
    const WriteList l = patternList(40);
    QList<QByteArray> expected{rec4(l.at(0))};
    for (const DevFrame& f : l.records())
        expected << rec4(f);
    expected << hex("23000001");
    QCOMPARE(frames, expected);
    QCOMPARE(r.ui.prompts.boxes.size(), 1);
}

void TestUsbLink::writeIgnoresRejectsFailuresAndStrayFrames_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("rejected") << hex("15");
    QTest::newRow("storage failure") << hex("25");
    QTest::newRow("wrong type") << hex("02");
    QTest::newRow("stray read frame") << hex("21050011");
    QTest::newRow("device poll frame") << hex("23000000");
}

void TestUsbLink::writeIgnoresRejectsFailuresAndStrayFrames() {
    // Mid-write these change nothing and show nothing; the resend comes from the poll
    // trigger and the write goes on with the next acknowledgement.
    QFETCH(QByteArray, reply);
    Rig r;
    r.connect();
    const WriteList l = patternList(5);
    r.ui.list = l;
    r.links.startWrite(r.ui.list);
    r.port.inject(hex("01"));
    r.port.inject(hex("01"));
    r.frames();
    QCOMPARE(r.st().recIndex, 2);
    r.port.inject(reply);
    QCOMPARE(r.st().recIndex, 2);
    QVERIFY(r.st().writing);
    QVERIFY(r.frames().isEmpty());
    QVERIFY(r.ui.prompts.boxes.isEmpty());
    QVERIFY(r.port.isOpen());
    QCOMPARE(r.ui.closeRequests, 0);
    QCOMPARE(r.ui.image, QByteArray(1795, '\0'));
    QVERIFY(r.port.fire(r.poll()));
    QCOMPARE(r.frames(), QList<QByteArray>{rec4(l.at(1))}); // the record not yet answered
    r.port.inject(hex("01"));
    QCOMPARE(r.frames(), QList<QByteArray>{rec4(l.at(2))});
}

void TestUsbLink::arrivalsThatAreNoFrameAreDiscarded_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("two replies at once") << hex("0101");
    QTest::newRow("five bytes") << hex("0100000000");
    QTest::newRow("a long burst") << QByteArray(300, '\x01');
}

void TestUsbLink::arrivalsThatAreNoFrameAreDiscarded() {
    QFETCH(QByteArray, bytes);
    Rig r;
    r.connect();
    r.ui.list = patternList(4);
    r.links.startWrite(r.ui.list);
    r.frames();
    r.port.inject(bytes);
    QCOMPARE(r.port.charReady(), 0);
    QCOMPARE(r.st().recIndex, 0);
    QVERIFY(r.frames().isEmpty());
    // The resend cycle recovers.
    r.port.inject(hex("01"));
    QCOMPARE(r.st().recIndex, 1);
}

void TestUsbLink::readStoresAcknowledgesAndEnds() {
    Rig r;
    r.connect();
    r.ui.image.fill('\x55');
    r.links.itemReadClick();
    QCOMPARE(r.ui.firstPageShown, 1);
    QCOMPARE(r.ui.image, QByteArray(1795, '\0')); // zeroed by the start
    QCOMPARE(r.frames(), QList<QByteArray>{hex("21000000")});
    QCOMPARE(r.port.armedTicks(r.link()), 10);
    QVERIFY(!r.ui.uiEnabled);
    QByteArray device(1795, '\0');
    for (int a = 0; a < 1794; ++a)
        device[a] = static_cast<char>((a * 13 + 1) & 0xFF);
    QList<QByteArray> acks;
    for (int a = 0; a <= 1794; ++a) {
        r.port.inject(Rig::readFrame(a, a < 1794 ? static_cast<quint8>(device[a]) : 0));
        acks += r.frames();
        if (a == 900) {
            QCOMPARE(r.port.armedTicks(r.poll()), 100);
            QVERIFY(!r.port.timerTriggerArmed(r.link()));
            QCOMPARE(r.ui.gaugeValue, 50);
            QCOMPARE(r.ui.imageToFormCalls, 0);
        }
    }
    QCOMPARE(acks.size(), 1795);
    for (int a = 0; a < 1794; ++a)
        QCOMPARE(acks[a], Rig::readAck(a));
    QCOMPARE(acks.last(), hex("21020701"));
    QCOMPARE(r.ui.boxes(),
             QStringList{QStringLiteral("Конфигурирование|Чтение конфигурации выполнено.|40040")});
    QCOMPARE(r.ui.imageToFormCalls, 1);
    QCOMPARE(r.ui.imageOnForm, device); // panel byte 39 stays 0
    QVERIFY(r.ui.uiEnabled);
    QVERIFY(!r.st().writing);
    QVERIFY(!r.port.timerTriggerArmed(r.poll()));
}

void TestUsbLink::readRepeatsCostTheBudget() {
    Rig r;
    r.connect();
    r.links.itemReadClick();
    r.frames();
    r.port.inject(Rig::readFrame(0, 9));
    r.port.inject(hex("21")); // a single byte 21: address 0, data 0, now a repeat
    QCOMPARE(r.frames(), (QList<QByteArray>{Rig::readAck(0), Rig::readAck(0)}));
    QCOMPARE(r.st().readRetries, 6);
    r.port.inject(Rig::readFrame(1, 8)); // in order again: the budget is back to 7
    QCOMPARE(r.st().readRetries, 7);
    r.frames();
    // Seven out-of-order frames in a row fail the read; the form is not touched.
    for (int i = 0; i < 7; ++i)
        r.port.inject(Rig::readFrame(1, 8));
    QCOMPARE(r.frames().size(), 7);
    QCOMPARE(r.ui.boxes(),
             QStringList{QStringLiteral("Конфигурирование|Ошибка чтения конфигурации.|40040")});
    QCOMPARE(r.ui.imageToFormCalls, 0);
    QVERIFY(r.ui.uiEnabled);
    QVERIFY(!r.st().writing);
    QCOMPARE(r.st().linkMode, 1);
    QVERIFY(!r.port.timerTriggerArmed(r.poll()));
    QVERIFY(!r.port.timerTriggerArmed(r.link()));
    // A read frame now is no read: ignored.
    r.port.inject(Rig::readFrame(2, 1));
    QVERIFY(r.frames().isEmpty());
}

void TestUsbLink::readWithoutLinkGivesTheCommandsBack() {
    Rig r;
    // A write with no link sends nothing, says nothing and keeps the list built.
    r.ui.list = patternList(3);
    r.links.startWrite(r.ui.list);
    QCOMPARE(r.ui.list.count(), 3);
    QVERIFY(!r.st().writing);
    QVERIFY(r.ui.prompts.boxes.isEmpty());
    r.links.itemReadClick();
    QVERIFY(r.ui.uiEnabled);
    QCOMPARE(r.ui.status, QStringLiteral("Нет связи"));
    QVERIFY(r.port.sent.isEmpty());
    // Opened but not yet answered: the same.
    r.ui.prompts.portAnswers.push_back(QStringLiteral("/dev/fake"));
    r.links.usb2Click();
    r.frames();
    r.links.itemReadClick();
    QVERIFY(r.ui.uiEnabled);
    QVERIFY(r.frames().isEmpty());
}

void TestUsbLink::idleRepliesWrongTypeNakWriteFail() {
    Rig r;
    r.connect();
    r.port.inject(hex("15"));
    QCOMPARE(r.port.armedTicks(r.link()), 30);
    QVERIFY(r.frames().isEmpty());
    // More failures while the box is open (its event loop delivers them) open no box more.
    r.ui.prompts.onBox = [&](const ScriptedPrompter::Box&) {
        if (r.ui.prompts.openBoxes == 1) {
            r.port.inject(hex("25"));
            r.port.inject(hex("25"));
        }
    };
    r.port.inject(hex("25"));
    r.ui.prompts.onBox = nullptr;
    QCOMPARE(r.ui.boxes(),
             QStringList{QStringLiteral("Ошибка при записи ППЗУ|Отказ оборудования|40010")});
    // Between the read request and the first data frame a rejection is echoed.
    r.links.itemReadClick();
    r.frames();
    r.port.inject(hex("15aabbcc"));
    QCOMPARE(r.frames(), QList<QByteArray>{hex("15aabbcc")});
    r.ui.prompts.clear();
    // The wrong device type: port closed, message, main window closed.
    Rig w;
    w.connect();
    w.port.inject(hex("02"));
    QVERIFY(!w.port.isOpen());
    QCOMPARE(w.ui.boxes(),
             QStringList{QStringLiteral("Фатальная ошибка|Ошибка выбора типа устройства.|40010")});
    QCOMPARE(w.ui.closeRequests, 1);
    // Should the exit be refused, the window shows the lost link.
    QVERIFY(!w.st().connected);
    QVERIFY(!w.ui.itemWr && !w.ui.itemRead && !w.ui.wrBtn && !w.ui.gauge);
    QVERIFY(w.ui.offlineItems);
    QCOMPARE(w.ui.status, QStringLiteral("Нет связи"));
}

void TestUsbLink::portFailureOneMessageAndUsbReopens() {
    Rig r;
    r.connect();
    r.ui.list = patternList(6);
    r.links.startWrite(r.ui.list);
    r.port.inject(hex("01"));
    r.frames();
    r.port.failSends = true;
    r.port.inject(hex("01"));
    const QString failure =
        QStringLiteral("Конфигурирование|Устройство отключено от компьютера. Необходим перезапуск "
                       "приложения.|40010");
    QCOMPARE(r.ui.boxes(), QStringList{failure});
    QVERIFY(!r.port.timerTriggerArmed(r.poll()));
    QVERIFY(!r.port.timerTriggerArmed(r.link()));
    QVERIFY(r.ui.uiEnabled);
    QVERIFY(!r.ui.itemRead && !r.ui.itemWr && !r.ui.wrBtn && !r.ui.gauge);
    QCOMPARE(r.ui.gaugeValue, 0);
    QCOMPARE(r.ui.status, QStringLiteral("Нет связи"));
    QVERIFY(!r.st().connected);
    // The failure ended the write.
    QVERIFY(!r.st().writing);
    QCOMPARE(r.st().xferMode, 0);
    // A lost line: no second box.
    r.port.loseLine();
    QCOMPARE(r.ui.prompts.boxes.size(), 1);
    // "USB" opens the port afresh with new triggers and an idle link: the device's answer
    // brings the link up, and the cut write is not continued.
    r.port.failSends = false;
    const int oldPoll = r.poll();
    r.ui.prompts.portAnswers.push_back(QStringLiteral("/dev/fake"));
    r.links.usb2Click();
    QVERIFY(r.port.isOpen());
    QVERIFY(r.poll() != oldPoll);
    QCOMPARE(r.frames(), QList<QByteArray>{hex("23010101")});
    QVERIFY(!r.port.fire(oldPoll));
    r.port.inject(hex("01"));
    QVERIFY(r.frames().isEmpty());
    QVERIFY(r.st().connected && !r.st().writing);
    QVERIFY(r.ui.itemWr && r.ui.itemRead && r.ui.wrBtn);
    QCOMPARE(r.port.armedTicks(r.poll()), 2);
    QCOMPARE(r.ui.prompts.boxes.size(), 1);
}

void TestUsbLink::loadAfterPortFailureEndsTheWriteQuietly() {
    Rig r;
    r.connect();
    r.ui.list = patternList(6);
    r.links.startWrite(r.ui.list);
    r.port.inject(hex("01"));
    r.port.failSends = true;
    r.port.inject(hex("01"));
    r.ui.prompts.clear();
    // The commands are back: the user loads a file, which empties the list.
    r.ui.list.clear();
    r.port.failSends = false;
    r.frames();
    r.port.inject(hex("01"));
    QVERIFY(r.ui.prompts.boxes.isEmpty());
    QVERIFY(!r.st().writing);
    QCOMPARE(r.st().xferMode, 0);
    QVERIFY(r.st().connected);
    QVERIFY(r.frames().isEmpty());
}

void TestUsbLink::silenceEndsWriteAndRead() {
    Rig r;
    r.connect();
    r.ui.list = patternList(6);
    r.links.startWrite(r.ui.list);
    r.port.inject(hex("01"));
    r.port.inject(hex("01"));
    // The device falls silent: resends and watchdog for ten seconds, then the write ends.
    int expiries = 0;
    while (r.ui.prompts.boxes.isEmpty() && expiries < 100) {
        if (!r.port.fire(r.poll()) && !r.port.fire(r.link()))
            break;
        ++expiries;
    }
    QCOMPARE(r.ui.boxes(),
             QStringList{QStringLiteral("Ошибка при записи|Устройство перестало отвечать. Запись "
                                        "конфигурации не завершена.|40010")});
    QVERIFY(expiries >= 6 && expiries <= 8);
    QVERIFY(r.ui.uiEnabled);
    QCOMPARE(r.ui.list.count(), 6); // kept for the next try
    QVERIFY(!r.st().writing);
    QCOMPARE(r.ui.status, QStringLiteral("Нет связи"));
    QCOMPARE(r.port.armedTicks(r.poll()), 5);
    r.frames();
    QVERIFY(r.port.fire(r.poll()));
    QCOMPARE(r.frames(), QList<QByteArray>{hex("23010101")}); // searching again
    r.port.inject(hex("01"));
    QVERIFY(r.st().connected);

    r.ui.prompts.clear();
    r.links.itemReadClick();
    r.port.inject(Rig::readFrame(0, 1));
    for (int i = 0; i < 100 && r.ui.prompts.boxes.isEmpty(); ++i)
        if (!r.port.fire(r.poll()))
            r.port.fire(r.link());
    QCOMPARE(r.ui.boxes(),
             QStringList{QStringLiteral("Конфигурирование|Ошибка чтения конфигурации.|40040")});
    QCOMPARE(r.ui.imageToFormCalls, 0);
    QVERIFY(r.ui.uiEnabled);
    QVERIFY(!r.st().writing);
}

void TestUsbLink::lanClosesThePortAndStopsItsTriggers() {
    Rig r;
    r.connect();
    QVERIFY(r.port.timerTriggerArmed(r.poll()));
    r.links.lan3Click(); // the address box is cancelled
    QVERIFY(!r.port.isOpen());
    QVERIFY(!r.port.timerTriggerArmed(r.poll()));
    QVERIFY(!r.port.timerTriggerArmed(r.link()));
    QCOMPARE(r.ui.prompts.inputs.size(), 1);
}

void TestUsbLink::writeEndLeavesTheLinkQuiet() {
    // A device that does not answer the end-of-write frame. Time passes while the completion
    // box is open and after it: the last record is not sent again, and after the one
    // end-of-write frame the link sends nothing until the device does.
    Rig r;
    r.connect();
    Line line(r);
    line.unanswered = [](const QByteArray& f) { return f == hex("23000001"); };
    QList<QByteArray> inBox;
    bool armedInBox = true;
    r.ui.prompts.onBox = [&](const ScriptedPrompter::Box&) {
        armedInBox = r.port.timerTriggerArmed(r.poll()) || r.port.timerTriggerArmed(r.link());
        const auto before = line.log.size();
        line.pass(20);
        inBox = line.log.mid(before);
    };
    const WriteList l = patternList(5);
    r.ui.list = l;
    r.links.startWrite(r.ui.list);
    line.serve();
    r.ui.prompts.onBox = nullptr;
    line.pass(20);
    QCOMPARE(r.ui.boxes(), QStringList{WriteDone});
    QVERIFY(!armedInBox);
    QVERIFY(inBox.isEmpty());
    QList<QByteArray> expected{rec4(l.at(0))};
    for (const DevFrame& f : l.records())
        expected << rec4(f);
    expected << hex("23000001");
    QCOMPARE(line.log, expected);
    QVERIFY(!r.port.timerTriggerArmed(r.poll()));
    QVERIFY(!r.port.timerTriggerArmed(r.link()));
    QCOMPARE(line.device.memory(), imageOfList(l));
    // The device's next acknowledgement brings the fast poll back.
    r.port.inject(hex("01"));
    QCOMPARE(r.port.armedTicks(r.poll()), 2);
}

void TestUsbLink::rejectedReadRequestsEndTheRead() {
    // A device that rejects the read request and every echo. A rejection is echoed at most
    // once per frame sent; each rejected request costs one of the read's seven tolerated
    // frames, and the seventh ends the read with its message, the form untouched.
    Rig r;
    r.connect();
    r.links.itemReadClick();
    QList<QByteArray> sent;
    int replies = 0;
    const auto answerAll = [&] {
        for (;;) {
            const QList<QByteArray> f = r.frames();
            if (f.isEmpty() || replies > 200)
                return;
            sent += f;
            for (int i = 0; i < f.size(); ++i, ++replies)
                r.port.inject(hex("15"));
        }
    };
    answerAll();
    for (int i = 0; i < 40 && r.ui.prompts.boxes.isEmpty(); ++i) {
        if (!r.expire())
            break;
        answerAll();
    }
    const QByteArray request = hex("21000000");
    const QByteArray echo = hex("15000000");
    // The request, its echoed rejection, the request again from the poll trigger armed by the
    // link-up and its echo; then, with the link counted lost by the watchdog, no echo, and
    // the request again from each resend until the seventh rejection.
    QCOMPARE(sent, (QList<QByteArray>{request, echo, request, echo, request, request, request,
                                      request, request}));
    QCOMPARE(r.ui.boxes(), QStringList{ReadFailed});
    QCOMPARE(r.ui.imageToFormCalls, 0);
    QVERIFY(!r.st().writing);
    QCOMPARE(r.st().xferMode, 0);
    QVERIFY(r.ui.uiEnabled);
    QVERIFY(!r.port.timerTriggerArmed(r.poll()));
    QVERIFY(!r.port.timerTriggerArmed(r.link()));
    // A rejection now is no part of a read: nothing echoed, nothing counted.
    r.port.inject(hex("15"));
    QVERIFY(r.frames().isEmpty());
    QCOMPARE(r.port.armedTicks(r.link()), 30);
}

void TestUsbLink::failedReadsEndTheReadAndKeepTheForm_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("box");
    QTest::newRow("seven frames out of order") << 0 << ReadFailed;
    QTest::newRow("the line lost") << 1 << Failure;
    QTest::newRow("the device falls silent") << 2 << ReadFailed;
}

void TestUsbLink::failedReadsEndTheReadAndKeepTheForm() {
    // A read that fails after 100 frames (the gauge at 6 %) ends: gauge 0, no transfer left,
    // nothing on the form, and a data frame that comes later is neither stored nor answered.
    QFETCH(int, fault);
    QFETCH(QString, box);
    Rig r;
    r.connect();
    r.links.itemReadClick();
    r.frames();
    for (int a = 0; a < 100; ++a)
        r.port.inject(Rig::readFrame(a, 0x5A));
    QCOMPARE(r.ui.gaugeValue, 6);
    r.frames();
    switch (fault) {
    case 0:
        for (int i = 0; i < 7; ++i)
            r.port.inject(Rig::readFrame(99, 0x5A));
        break;
    case 1:
        r.port.loseLine();
        break;
    case 2:
        for (int i = 0; i < 100 && r.ui.prompts.boxes.isEmpty(); ++i)
            r.expire();
        break;
    }
    QCOMPARE(r.ui.boxes(), QStringList{box});
    QCOMPARE(r.ui.gaugeValue, 0);
    QCOMPARE(r.ui.imageToFormCalls, 0);
    QVERIFY(!r.st().writing);
    QCOMPARE(r.st().xferMode, 0);
    QVERIFY(r.ui.offlineItems);
    QCOMPARE(r.ui.itemRead, fault != 1);
    r.frames();
    const QByteArray image = r.ui.image;
    if (r.port.isOpen()) {
        r.port.inject(Rig::readFrame(100, 0x77));
        QVERIFY(r.frames().isEmpty());
    }
    QCOMPARE(r.ui.image, image);
    QCOMPARE(r.ui.prompts.boxes.size(), 1);
}

void TestUsbLink::boxesArisingUnderAnOpenBoxWaitTheirTurn_data() {
    QTest::addColumn<int>("scenario");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("lost");
    const QString list = QStringLiteral("Ошибка описания каналов|Проверьте список каналов!|40010");
    QTest::newRow("line lost under the write's end")
        << 0 << QStringList{WriteDone, Failure} << true;
    QTest::newRow("line lost under the read's end") << 1 << QStringList{ReadDone, Failure} << true;
    QTest::newRow("line lost under a box of the form") << 2 << QStringList{list, Failure} << true;
    QTest::newRow("line lost under a storage failure")
        << 3 << QStringList{StorageFailure, Failure} << true;
    QTest::newRow("failures again under the failure's box") << 4 << QStringList{Failure} << true;
    QTest::newRow("a failure answered away meanwhile") << 5 << QStringList{StorageFailure} << false;
    QTest::newRow("wrong type under a storage failure")
        << 6 << QStringList{StorageFailure, WrongType} << true;
    QTest::newRow("line lost under the read's failure")
        << 7 << QStringList{ReadFailed, Failure} << true;
    QTest::newRow("line lost under the silence box")
        << 8 << QStringList{WriteSilence, Failure} << true;
}

void TestUsbLink::boxesArisingUnderAnOpenBoxWaitTheirTurn() {
    // Port and timer events handled while a box is open bring boxes of their own: none opens
    // on top of the open one; each waits for its turn, and is dropped then when what it
    // reports no longer holds. The window is left as the last event left the link.
    QFETCH(int, scenario);
    QFETCH(QStringList, boxes);
    QFETCH(bool, lost);
    Rig r;
    r.connect();
    Line line(r);
    int closesAtFatalBox = -1;
    bool acted = false;
    // What happens while the first box is open.
    std::function<void()> inside = [&] { r.port.loseLine(); };
    if (scenario == 4)
        inside = [&] {
            r.port.inject(hex("01")); // answered once more: link-up, fast poll
            r.port.fire(r.poll());    // whose send fails again
            r.port.loseLine();
        };
    if (scenario == 5)
        inside = [&] {
            r.port.failSends = true;
            r.port.fire(r.poll()); // the fast poll's send fails: a failure box waits
            r.port.failSends = false;
            r.port.inject(hex("01")); // the device answers: the failure no longer holds
        };
    if (scenario == 6)
        inside = [&] { r.port.inject(hex("02")); };
    r.ui.prompts.onBox = [&](const ScriptedPrompter::Box& b) {
        if (b.text == QStringLiteral("Ошибка выбора типа устройства."))
            closesAtFatalBox = r.ui.closeRequests;
        if (!acted) {
            acted = true;
            inside();
        }
    };
    switch (scenario) {
    case 0:
        r.ui.list = patternList(3);
        r.links.startWrite(r.ui.list);
        line.serve();
        break;
    case 1:
        r.links.itemReadClick();
        line.serve();
        break;
    case 2:
        r.ui.queue.message(QStringLiteral("Проверьте список каналов!"),
                           QStringLiteral("Ошибка описания каналов"), 0x40010);
        break;
    case 3:
    case 5:
    case 6:
        r.port.inject(hex("25"));
        break;
    case 4:
        r.port.failSends = true;
        r.port.fire(r.poll());
        r.port.failSends = false;
        break;
    case 7:
        r.links.itemReadClick();
        r.frames();
        for (int i = 0; i < 7; ++i)
            r.port.inject(Rig::readFrame(5, 1));
        break;
    case 8:
        r.ui.list = patternList(3);
        r.links.startWrite(r.ui.list);
        for (int i = 0; i < 100 && r.ui.prompts.boxes.isEmpty(); ++i)
            r.expire();
        break;
    }
    spin();
    QCOMPARE(r.ui.boxes(), boxes);
    QCOMPARE(r.ui.prompts.deepestNesting, 1);
    QVERIFY(!r.ui.queue.boxOpen());
    QCOMPARE(r.ui.queue.waitingCount(), 0);
    QVERIFY(!r.st().writing);
    if (scenario == 6) {
        // The main window closes after its box, not while the box still waits.
        QCOMPARE(closesAtFatalBox, 0);
        QCOMPARE(r.ui.closeRequests, 1);
    }
    if (lost) {
        QVERIFY(!r.st().connected);
        QVERIFY(!r.ui.itemWr && !r.ui.itemRead && !r.ui.wrBtn && !r.ui.gauge);
        QVERIFY(r.ui.offlineItems);
        QCOMPARE(r.ui.status, QStringLiteral("Нет связи"));
    } else {
        QVERIFY(r.st().connected);
        QVERIFY(r.ui.itemWr && r.ui.wrBtn);
    }
}

void TestUsbLink::afterAnyFaultUsbLinksAndWrites_data() {
    QTest::addColumn<int>("fault");
    QTest::newRow("line lost mid-write") << 0;
    QTest::newRow("line lost mid-read") << 1;
    QTest::newRow("send refused mid-write") << 2;
    QTest::newRow("wrong type") << 3;
    QTest::newRow("every frame rejected in a read") << 4;
    QTest::newRow("silent mid-write") << 5;
    QTest::newRow("read frames out of order") << 6;
    for (int seed = 1; seed <= 16; ++seed)
        QTest::addRow("random bytes and events, seed %d", seed) << 100 + seed;
}

void TestUsbLink::afterAnyFaultUsbLinksAndWrites() {
    // Whatever the line brought, with boxes open while events come in: no box opens on top
    // of another, and once the commands are back "USB" to a healthy device links and a write
    // completes with the device holding the list.
    QFETCH(int, fault);
    Rig r;
    r.connect();
    Line line(r);
    QRandomGenerator rnd(static_cast<quint32>(fault));
    const auto randomArrival = [&] {
        static const quint8 firsts[] = {0x01, 0x02, 0x15, 0x21, 0x23, 0x25, 0x00, 0xFF};
        QByteArray b(static_cast<int>(rnd.bounded(1, 7)), '\0');
        for (char& c : b)
            c = static_cast<char>(rnd.bounded(256));
        if (rnd.bounded(4) != 0)
            b[0] = static_cast<char>(firsts[rnd.bounded(8)]);
        if (rnd.bounded(3) == 0 && b.size() >= 3)
            b[2] = static_cast<char>(rnd.bounded(8)); // addresses near the read's range
        return b;
    };
    // One event of the line or of time (and, when the commands allow, of the user).
    const auto randomEvent = [&](bool user) {
        const int e = static_cast<int>(rnd.bounded(100));
        if (e < 45) {
            if (r.port.isOpen())
                r.port.inject(randomArrival());
        } else if (e < 65) {
            line.serve(static_cast<int>(rnd.bounded(1, 40)));
        } else if (e < 85) {
            r.expire();
        } else if (e < 88) {
            r.port.failSends = !r.port.failSends;
        } else if (e < 89) {
            r.port.loseLine();
        } else if (user && e < 94 && r.ui.itemWr) {
            r.ui.list = patternList(20);
            r.links.startWrite(r.ui.list);
        } else if (user && e < 98 && r.ui.itemRead) {
            r.links.itemReadClick();
        } else if (user && r.ui.offlineItems) {
            r.ui.prompts.portAnswers.push_back(QStringLiteral("/dev/fake"));
            r.links.usb2Click();
        }
    };
    r.ui.prompts.onBox = [&](const ScriptedPrompter::Box&) {
        if (fault >= 100)
            for (int i = static_cast<int>(rnd.bounded(4)); i > 0; --i)
                randomEvent(false);
    };
    switch (fault) {
    case 0:
    case 2:
    case 5:
        r.ui.list = patternList(60);
        r.links.startWrite(r.ui.list);
        line.serve(30);
        if (fault == 0)
            r.port.loseLine();
        if (fault == 2) {
            r.port.failSends = true;
            r.port.inject(hex("01"));
            r.port.failSends = false;
        }
        break;
    case 1:
    case 6:
        r.links.itemReadClick();
        line.serve(30);
        if (fault == 1)
            r.port.loseLine();
        for (int i = 0; fault == 6 && i < 7; ++i)
            r.port.inject(Rig::readFrame(3, 1));
        break;
    case 3:
        r.port.inject(hex("02"));
        break;
    case 4:
        r.links.itemReadClick();
        for (int i = 0; i < 300 && r.ui.prompts.boxes.isEmpty(); ++i) {
            r.frames();
            r.port.inject(hex("15"));
            r.expire();
        }
        break;
    default:
        for (int i = 0; i < 400; ++i)
            randomEvent(true);
        break;
    }
    // Time passes with the device silent until the commands are back.
    for (int i = 0; i < 400 && !r.ui.offlineItems; ++i)
        if (!r.expire())
            break;
    spin();
    QVERIFY(r.ui.offlineItems);
    QCOMPARE(r.ui.prompts.deepestNesting, 1);

    r.ui.prompts.onBox = nullptr;
    r.port.failSends = false;
    r.ui.prompts.clear();
    r.port.sent.clear(); // what went to the old device
    Line healthy(r);
    r.ui.prompts.portAnswers.push_back(QStringLiteral("/dev/fake"));
    r.links.usb2Click();
    healthy.serve();
    QVERIFY(r.st().connected);
    QVERIFY(r.ui.itemWr && r.ui.itemRead && r.ui.wrBtn);
    const WriteList l = patternList(50);
    r.ui.list = l;
    r.links.startWrite(r.ui.list);
    healthy.serve();
    spin();
    QCOMPARE(r.ui.boxes(), QStringList{WriteDone});
    QCOMPARE(healthy.device.memory(), imageOfList(l));
    QCOMPARE(healthy.log.last(), hex("23000001"));
    QCOMPARE(healthy.device.writeFrames(), 51);
}

QTEST_MAIN(TestUsbLink)
#include "test_t04usblink.moc"
