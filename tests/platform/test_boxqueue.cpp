/*
 * Drives a BoxQueue wrapped round a ScriptedPrompter, whose onBox hook runs while a box counts as
 * open and so lets a test raise further boxes from inside it. What is raised there is held and
 * delivered later from the event loop, which is why the tests call spin() before they compare the
 * texts shown. The prompter takes its answers in order and records what reached it, so an answer
 * left over or a text absent from the record shows that a box was held back. Each test has its own
 * queue and prompter, and nothing carries over between them.
 */
#include "boxqueue.h"
#include "scriptedprompter.h"
#include <QCoreApplication>
#include <QtTest>

// The one-box-at-a-time layer: what arises while a box is open waits for its turn, in order,
// is dropped when it no longer holds or repeats a box open or waiting, and a question asked
// out of turn is declined rather than stacked.
class TestBoxQueue : public QObject {
    Q_OBJECT
private slots:
    void boxesArisingInsideOneWaitTheirTurn();
    void aRepeatedBoxIsNotAdded();
    void aBoxThatNoLongerHoldsIsDropped();
    void questionsOutOfTurnAreDeclined_data();
    void questionsOutOfTurnAreDeclined();
    void dialogsOutOfTurnAreCancelled();
    void postedQuestionRunsItsFollowUpAtItsTurn();
    void aBoxOfACommandComesAfterTheWaitingOnes();
    void closeDropsWaitingAndLaterBoxes();
};

namespace {
// Lets queued calls run.
void spin() {
    // Several passes leave room for work that a delivered box queues in its turn. The loop does
    // not wait for time to pass, so it suits queued calls but not timers.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}
} // namespace

void TestBoxQueue::boxesArisingInsideOneWaitTheirTurn() {
    ScriptedPrompter s;
    BoxQueue q(s);
    QStringList seenInside;
    s.onBox = [&](const ScriptedPrompter::Box& b) {
        if (b.text == QLatin1String("A")) {
            // Two events inside the first box, each with a box of its own.
            QVERIFY(q.boxOpen());
            // The call returns Ok at once although B has not been shown: its caller goes on
            // without waiting. Questions get a refusing answer instead, see
            // questionsOutOfTurnAreDeclined().
            QCOMPARE(q.message(QStringLiteral("B"), QStringLiteral("c"), 0x40010), MsgResult::Ok);
            q.tell(QStringLiteral("C"), QStringLiteral("c"), 0x40040);
            seenInside = s.texts();
        }
    };
    bool afterA = false;
    QCOMPARE(q.message(QStringLiteral("A"), QStringLiteral("c"), 0x40040), MsgResult::Ok);
    afterA = true;
    // Nothing stacked on A, and the opener of A finished before the others came.
    QCOMPARE(seenInside, QStringList{QStringLiteral("A")});
    QCOMPARE(s.texts(), QStringList{QStringLiteral("A")});
    QVERIFY(afterA);
    // B came through message() and C through tell(); both wait in the same queue and keep the
    // order of the calls.
    QCOMPARE(q.waitingCount(), 2);
    spin();
    QCOMPARE(s.texts(),
             (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    QCOMPARE(s.boxes[1].flags, 0x40010u);
    QCOMPARE(s.boxes[2].caption, QStringLiteral("c"));
    // A depth of 1 means that B and C were shown one after the other, neither inside another box.
    QCOMPARE(s.deepestNesting, 1);
    QVERIFY(!q.boxOpen());
}

void TestBoxQueue::aRepeatedBoxIsNotAdded() {
    ScriptedPrompter s;
    BoxQueue q(s);
    s.onBox = [&](const ScriptedPrompter::Box& b) {
        // The hook runs for each box shown, including the later "A" with caption "c2". Comparing
        // the caption too keeps that one from raising the whole set again.
        if (b.text != QLatin1String("A") || b.caption != QLatin1String("c"))
            return;
        q.message(QStringLiteral("A"), QStringLiteral("c"), 0x10);  // the open one itself
        q.message(QStringLiteral("B"), QStringLiteral("c"), 0x10);  // waits
        q.message(QStringLiteral("B"), QStringLiteral("c"), 0x10);  // already waiting
        q.message(QStringLiteral("B"), QStringLiteral("c2"), 0x10); // another caption: a box
        q.message(QStringLiteral("A"), QStringLiteral("c2"), 0x10); // another caption: a box
    };
    q.message(QStringLiteral("A"), QStringLiteral("c"), 0x10);
    spin();
    // Of the five calls inside the first box, three are kept: B/c, B/c2 and A/c2. With A/c itself
    // that makes four boxes, since a repeat is judged by text and caption together.
    QCOMPARE(s.texts(), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("B"),
                                     QStringLiteral("A")}));
    QCOMPARE(s.boxes[2].caption, QStringLiteral("c2"));
}

void TestBoxQueue::aBoxThatNoLongerHoldsIsDropped() {
    ScriptedPrompter s;
    BoxQueue q(s);
    bool lost = true;
    s.onBox = [&](const ScriptedPrompter::Box& b) {
        if (b.text == QLatin1String("A")) {
            // The condition captures lost by reference and is evaluated when the box's turn comes,
            // so the change made after A has closed still counts.
            q.tell(QStringLiteral("lost"), QStringLiteral("c"), 0x10, [&] { return lost; });
            q.tell(QStringLiteral("kept"), QStringLiteral("c"), 0x10, [&] { return true; });
        }
    };
    q.message(QStringLiteral("A"), QStringLiteral("c"), 0x10);
    lost = false; // the line came back before the box had its turn
    spin();
    QCOMPARE(s.texts(), (QStringList{QStringLiteral("A"), QStringLiteral("kept")}));
}

// The expected answer is the refusing button that the box has: No for yes/no, Cancel wherever
// there is one. Yes/no/cancel therefore gives Cancel and not No.
void TestBoxQueue::questionsOutOfTurnAreDeclined_data() {
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<int>("answer");
    QTest::newRow("yes/no") << 0x40034u << int(MsgResult::No);
    QTest::newRow("yes/no, no default") << 0x40124u << int(MsgResult::No);
    QTest::newRow("ok/cancel") << 0x40021u << int(MsgResult::Cancel);
    QTest::newRow("yes/no/cancel") << 0x23u << int(MsgResult::Cancel);
}

void TestBoxQueue::questionsOutOfTurnAreDeclined() {
    QFETCH(quint32, flags);
    QFETCH(int, answer);
    ScriptedPrompter s;
    BoxQueue q(s);
    // Ok is for box A. The two Yes answers are there to be taken wrongly: if the question reached
    // the prompter, got would be Yes and fewer answers would remain.
    s.answers = {MsgResult::Ok, MsgResult::Yes, MsgResult::Yes};
    // No expected answer is -1, so this value would show that the hook never asked.
    int got = -1;
    s.onBox = [&](const ScriptedPrompter::Box& b) {
        if (b.text == QLatin1String("A"))
            got = int(q.message(QStringLiteral("Q"), QStringLiteral("c"), flags));
    };
    q.message(QStringLiteral("A"), QStringLiteral("c"), 0x10);
    spin();
    QCOMPARE(got, answer);
    QCOMPARE(s.texts(), QStringList{QStringLiteral("A")});
    // The script's Yes answers were not used by a box nobody saw.
    QCOMPARE(s.answers.size(), size_t(2));
}

void TestBoxQueue::dialogsOutOfTurnAreCancelled() {
    ScriptedPrompter s;
    BoxQueue q(s);
    // Open, save, input and port dialogs each have an answer ready, so an empty result for them
    // inside the box comes from the queue and not from a script that ran out.
    s.openAnswers = {QStringLiteral("/tmp/a.vse")};
    s.saveAnswers = {QStringLiteral("/tmp/b.vse")};
    s.inputAnswers = {QStringLiteral("1.2.3.4")};
    s.portAnswers = {QStringLiteral("/dev/pts/9")};
    bool inside = false;
    s.onBox = [&](const ScriptedPrompter::Box&) {
        inside = true;
        QVERIFY(!q.openFile({}));
        QVERIFY(!q.saveFile({}));
        QVERIFY(!q.inputBox(QStringLiteral("c"), QStringLiteral("p"), QString()));
        QVERIFY(!q.choosePort());
        QVERIFY(!q.orderItems({}));
    };
    q.message(QStringLiteral("A"), QStringLiteral("c"), 0x10);
    // Without this check the test could pass the refusals unseen, because they are made only
    // inside the hook.
    QVERIFY(inside);
    QVERIFY(s.openDialogs.isEmpty() && s.saveDialogs.isEmpty() && s.inputs.isEmpty());
    QCOMPARE(s.portDialogs, 0);
    // With nothing open they are shown and answered.
    QCOMPARE(q.openFile({}), std::optional<QString>(QStringLiteral("/tmp/a.vse")));
    QCOMPARE(q.inputBox(QStringLiteral("c"), QStringLiteral("p"), QString()),
             std::optional<QString>(QStringLiteral("1.2.3.4")));
    // A box arising inside a dialog waits for it as for a box.
    s.onBox = nullptr;
    bool saved = false;
    // Raises a box from inside the save dialog, before the scripted answer is returned. The queue
    // needs its prompter at construction, so the pointer back to the queue is filled in afterwards
    // and must be set before saveFile() is called.
    struct InDialog : ScriptedPrompter {
        BoxQueue* q = nullptr;
        std::optional<QString> saveFile(const FileDialog& d) override {
            q->message(QStringLiteral("inside"), QStringLiteral("c"), 0x10);
            return ScriptedPrompter::saveFile(d);
        }
    } d;
    BoxQueue q2(d);
    d.q = &q2;
    d.saveAnswers = {QStringLiteral("/tmp/c.vse")};
    saved = q2.saveFile({}).has_value();
    QVERIFY(saved);
    // The dialog has returned, yet its box has not been shown; it comes only when events run.
    QVERIFY(d.boxes.isEmpty());
    spin();
    QCOMPARE(d.texts(), QStringList{QStringLiteral("inside")});
}

void TestBoxQueue::postedQuestionRunsItsFollowUpAtItsTurn() {
    ScriptedPrompter s;
    BoxQueue q(s);
    s.answers = {MsgResult::Ok, MsgResult::Yes};
    // Cancel is not among the scripted answers, so finding it unchanged after A closes proves that
    // the question has not been asked yet.
    MsgResult answer = MsgResult::Cancel;
    s.onBox = [&](const ScriptedPrompter::Box& b) {
        if (b.text != QLatin1String("A"))
            return;
        // post() returns false here because the function is put off. At its turn the function
        // calls message(), which now shows the question and returns the scripted Yes instead of
        // declining, so a follow-up that needs the real answer belongs inside the posted function.
        const bool now = q.post(BoxQueue::keyOf(QStringLiteral("Q?"), QStringLiteral("c")), [&] {
            answer = q.message(QStringLiteral("Q?"), QStringLiteral("c"), 0x40034);
        });
        QVERIFY(!now);
    };
    q.message(QStringLiteral("A"), QStringLiteral("c"), 0x10);
    QCOMPARE(answer, MsgResult::Cancel);
    spin();
    QCOMPARE(answer, MsgResult::Yes);
    QCOMPARE(s.texts(), (QStringList{QStringLiteral("A"), QStringLiteral("Q?")}));
    // With nothing open a post runs at once.
    bool ran = false;
    QVERIFY(q.post(QStringLiteral("k"), [&] { ran = true; }));
    QVERIFY(ran);
}

void TestBoxQueue::aBoxOfACommandComesAfterTheWaitingOnes() {
    ScriptedPrompter s;
    BoxQueue q(s);
    s.onBox = [&](const ScriptedPrompter::Box& b) {
        if (b.text == QLatin1String("A"))
            q.tell(QStringLiteral("waiting"), QStringLiteral("c"), 0x10);
    };
    q.message(QStringLiteral("A"), QStringLiteral("c"), 0x10);
    // The opener of A shows another box before the waiting one had its turn.
    q.message(QStringLiteral("next"), QStringLiteral("c"), 0x10);
    spin();
    // "next" is asked for when no box is open, but one is still waiting; it must not overtake that
    // one.
    QCOMPARE(s.texts(),
             (QStringList{QStringLiteral("A"), QStringLiteral("waiting"), QStringLiteral("next")}));
}

void TestBoxQueue::closeDropsWaitingAndLaterBoxes() {
    ScriptedPrompter s;
    BoxQueue q(s);
    s.onBox = [&](const ScriptedPrompter::Box& b) {
        if (b.text == QLatin1String("A"))
            q.tell(QStringLiteral("waiting"), QStringLiteral("c"), 0x10);
    };
    q.message(QStringLiteral("A"), QStringLiteral("c"), 0x10);
    // A has closed and "waiting" has not had its turn, so close() meets a queue that is not empty.
    q.close();
    bool ran = false;
    // After close() false means that the function is dropped, whereas behind an open box it means
    // that the function runs later. The result alone does not tell the two apart.
    QVERIFY(!q.post(QStringLiteral("k"), [&] { ran = true; }));
    spin();
    QVERIFY(!ran);
    QCOMPARE(s.texts(), QStringList{QStringLiteral("A")});
}

QTEST_GUILESS_MAIN(TestBoxQueue)
#include "test_boxqueue.moc"
