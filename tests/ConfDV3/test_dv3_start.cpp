#include "dv3testkit.h"

// Start and end of the DV3 window: the port check when shown, offline mode, the close question.
// Kept apart from the form tests because a confirmed end tells the application to quit.
class TestDv3Start : public QObject {
    Q_OBJECT
private slots:
    void portKeptOpenAtShowPolls();
    void offlineStart();
    void closeQuestion();
    void portFailureAtShowEndsAtOnce();
};

void TestDv3Start::portKeptOpenAtShowPolls() {
    Dv3Bench b;
    QVERIFY(b.start());
    QVERIFY(b.prompter.boxes.isEmpty());
    QCOMPARE(b.port.openCalls, 1); // an open port is not opened again
    QCOMPARE(b.port.sent, QByteArray::fromHex("230101 01B8B2"));
    QCOMPARE(b.port.armedTicks(b.form->link().linkTrigger()), 2);
}

void TestDv3Start::offlineStart() {
    Dv3Bench b;
    b.port.openResult = false;
    b.prompter.answer(MsgResult::Yes);
    QVERIFY(b.start());
    QCOMPARE(b.prompter.boxes.size(), 1);
    QCOMPARE(b.prompter.boxes[0].text,
             QStringLiteral("Нет доступного Com-порта. Работа в автономном режиме. Продолжить?"));
    QCOMPARE(b.prompter.boxes[0].caption, QStringLiteral("Оборудование"));
    QCOMPARE(b.prompter.boxes[0].flags, quint32(0x34));
    QCOMPARE(b.form->statusText(), QStringLiteral("Автономный режим"));
    QVERIFY(!(b.form->windowFlags() & Qt::WindowStaysOnTopHint));
    // Shown offline: the factory settings, no port check, no poll.
    QCOMPARE(b.column(1), QStringLiteral("+,1000,З"));
    QCOMPARE(b.port.openCalls, 1);
    QVERIFY(b.port.sent.isEmpty());
    QVERIFY(!b.form->wrBtn()->isEnabled());

    // Exit while offline does not touch the port.
    const int closes = b.port.closeCalls;
    b.prompter.answer(MsgResult::Yes);
    QVERIFY(b.form->close());
    QCOMPARE(b.prompter.boxes.size(), 2);
    QCOMPARE(b.prompter.boxes[1].flags, quint32(0x124));
    QCOMPARE(b.port.closeCalls, closes);
    QCOMPARE(b.port.openCalls, 1);
}

void TestDv3Start::closeQuestion() {
    Dv3Bench b;
    QVERIFY(b.start());
    b.connect();
    QVERIFY(!b.form->close()); // no answer given: No
    QCOMPARE(b.prompter.boxes.size(), 1);
    QCOMPARE(b.prompter.boxes[0].text,
             QStringLiteral("Вы действительно хотите завершить программу?"));
    QCOMPARE(b.prompter.boxes[0].caption, QStringLiteral("Завершение работы"));
    QCOMPARE(b.prompter.boxes[0].flags, quint32(0x124));
    QVERIFY(b.form->isVisible());
    QVERIFY(b.port.isOpen());
    QVERIFY(b.form->link().connected());

    b.prompter.answer(MsgResult::Yes);
    QVERIFY(b.form->close());
    QVERIFY(!b.port.isOpen());
    QVERIFY(b.form->closeConfirmed());
}

void TestDv3Start::portFailureAtShowEndsAtOnce() {
    Dv3Bench b;
    QVERIFY(b.form->formCreate());
    QVERIFY(b.port.isOpen());
    // The port goes away between the creation and the showing.
    b.port.close();
    b.port.openResult = false;
    b.port.sent.clear();
    b.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(b.form.get()));
    QVERIFY(!b.form->formShow());
    QCOMPARE(b.prompter.boxes.size(), 1);
    QCOMPARE(b.prompter.boxes[0].text, QStringLiteral("Нет доступного Com-порта!"));
    QCOMPARE(b.prompter.boxes[0].caption, QStringLiteral("Оборудование"));
    QCOMPARE(b.prompter.boxes[0].flags, quint32(0x10));
    QCOMPARE(b.port.openCalls, 2);
    QVERIFY(b.port.sent.isEmpty()); // no poll
    // The factory settings ran before the check.
    QCOMPARE(b.column(8), QStringLiteral("+,1000,З"));
    // The program ends without the close question.
    QVERIFY(b.form->closeConfirmed());
    b.form->close();
    QCOMPARE(b.prompter.boxes.size(), 1);
    QVERIFY(!b.form->isVisible());
}

QTEST_MAIN(TestDv3Start)
#include "test_dv3_start.moc"
