/*
 * Exercises the serial link to a device from outside, with a real form running on a fake port and
 * scripted answers to its message boxes. Bytes put into the port stand for the device's replies;
 * what the link does next is read back from the bytes it sent, the state of its widgets, the timer
 * trigger it armed and the boxes it asked for. The watchdog is expired by hand, while the write
 * time-out runs on real milliseconds and needs the event loop to turn. Saving and loading are
 * checked byte by byte against temporary files, and the single-instance lock is tried without a
 * form. The closing flag in PumpWait is shared by the whole process, so it has to be cleared
 * before a form is used.
 */
#include "fakecomport.h"
#include "instancelock.h"
#include "pumpwait.h"
#include "runconfigurator.h"
#include "scriptedprompter.h"
#include "testform.h"
#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {
// Six bytes; fromHex skips the space. A frame is six bytes long throughout, which the byte counts
// and gauge values below depend on.
const QByteArray Poll = QByteArray::fromHex("230101 01B8B2");
// The write frame expected for record i of the form's default list: record 2, for example, is
// address 102 with data 0x12. The data part holds only while the form's dataBase is left alone;
// saveDuringWriteKeepsTheWrite changes it on purpose.
QByteArray rec(int i) {
    return DevFrame::make(CmdWrite, quint16(100 + i), quint8(0x10 + i)).toByteArray();
}
QByteArray ack() {
    return QByteArray(1, char(ReplyAck));
}
} // namespace

// A window on a fake port, created and shown, answered once so it is connected.
struct Rig {
    // The form is declared last so that it is destroyed first, while the port and prompter it
    // works with still exist.
    ConfProfile profile = TestForm::profile();
    FakeComPort port;
    ScriptedPrompter prompter;
    std::unique_ptr<TestForm> form;

    explicit Rig(bool connect = true, const std::function<void(ConfProfile&)>& tweak = {}) {
        // Cleared here and not only after a confirmed exit, because a failing QCOMPARE returns
        // from its test at once and skips any cleanup at the end.
        PumpWait::setClosing(false);
        // The profile has to be adjusted before the form is built from it; several settings, such
        // as whether itemWr starts enabled, take effect during creation.
        if (tweak)
            tweak(profile);
        form = std::make_unique<TestForm>(profile, port, prompter);
        form->formCreate();
        form->formShow();
        if (connect) {
            // The answer makes the link connect and send the next poll. Clearing the sent bytes
            // hides that poll, but it is still unanswered as far as the device is concerned. This
            // is why many tests inject two answers after pressing the button: one for this poll
            // and one for the button's frame.
            port.inject(ack());
            port.sent.clear();
        }
    }
    // Number of the timer trigger the link uses as its watchdog. It is asked from the link each
    // time, so the tests don't depend on a fixed number.
    int lt() const { return form->link().linkTrigger(); }
};

// Qt Test runs the private slots in the order of declaration and calls a slot ending in _data
// first, to supply the rows for the test of the same name. Tests share no fixture: each builds the
// form or locks it needs, so one can be added or moved without touching the others.
class TestFrameLink : public QObject {
    Q_OBJECT
private slots:
    void startSendsPollAndArmsWatchdog();
    void answerConnects();
    void burstActsOnLastByte_data();
    void burstActsOnLastByte();
    void watchdogDropsLinkAndPolls();
    void writeOfNRecordsPutsNPlusOneFrames();
    void gaugeReachesHundredOneRecordEarly();
    void nakRepeatsLastRecord();
    void writeIsStopAndWait_data();
    void writeIsStopAndWait();
    void nakOutsideWriteRearmsOnly();
    void unknownByteIgnored();
    void noRoomSendsNothing();
    void wrongTypeClosesAndAsksToExit();
    void writeFailShowsMessageOnly();
    void linkBoxesNeverStack_data();
    void linkBoxesNeverStack();
    void saveDuringWriteKeepsTheWrite();
    void loadDuringWriteEndsWrite();
    void writeTimeoutGivesUp();
    void lostLineRecoversOnReplug();
    void offlineQuestionAndMode();
    void offlineNoThenNoKeepsRunning();
    void itemWrBeforeLinkBuildsOnly();
    void latchedItemWr();
    void deferredFirstFrame();
    void closeQuestion();
    void confirmedExitNeverReopensPort();
    void saveWritesExactBytes();
    void failedSaveKeepsFileAndNextWriteGoesToDevice();
    void failedCheckKeepsExistingFile();
    void saveRefusedWithoutSignature();
    void loadAppliesAndRefuses();
    void loadBadFiles_data();
    void loadBadFiles();
    void instanceLock();
    void secondStartRefused_data();
    void secondStartRefused();
};

void TestFrameLink::startSendsPollAndArmsWatchdog() {
    Rig r(false);
    // Comparing the whole buffer also proves that creating and showing the form sends a single
    // poll between them, although the defaults are applied twice.
    QCOMPARE(r.port.sent, Poll);
    QCOMPARE(r.port.armedTicks(r.lt()), 2);
    QCOMPARE(r.form->defaultsRuns, 2); // once in creation, once when shown
    QVERIFY(!r.form->wrBtn()->isEnabled());
    QVERIFY(r.form->gauge()->isHidden());
}

void TestFrameLink::answerConnects() {
    Rig r(false);
    // A marker text, so that an empty status afterwards proves the answer cleared it and it was
    // not simply empty all along.
    r.form->setStatusText(QStringLiteral("x"));
    r.port.sent.clear();
    r.port.inject(ack());
    QVERIFY(r.form->link().connected());
    QCOMPARE(r.form->statusText(), QString());
    QVERIFY(r.form->wrBtn()->isEnabled());
    QVERIFY(r.form->itemWr()->isEnabled());
    QVERIFY(!r.form->gauge()->isHidden());
    QCOMPARE(r.port.sent, Poll);
    QCOMPARE(r.port.armedTicks(r.lt()), 2);
}

// Rows pair a burst with the bytes it must cause. Only the last byte decides: 01 15 ends in a NAK
// and sends nothing, while 15 01 ends in an ACK and sends one poll, not one per byte.
void TestFrameLink::burstActsOnLastByte_data() {
    QTest::addColumn<QByteArray>("burst");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("01 01 one poll") << QByteArray::fromHex("0101") << Poll;
    QTest::newRow("01 15 is a NAK") << QByteArray::fromHex("0115") << QByteArray();
    QTest::newRow("15 01 is an ACK") << QByteArray::fromHex("1501") << Poll;
    QTest::newRow("garbage then ACK") << QByteArray::fromHex("ff7f0001") << Poll;
    QTest::newRow("garbage only") << QByteArray::fromHex("ff7f00") << QByteArray();
}

void TestFrameLink::burstActsOnLastByte() {
    QFETCH(QByteArray, burst);
    QFETCH(QByteArray, sent);
    Rig r(false);
    r.port.sent.clear();
    r.port.inject(burst);
    QCOMPARE(r.port.sent, sent);
    // The bytes that were passed over must be consumed too. Any left in the input would be taken
    // for the answer to a later frame.
    QCOMPARE(r.port.charReady(), 0);
}

void TestFrameLink::watchdogDropsLinkAndPolls() {
    Rig r;
    // Expires the watchdog by hand, as if the device had been silent for the armed two ticks. The
    // link drops to the unconnected state but keeps polling and re-arms, so a device that comes
    // back is found without user action.
    QVERIFY(r.port.fire(r.lt()));
    QVERIFY(!r.form->link().connected());
    QCOMPARE(r.form->statusText(), QStringLiteral("Нет связи"));
    QVERIFY(!r.form->wrBtn()->isEnabled());
    QVERIFY(!r.form->itemWr()->isEnabled());
    QVERIFY(r.form->gauge()->isHidden());
    QCOMPARE(r.port.sent, Poll);
    QCOMPARE(r.port.armedTicks(r.lt()), 2);
}

void TestFrameLink::writeOfNRecordsPutsNPlusOneFrames() {
    Rig r;
    r.form->records = 5;
    r.form->wrBtnClick();
    // The button sends record 0 itself, pausing 2 ticks after each byte, and stops the watchdog.
    QCOMPARE(r.port.sent, rec(0));
    // Six bytes at 2 ticks each make 12.
    QCOMPARE(r.port.delayedTicks, 12);
    QVERIFY(!r.port.timerTriggerArmed(r.lt()));
    QVERIFY(r.form->link().writing());
    // The index names the record due next, and the button's own send doesn't advance it. Record 0
    // is therefore still due and goes out a second time on the next answer.
    QCOMPARE(r.form->link().recIndex(), 0);
    // The answers to the poll still on its way and to the button's frame, read as one
    // arrival, send record 0 again; then each answer sends the next.
    r.port.inject(ack() + ack());
    QCOMPARE(r.port.sent, rec(0) + rec(0));
    for (int i : {1, 2, 3, 4}) {
        r.port.sent.clear();
        r.port.inject(ack());
        QCOMPARE(r.port.sent, rec(i));
        // The watchdog stays off for the whole transfer; if it expired there it would drop the
        // link and put a poll between the records. Silence during a write is covered by the
        // separate write time-out.
        QVERIFY(!r.port.timerTriggerArmed(r.lt()));
    }
    // Five records in six frames, since record 0 went twice: 6 x 6 = 36 bytes.
    QCOMPARE(r.form->link().sentBytes(), 36);
    // The answer that finds no record left ends the write: no poll, the watchdog re-armed.
    r.port.sent.clear();
    r.port.inject(ack());
    QVERIFY(!r.form->link().writing());
    QVERIFY(r.form->writeList().isEmpty());
    QCOMPARE(r.port.sent, QByteArray());
    // The menu item stays off between the end of the write and the next answer, while the button
    // is back at once.
    QVERIFY(!r.form->itemWr()->isEnabled());
    QVERIFY(r.form->wrBtn()->isEnabled());
    QVERIFY(r.form->gauge()->isHidden());
    QCOMPARE(r.form->gauge()->value(), 0);
    QCOMPARE(r.port.armedTicks(r.lt()), 2);
    // The next answer is an answer to nothing in a write: the poll resumes.
    r.port.inject(ack());
    QCOMPARE(r.port.sent, Poll);
    QVERIFY(r.form->itemWr()->isEnabled());
}

void TestFrameLink::gaugeReachesHundredOneRecordEarly() {
    Rig r;
    r.form->records = 3;
    r.form->wrBtnClick();
    // The total is 3 records x 6 bytes = 18 and leaves out the repeat of record 0. The sent count
    // includes it, so it runs one frame ahead and would reach 24 of 18 on the last record if the
    // percentage were not capped.
    QCOMPARE(r.form->gauge()->value(), 33); // 6 of 18 bytes
    r.port.inject(ack() + ack());           // record 0 again: 12 of 18
    QCOMPARE(r.form->gauge()->value(), 67);
    r.port.inject(ack()); // record 1: 18 of 18
    QCOMPARE(r.form->gauge()->value(), 100);
    r.port.inject(ack()); // record 2: beyond, limited to 100
    QCOMPARE(r.form->gauge()->value(), 100);
    QCOMPARE(FrameLink::gaugePercent(1, 200), 0); // 0.5 rounds to even
    QCOMPARE(FrameLink::gaugePercent(3, 200), 2); // 1.5 rounds to even
    // An empty list gives a total of 0; the result is then 0 and no division takes place.
    QCOMPARE(FrameLink::gaugePercent(5, 0), 0);
}

void TestFrameLink::nakRepeatsLastRecord() {
    Rig r;
    // Eight records leave the write well short of its end when record 5 is rejected and record 6
    // follows.
    r.form->records = 8;
    r.form->wrBtnClick();
    r.port.sent.clear();
    // The poll's ACK and the NAK of the button's frame arrive together, and the last byte decides.
    // The repeat leaves the index at 0, so the first ACK in the loop below still sends record 0.
    r.port.inject(QByteArray::fromHex("0115"));
    QCOMPARE(r.port.sent, rec(0)); // right after the button: record 0 again
    QCOMPARE(r.form->link().recIndex(), 0);
    for (int i = 0; i <= 5; ++i)
        r.port.inject(ack()); // sends 0, 1, 2, 3, 4, 5
    r.port.sent.clear();
    // A repeat must not count as progress, or each NAK would push the gauge forward.
    const int sentBefore = r.form->link().sentBytes();
    r.port.inject(QByteArray(1, char(ReplyNak)));
    QCOMPARE(r.port.sent, rec(5));
    QCOMPARE(r.form->link().sentBytes(), sentBefore);
    r.port.sent.clear();
    r.port.inject(ack());
    QCOMPARE(r.port.sent, rec(6));
}

namespace {
// A device behind the fake port: answers the frames it was sent one at a time, in the order
// they came, rejects the n-th write frame (1-based) once and stores the others.
struct AnsweringDevice {
    AnsweringDevice(FakeComPort& p, int nak) : port(p), nakFrame(nak) {}
    FakeComPort& port;
    int nakFrame = 0;
    QList<QByteArray> unanswered;
    QList<QByteArray> received; // write frames in order of arrival
    QList<QByteArray> stored;   // write frames accepted

    // Polls and write frames both wait for a reply, so both are queued, but only write frames are
    // kept for comparing at the end.
    void take() {
        for (const QByteArray& f : port.takeFrames()) {
            unanswered << f;
            if (quint8(f[0]) == CmdWrite)
                received << f;
        }
    }
    // Collects new frames first, so that one sent since the last call is not missed. Returns an
    // empty array when nothing is waiting, since a device doesn't speak unasked.
    QByteArray answer() {
        take();
        if (unanswered.isEmpty())
            return {};
        const QByteArray f = unanswered.takeFirst();
        if (quint8(f[0]) == CmdWrite) {
            // Counts answers, not distinct records, so the repeat of a rejected frame has the next
            // number and is accepted. With nakFrame 2, the second write frame gets a NAK and its
            // repeat is number 3 and is stored. A rejected frame shows up in received but not in
            // stored.
            if (++writesAnswered == nakFrame)
                return QByteArray(1, char(ReplyNak));
            stored << f;
        }
        return ack();
    }
    int writesAnswered = 0;
};
} // namespace

// The answer to the last poll has been read when the button is pressed, and the answer to the
// button's own frame comes after the button as a separate event (or both in one event). From
// then on the link has at most one frame on the line, and a rejected frame goes again.
void TestFrameLink::writeIsStopAndWait_data() {
    QTest::addColumn<int>("nakFrame");
    QTest::addColumn<bool>("oneEvent");
    // Six records make seven write frames, so these reject the button's frame, its repeat, one in
    // the middle and the last one.
    for (const int n : {1, 2, 4, 7}) {
        QTest::addRow("separate events, NAK of write frame %d", n) << n << false;
        QTest::addRow("one event, NAK of write frame %d", n) << n << true;
    }
}

void TestFrameLink::writeIsStopAndWait() {
    QFETCH(int, nakFrame);
    QFETCH(bool, oneEvent);
    Rig r;
    r.form->records = 6;
    AnsweringDevice dev(r.port, nakFrame);
    // The rig has cleared the sent bytes, so take() can't find this poll; it is queued by hand to
    // keep the device's view of the line complete.
    dev.unanswered << Poll; // sent when the link came up
    // receive() only places the bytes in the port's input. The link learns of them at deliver(),
    // so the poll's answer is already waiting when the button is pressed.
    r.port.receive(dev.answer());
    r.form->wrBtn()->click();
    dev.take();
    QCOMPARE(dev.unanswered, QList<QByteArray>{rec(0)});
    if (oneEvent) {
        // Both answers now sit in the input and reach the link in a single delivery, where the
        // later one, for the button's frame, decides.
        r.port.receive(dev.answer());
        r.port.deliver();
    } else {
        r.port.deliver();
        dev.take();
        QCOMPARE(dev.unanswered.size(), 1); // the poll's answer sends nothing
        r.port.inject(dev.answer());
    }
    // The limit ends the loop if the link never finishes; a good run needs far fewer than 20
    // answers, as there are at most eight write frames.
    for (int guard = 0; r.form->link().writing() && guard < 20; ++guard) {
        dev.take();
        // Exactly one frame must be waiting on each round: none would mean the transfer has
        // stalled, two that the link did not wait for the reply.
        QCOMPARE(dev.unanswered.size(), 1);
        r.port.inject(dev.answer());
    }
    QVERIFY(!r.form->link().writing());
    dev.take();
    // The last answer ends the write without a poll, so the line is quiet.
    QVERIFY(dev.unanswered.isEmpty());
    // Record 0 twice, then 1 to 5; the rejected frame once more right after itself.
    const QList<QByteArray> written{rec(0), rec(0), rec(1), rec(2), rec(3), rec(4), rec(5)};
    QList<QByteArray> onLine = written;
    // The repeat goes in directly behind the rejected frame. With nakFrame 4, written[3] is
    // rec(2), and inserting it at index 4 gives records 0, 0, 1, 2, 2, 3, 4, 5.
    onLine.insert(nakFrame, written[nakFrame - 1]);
    QCOMPARE(dev.received, onLine);
    QCOMPARE(dev.stored, written);
}

void TestFrameLink::nakOutsideWriteRearmsOnly() {
    Rig r;
    // Switched off first, so that an armed trigger afterwards can only come from the NAK.
    r.port.setTimerTrigger(r.lt(), 0, false);
    r.port.inject(QByteArray(1, char(ReplyNak)));
    QCOMPARE(r.port.sent, QByteArray());
    QCOMPARE(r.port.armedTicks(r.lt()), 2);
    QVERIFY(r.port.fire(r.lt()));
    QCOMPARE(r.port.sent, Poll);
}

void TestFrameLink::unknownByteIgnored() {
    Rig r;
    r.port.setTimerTrigger(r.lt(), 0, false);
    r.port.inject(QByteArray::fromHex("77"));
    QCOMPARE(r.port.sent, QByteArray());
    // Disarmed beforehand and still disarmed: unlike a NAK, an unknown byte doesn't count as a
    // sign of life, so line noise can't keep a dead link looking alive.
    QVERIFY(!r.port.timerTriggerArmed(r.lt()));
    // A watchdog armed earlier still expires.
    r.port.setTimerTrigger(r.lt(), 2, true);
    r.port.inject(QByteArray::fromHex("99"));
    QVERIFY(r.port.fire(r.lt()));
    QVERIFY(!r.form->link().connected());
}

void TestFrameLink::noRoomSendsNothing() {
    Rig r;
    r.form->records = 3;
    // One byte short of a frame. The link must send the whole frame or nothing; a part of one
    // would leave the device out of step.
    r.port.outFreeValue = 5;
    r.form->wrBtnClick();
    QCOMPARE(r.port.sent, QByteArray());
    r.port.inject(ack());
    QCOMPARE(r.port.sent, QByteArray());
    QCOMPARE(r.form->link().recIndex(), 0); // the record stays due
    // Exactly one frame fits, which is enough. Record 0 goes out on this answer and only now does
    // the index move to 1.
    r.port.outFreeValue = 6;
    r.port.inject(ack());
    QCOMPARE(r.port.sent, rec(0));
    QCOMPARE(r.form->link().recIndex(), 1);
}

void TestFrameLink::wrongTypeClosesAndAsksToExit() {
    Rig r;
    r.port.inject(QByteArray(1, char(ReplyWrongType)));
    QVERIFY(!r.port.isOpen());
    // The error comes first and the exit question second. No answer was scripted, so the
    // prompter's default, No, declines the exit.
    QCOMPARE(r.prompter.boxes.size(), 2);
    QCOMPARE(r.prompter.boxes[0].text, QStringLiteral("Ошибка выбора типа ППК!"));
    QCOMPARE(r.prompter.boxes[0].caption, QStringLiteral("Фатальная ошибка"));
    QCOMPARE(r.prompter.boxes[0].flags, 0x40010u);
    QCOMPARE(r.prompter.boxes[1].text,
             QStringLiteral("Вы действительно хотите завершить программу?"));
    QVERIFY(r.form->link().connected()); // kept, as the device left it
    // Declined: the port stays closed, the watchdog does not reopen it.
    if (r.port.timerTriggerArmed(r.lt()))
        r.port.fire(r.lt());
    QCOMPARE(r.port.reopenCalls, 0);
}

void TestFrameLink::writeFailShowsMessageOnly() {
    Rig r;
    // Disarmed so the check at the end can show that a storage failure, unlike a NAK, doesn't
    // re-arm the watchdog.
    r.port.setTimerTrigger(r.lt(), 0, false);
    r.port.inject(QByteArray(1, char(ReplyWriteFail)));
    QCOMPARE(r.prompter.boxes.size(), 1);
    QCOMPARE(r.prompter.boxes[0].text, QStringLiteral("Отказ оборудования"));
    QCOMPARE(r.prompter.boxes[0].caption, QStringLiteral("Ошибка при записи ППЗУ"));
    QCOMPARE(r.prompter.boxes[0].flags, 0x40000u);
    QCOMPARE(r.port.sent, QByteArray());
    QVERIFY(!r.port.timerTriggerArmed(r.lt()));
}

// A box of the link is open while time passes and events come in (a modal box runs them).
// The write time-out waits for the storage-failure box; a write that ends meanwhile says so
// after it closes, never on top of it.
void TestFrameLink::linkBoxesNeverStack_data() {
    QTest::addColumn<QString>("duringBox");
    QTest::newRow("time passes") << QStringLiteral("wait");
    QTest::newRow("another failure") << QStringLiteral("fail");
    QTest::newRow("line lost") << QStringLiteral("lose");
}

void TestFrameLink::linkBoxesNeverStack() {
    QFETCH(QString, duringBox);
    Rig r;
    r.form->link().setWriteTimeoutMs(40);
    r.form->records = 4;
    r.form->wrBtnClick();
    r.port.inject(ack() + ack());
    r.port.sent.clear();
    // Stays at -1 until the first box opens, then holds the number of boxes seen while that one
    // was still up.
    int boxesSeenInside = -1;
    r.prompter.onBox = [&](const ScriptedPrompter::Box&) {
        // Lets only the first box play the scenario. Without this, a box opened from within it, or
        // the closing one later, would inject the event again and wait again.
        if (boxesSeenInside >= 0 || r.prompter.boxes.size() > 1)
            return;
        boxesSeenInside = 0;
        if (duringBox == QStringLiteral("fail"))
            r.port.inject(QByteArray(1, char(ReplyWriteFail)));
        else if (duringBox == QStringLiteral("lose"))
            r.port.loseLine();
        QTest::qWait(150); // far beyond the write time-out
        boxesSeenInside = int(r.prompter.boxes.size());
    };
    r.port.inject(QByteArray(1, char(ReplyWriteFail)));
    // A value of 1 means no other box opened during the 150 ms, although the 40 ms time-out ran
    // out or the extra event came in.
    QCOMPARE(boxesSeenInside, 1);
    QCOMPARE(r.port.sent, QByteArray()); // the failure sends nothing
    // After the box the write ends by its time-out (or has ended with the line): one more box.
    QTRY_COMPARE_WITH_TIMEOUT(r.prompter.boxes.size(), 2, 2000);
    // Gives a surplus third box time to appear before the count is checked again.
    QTest::qWait(100);
    QCOMPARE(r.prompter.boxes.size(), 2);
    QCOMPARE(r.prompter.boxes[1].text,
             QStringLiteral("Устройство перестало отвечать. Запись конфигурации не завершена."));
    QVERIFY(!r.form->link().writing());
}

void TestFrameLink::saveDuringWriteKeepsTheWrite() {
    Rig r;
    r.form->records = 3;
    r.form->wrBtnClick();
    r.port.inject(ack() + ack()); // record 0 again, record 1 due next
    const int sentBytes = r.form->link().sentBytes();
    const int gauge = r.form->gauge()->value();
    // Gives a list built from now on other data than the running one: record 1 carries 0x41 in the
    // file but must still reach the device as 0x11. This tells apart the two sets of records.
    r.form->dataBase = 0x40;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("T_2.vsg"));
    r.prompter.saveAnswers.push_back(path);
    r.port.sent.clear();
    r.form->itemSaveClick();
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QByteArray expected = QByteArray::fromHex("D2C0C2D0C834");
    for (int i = 0; i < 3; ++i)
        expected += DevFrame::make(CmdWrite, quint16(100 + i), quint8(0x40 + i)).toByteArray();
    // The file holds the six signature bytes and then the raw frames, with nothing between or
    // after them: 6 + 3 x 6 = 24 bytes.
    QCOMPARE(f.readAll(), expected);
    // The running write goes on with the records it started with.
    QCOMPARE(r.port.sent, QByteArray());
    QVERIFY(r.form->link().writing());
    QCOMPARE(r.form->link().sentBytes(), sentBytes);
    QCOMPARE(r.form->gauge()->value(), gauge);
    // Record 1 was due before the save and must be the next one sent; a save that rebuilt the
    // link's own list or reset its index would show up here.
    r.port.inject(ack());
    QCOMPARE(r.port.sent, rec(1));
    r.port.sent.clear();
    r.port.inject(ack());
    QCOMPARE(r.port.sent, rec(2));
    r.port.inject(ack());
    QVERIFY(!r.form->link().writing());
    // The form's flag that the list is meant for a file has to be down again after the save, or it
    // would affect the next write.
    QVERIFY(!r.form->saveToFile());
}

void TestFrameLink::loadDuringWriteEndsWrite() {
    Rig r;
    r.form->records = 5;
    r.form->wrBtnClick();
    r.port.inject(ack() + ack()); // record 0 again is on the line
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.vsg"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // One record behind the signature. Bytes 64 00 are address 100, low byte first, and 3C is the
    // data, which the edit field shows once the file is applied.
    f.write(toCp1251(QStringLiteral("ТАВРИ4")) + QByteArray::fromHex("3B64003CAAAA"));
    f.close();
    QString shownWhileBoxOpen;
    // Takes a copy of the edit field while the box is up. It still reads 10, the form's own value,
    // which proves the box came before the file was applied.
    r.prompter.onBox = [&](const ScriptedPrompter::Box&) {
        shownWhileBoxOpen = r.form->edit->text();
    };
    r.port.sent.clear();
    r.form->loadFile(path);
    // The write ends, and says so, before the file is read.
    QVERIFY(!r.form->link().writing());
    QCOMPARE(r.prompter.boxes.size(), 1);
    QCOMPARE(r.prompter.boxes[0].text,
             QStringLiteral("Устройство перестало отвечать. Запись конфигурации не завершена."));
    QCOMPARE(r.prompter.boxes[0].caption, QStringLiteral("Ошибка при записи"));
    QCOMPARE(r.prompter.boxes[0].flags, 0x40010u);
    QCOMPARE(shownWhileBoxOpen, QStringLiteral("10"));
    QCOMPARE(r.form->edit->text(), QStringLiteral("3C"));
    // Loading empties the list, in contrast to a write that times out, which keeps its records.
    QVERIFY(r.form->writeList().isEmpty());
    QVERIFY(r.form->gauge()->isHidden());
    // The answer to the frame still on the line finds no write and resumes the poll.
    QCOMPARE(r.port.sent, QByteArray());
    r.port.inject(ack());
    QCOMPARE(r.port.sent, Poll);
}

void TestFrameLink::writeTimeoutGivesUp() {
    Rig r;
    r.form->link().setWriteTimeoutMs(30);
    r.form->records = 4;
    r.form->wrBtnClick();
    r.port.inject(ack());
    r.port.sent.clear();
    // Nothing more is injected, so the write can end only through its own time-out; the macro
    // keeps the event loop turning until it does.
    QTRY_VERIFY_WITH_TIMEOUT(!r.form->link().writing(), 2000);
    QCOMPARE(r.prompter.boxes.size(), 1);
    QCOMPARE(r.prompter.boxes[0].text,
             QStringLiteral("Устройство перестало отвечать. Запись конфигурации не завершена."));
    QCOMPARE(r.prompter.boxes[0].flags, 0x40010u);
    QCOMPARE(r.form->writeList().count(), 4); // kept for another try
    // Giving up puts the link back to searching: it polls, shows the lost status and has its
    // watchdog armed, just as after an expired watchdog.
    QCOMPARE(r.port.sent, Poll);
    QCOMPARE(r.form->statusText(), QStringLiteral("Нет связи"));
    QCOMPARE(r.port.armedTicks(r.lt()), 2);
}

void TestFrameLink::lostLineRecoversOnReplug() {
    Rig r;
    r.form->records = 4;
    r.form->wrBtnClick();
    r.form->link().setWriteTimeoutMs(30);
    // Makes the coming reopen attempt fail, as with an adapter that is still unplugged.
    r.port.openResult = false;
    r.port.loseLine();
    QVERIFY(!r.form->link().writing());
    QVERIFY(!r.form->wrBtn()->isEnabled());
    QCOMPARE(r.form->statusText(), QStringLiteral("Нет связи"));
    // The write was cut short: said once, and the write time-out adds nothing later.
    QTest::qWait(100);
    QCOMPARE(r.prompter.boxes.size(), 1);
    QCOMPARE(r.prompter.boxes[0].text,
             QStringLiteral("Устройство перестало отвечать. Запись конфигурации не завершена."));
    QCOMPARE(r.prompter.boxes[0].caption, QStringLiteral("Ошибка при записи"));
    QCOMPARE(r.prompter.boxes[0].flags, 0x40010u);
    r.port.sent.clear();
    // A failed reopen sends nothing but must leave the watchdog armed; the second fire() below
    // relies on that. The link would otherwise try once and never recover.
    QVERIFY(r.port.fire(r.lt()));
    QCOMPARE(r.port.reopenCalls, 1);
    QCOMPARE(r.port.sent, QByteArray());
    r.port.openResult = true;
    QVERIFY(r.port.fire(r.lt()));
    QCOMPARE(r.port.reopenCalls, 2);
    QCOMPARE(r.port.sent, Poll);
    // A reopened port is not yet a connection; only an answer from the device makes it one.
    r.port.inject(ack());
    QVERIFY(r.form->link().connected());
}

void TestFrameLink::offlineQuestionAndMode() {
    PumpWait::setClosing(false);
    ConfProfile p = TestForm::profile();
    FakeComPort port;
    // Set before formCreate, because the port is opened, and the question asked, during creation.
    port.openResult = false;
    ScriptedPrompter pr;
    pr.answer(MsgResult::Yes);
    TestForm form(p, port, pr);
    QVERIFY(form.formCreate());
    QVERIFY(form.formShow());
    QCOMPARE(pr.boxes.size(), 1);
    QCOMPARE(pr.boxes[0].text,
             QStringLiteral("Нет доступного Com-порта. Работа в автономном режиме. Продолжить?"));
    QCOMPARE(pr.boxes[0].caption, QStringLiteral("Оборудование"));
    QCOMPARE(pr.boxes[0].flags, 0x40034u);
    QVERIFY(form.link().offline());
    QCOMPARE(form.statusText(), QStringLiteral("Автономный"));
    QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(port.sent, QByteArray());
    // The port works now, which shows that the offline mode itself keeps replies from being acted
    // on, and not just a closed port.
    port.openResult = true;
    port.open();
    port.inject(ack()); // offline: no reply is acted on
    QCOMPARE(port.sent, QByteArray());
    form.itemWrClick(); // builds, sends nothing
    QCOMPARE(form.writeList().count(), 5);
    QVERIFY(!form.wrBtn()->isEnabled());
}

void TestFrameLink::offlineNoThenNoKeepsRunning() {
    PumpWait::setClosing(false);
    ConfProfile p = TestForm::profile();
    // Both settings differ from those the previous test relies on, so the status text and the
    // window flag are seen to follow the profile.
    p.offlineStatus = QStringLiteral("Автономный режим");
    p.offlineTopMost = false;
    FakeComPort port;
    port.openResult = false;
    ScriptedPrompter pr;
    // Scripted answers are used up in the order they are given: the first goes to the offline
    // question, the second to the exit question that a No leads to.
    pr.answer(MsgResult::No); // do not go on
    pr.answer(MsgResult::No); // but do not close either
    TestForm form(p, port, pr);
    QVERIFY(form.formCreate());
    QCOMPARE(pr.boxes.size(), 2);
    QCOMPARE(pr.boxes[1].caption, QStringLiteral("Завершение работы"));
    QCOMPARE(pr.boxes[1].flags, 0x40124u);
    QCOMPARE(form.statusText(), QStringLiteral("Автономный режим"));
    QVERIFY(!(form.windowFlags() & Qt::WindowStaysOnTopHint));
    // Yes to both: creation reports that the program ends.
    FakeComPort port2;
    port2.openResult = false;
    ScriptedPrompter pr2;
    pr2.answer(MsgResult::No);
    pr2.answer(MsgResult::Yes);
    TestForm form2(p, port2, pr2);
    QVERIFY(!form2.formCreate());
    QVERIFY(form2.closeConfirmed());
    // The confirmed exit must not leave the process-wide flag set for the tests that come after.
    PumpWait::setClosing(false);
}

void TestFrameLink::itemWrBeforeLinkBuildsOnly() {
    Rig r(false);
    r.port.sent.clear();
    r.form->itemWrClick();
    QCOMPARE(r.form->writeList().count(), 5);
    QCOMPARE(r.port.sent, QByteArray());
    QVERIFY(!r.form->link().writing());
    // A build that fails its check leaves the list empty and sends nothing.
    r.form->failCheck = true;
    r.form->itemWrClick();
    QVERIFY(r.form->writeList().isEmpty());
}

void TestFrameLink::latchedItemWr() {
    // With latching, the first answer enables the menu item for good. It survives the expired
    // watchdog and the end of a write, both of which switch it off under the default profile,
    // while the button still follows the link.
    Rig r(false, [](ConfProfile& p) {
        p.itemWrLatches = true;
        p.itemWrEnabledAtStart = false;
    });
    QVERIFY(!r.form->itemWr()->isEnabled());
    r.port.inject(ack());
    QVERIFY(r.form->itemWr()->isEnabled());
    r.port.fire(r.lt());
    QVERIFY(r.form->itemWr()->isEnabled());
    QVERIFY(!r.form->wrBtn()->isEnabled());
    r.port.inject(ack());
    r.form->records = 1;
    r.form->wrBtnClick();
    // For one record: the button has sent record 0, this pair sends it again, and the next answer
    // finds nothing left and ends the write.
    r.port.inject(ack() + ack());
    r.port.inject(ack());
    QVERIFY(!r.form->link().writing());
    QVERIFY(r.form->itemWr()->isEnabled());
}

void TestFrameLink::deferredFirstFrame() {
    // The button only prepares the list here, and the answer to the running poll sends the first
    // frame. Record 0 is therefore not doubled: two records take two frames, and the third answer
    // ends the write.
    Rig r(false, [](ConfProfile& p) {
        p.buttonSendsFirstFrame = false;
        p.watchdogTicks = 5;
    });
    QCOMPARE(r.port.armedTicks(r.lt()), 2); // the first poll keeps 2 ticks
    r.port.inject(ack());
    QCOMPARE(r.port.armedTicks(r.lt()), 5);
    r.port.sent.clear();
    r.form->records = 2;
    r.form->wrBtnClick();
    QCOMPARE(r.port.sent, QByteArray());
    QCOMPARE(r.port.delayedTicks, 0);
    r.port.inject(ack()); // the poll answer starts the transfer
    QCOMPARE(r.port.sent, rec(0));
    r.port.sent.clear();
    r.port.inject(ack());
    QCOMPARE(r.port.sent, rec(1));
    r.port.inject(ack());
    QVERIFY(!r.form->link().writing());
    QCOMPARE(r.port.armedTicks(r.lt()), 5);
    // After an expired watchdog the profile's 5 ticks apply again; just the poll at startup uses
    // 2.
    r.port.fire(r.lt());
    QCOMPARE(r.port.armedTicks(r.lt()), 5);
}

void TestFrameLink::closeQuestion() {
    Rig r;
    r.form->records = 3;
    r.form->wrBtnClick();
    // close() returns false when the user declines. The question alone must not disturb anything:
    // the write goes on and the port stays open.
    QVERIFY(!r.form->close()); // default answer: No
    QCOMPARE(r.prompter.boxes.last().text,
             QStringLiteral("Вы действительно хотите завершить программу?"));
    QCOMPARE(r.prompter.boxes.last().flags, 0x40124u);
    QVERIFY(r.form->link().writing());
    QVERIFY(r.port.isOpen());
    r.prompter.answer(MsgResult::Yes);
    QVERIFY(r.form->close());
    QVERIFY(!r.port.isOpen());
    QVERIFY(r.form->writeList().isEmpty());
    PumpWait::setClosing(false);
}

void TestFrameLink::confirmedExitNeverReopensPort() {
    Rig r; // connected and polling: the watchdog is armed
    // Makes sure the case is a real one: with no armed watchdog at the moment of closing, there
    // would be nothing that could reopen the port.
    QVERIFY(r.port.timerTriggerArmed(r.lt()));
    r.prompter.answer(MsgResult::Yes);
    QVERIFY(r.form->close());
    QVERIFY(!r.port.isOpen());
    // The watchdog may still expire before the event loop ends: the port stays closed.
    r.port.sent.clear();
    if (r.port.timerTriggerArmed(r.lt()))
        r.port.fire(r.lt());
    QCOMPARE(r.port.reopenCalls, 0);
    QVERIFY(!r.port.isOpen());
    QCOMPARE(r.port.sent, QByteArray());
    PumpWait::setClosing(false);
}

void TestFrameLink::saveWritesExactBytes() {
    Rig r;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("T_1.vsg"));
    r.form->records = 2;
    r.prompter.saveAnswers.push_back(path);
    r.form->itemSaveClick();
    QCOMPARE(r.prompter.saveDialogs.size(), 1);
    // The name offered in the dialog is only a prefix for the user to complete; the path actually
    // written is the one the dialog returns.
    QCOMPARE(r.prompter.saveDialogs[0].fileName, QStringLiteral("T_"));
    QCOMPARE(r.prompter.saveDialogs[0].defaultExt, QStringLiteral("*.vsg"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray::fromHex("D2C0C2D0C834") + rec(0) + rec(1));
    // Nothing went to the device; the link polls as before.
    QCOMPARE(r.port.sent, QByteArray());
    QVERIFY(!r.form->link().writing());
    QVERIFY(!r.form->saveToFile());
    QCOMPARE(r.form->writeList().count(), 2); // kept until the next emptying
}

void TestFrameLink::failedSaveKeepsFileAndNextWriteGoesToDevice() {
    Rig r;
    QTemporaryDir dir;
    // The parent directories don't exist, so opening the file for writing fails.
    r.prompter.saveAnswers.push_back(dir.filePath(QStringLiteral("no/such/dir/x.vsg")));
    r.form->itemSaveClick();
    QCOMPARE(r.prompter.boxes.size(), 1);
    QVERIFY(r.prompter.boxes[0].text.startsWith(QStringLiteral("Ошибка ввода-вывода: ")));
    QCOMPARE(r.prompter.boxes[0].caption, QStringLiteral("Сохранение конфигурации"));
    // The flag has to be cleared on the failure path as well. The write that follows then shows up
    // on the port.
    QVERIFY(!r.form->saveToFile());
    r.form->wrBtnClick();
    QCOMPARE(r.port.sent, rec(0));
    QVERIFY(r.form->link().writing());
}

void TestFrameLink::failedCheckKeepsExistingFile() {
    Rig r;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.vsg"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("old contents");
    f.close();
    r.form->failCheck = true;
    r.prompter.saveAnswers.push_back(path);
    r.form->itemSaveClick();
    // The old contents must survive, so the check has to come before the file is opened for
    // writing, which would truncate it.
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old contents"));
    QVERIFY(!r.form->saveToFile());
}

void TestFrameLink::saveRefusedWithoutSignature() {
    // What the profile holds when the code page 1251 converter is missing.
    Rig r(true, [](ConfProfile& p) { p.signature.bytes.clear(); });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("T_1.vsg"));
    // An answer is ready, yet no dialog may appear: the refusal comes before the user is asked for
    // a path, and this entry stays unused.
    r.prompter.saveAnswers.push_back(path);
    r.form->itemSaveClick();
    QCOMPARE(r.prompter.boxes.size(), 1);
    QCOMPARE(r.prompter.boxes[0].text,
             QStringLiteral("Сохранение невозможно: в системе нет кодовой страницы 1251, "
                            "которой записана подпись файла конфигурации."));
    QCOMPARE(r.prompter.boxes[0].caption, QStringLiteral("Сохранение конфигурации"));
    QCOMPARE(r.prompter.boxes[0].flags, 0x40010u);
    QVERIFY(r.prompter.saveDialogs.isEmpty());
    QVERIFY(!QFile::exists(path));
    QVERIFY(!r.form->saveToFile());
}

void TestFrameLink::loadAppliesAndRefuses() {
    Rig r;
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("g.vsg"));
    QFile f(good);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Bytes 2 and 3 of the signature are not compared; CRC and command are not looked at.
    f.write(QByteArray::fromHex("D2C0FFFFC834") + QByteArray::fromHex("00640003AAAA") + rec(1));
    f.close();
    r.prompter.openAnswers.push_back(good);
    r.form->itemLoadClick();
    QCOMPARE(r.prompter.openDialogs[0].filter, QStringLiteral("Файлы|*.vsg|Все файлы|*.*"));
    QCOMPARE(r.form->edit->text(), QStringLiteral("03"));
    QCOMPARE(r.form->decoded, 2);
    QVERIFY(r.form->writeList().isEmpty());
    QVERIFY(r.prompter.boxes.isEmpty());

    const QString foreign = dir.filePath(QStringLiteral("f.vsg"));
    QFile g(foreign);
    QVERIFY(g.open(QIODevice::WriteOnly));
    // Only the last signature byte differs, 38 in place of 34, and that is enough for a refusal.
    // Record 0 carries 0x10, so the edit field would change from 03 to 10 if it were applied.
    g.write(QByteArray::fromHex("D2C0C2D0C838") + rec(0));
    g.close();
    r.form->loadFile(foreign);
    QCOMPARE(r.prompter.boxes.size(), 1);
    QCOMPARE(r.prompter.boxes[0].text, QStringLiteral("Нарушен формат файла конфигурации!"));
    QCOMPARE(r.prompter.boxes[0].caption, QStringLiteral("Загрузка конфигурации"));
    QCOMPARE(r.prompter.boxes[0].flags, 0x40010u);
    QCOMPARE(r.form->edit->text(), QStringLiteral("03"));
}

// The short row is one byte less than the signature, and the odd one has half a record behind a
// good signature. The device never reaches an end of file, so a loader that reads until the end
// would not return from it.
void TestFrameLink::loadBadFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("isDir");
    QTest::addColumn<QString>("device"); // a path to load instead of the file
    QTest::newRow("empty") << QByteArray() << false << QString();
    QTest::newRow("5 bytes") << QByteArray::fromHex("D2C0C2D0C8") << false << QString();
    QTest::newRow("odd length") << QByteArray::fromHex("D2C0C2D0C834 006400") << false << QString();
    QTest::newRow("random") << QByteArray::fromHex("8ac3ff0012ee9d7b6a5c4e3f2a1b0c") << false
                            << QString();
    QTest::newRow("directory") << QByteArray() << true << QString();
    QTest::newRow("endless device") << QByteArray() << false << QStringLiteral("/dev/zero");
}

void TestFrameLink::loadBadFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, isDir);
    QFETCH(QString, device);
    Rig r;
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("b.vsg"));
    if (!device.isEmpty()) {
        path = device;
    } else if (isDir) {
        // A directory with the name of the file: the path exists but can't be read as one.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("b.vsg")));
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A marker text. After a refusal both it and the decoded count must be untouched, so a bad
    // file may not be applied in part, not even up to the point where it goes wrong.
    r.form->edit->setText(QStringLiteral("keep"));
    r.form->loadFile(path);
    QCOMPARE(r.prompter.boxes.size(), 1);
    QCOMPARE(r.prompter.boxes[0].caption, QStringLiteral("Загрузка конфигурации"));
    if (!device.isEmpty())
        QVERIFY(r.prompter.boxes[0].text.startsWith(QStringLiteral("Ошибка ввода-вывода: ")));
    QCOMPARE(r.form->edit->text(), QStringLiteral("keep"));
    QCOMPARE(r.form->decoded, 0);
}

void TestFrameLink::instanceLock() {
    // The process number keeps test runs going on side by side from taking each other's lock.
    const QString name = QStringLiteral("TestLock_%1").arg(QCoreApplication::applicationPid());
    auto a = std::make_unique<InstanceLock>(name);
    QVERIFY(a->tryAcquire());
    InstanceLock b(name);
    QVERIFY(!b.tryAcquire());
    // Destroying the holder releases the lock. The second object can then take it, so a failed
    // attempt doesn't spoil an object for later use.
    a.reset();
    QVERIFY(b.tryAcquire());
}

void TestFrameLink::secondStartRefused_data() {
    // The rows need unsigned literals, as Qt Test checks the type of each value against its
    // column. Two values show that the box takes its flags from the profile and not from a
    // constant.
    QTest::addColumn<quint32>("errorFlags");
    QTest::newRow("top-most error") << 0x40010u;
    QTest::newRow("plain error") << 0x10u;
}

void TestFrameLink::secondStartRefused() {
    QFETCH(quint32, errorFlags);
    ConfProfile p = TestForm::profile();
    p.mutexName = QStringLiteral("TestStart_%1").arg(QCoreApplication::applicationPid());
    p.errorFlags = errorFlags;
    ScriptedPrompter pr;
    auto running = std::make_unique<InstanceLock>(p.mutexName);
    // The first claim succeeds silently. The lock belongs to the object passed in, so that object
    // must live as long as the program should count as running.
    QVERIFY(claimInstance(*running, pr, p));
    QVERIFY(pr.boxes.isEmpty());
    InstanceLock second(p.mutexName);
    QVERIFY(!claimInstance(second, pr, p));
    QCOMPARE(pr.boxes.size(), 1);
    QCOMPARE(pr.boxes[0].text, QStringLiteral("Приложение уже загружено"));
    QCOMPARE(pr.boxes[0].caption, QStringLiteral("Повторный запуск приложения"));
    QCOMPARE(pr.boxes[0].flags, errorFlags);
    // Once the running program has ended, a start goes ahead without a message.
    running.reset();
    QVERIFY(claimInstance(second, pr, p));
    QCOMPARE(pr.boxes.size(), 1);
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the generated moc
// code has to be included below it.
QTEST_MAIN(TestFrameLink)
#include "test_framelink.moc"
