// The shell services of the image configurators: the command lock, the wait that ends on a
// confirmed exit, the close question and the second-start refusal.
#include "imageshell.h"
#include "instancelock.h"
#include "pumpwait.h"
#include "scriptedprompter.h"
#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// Each test builds its own ScriptedPrompter and ImageShell, queues the answers first and then
// checks the boxes the prompter recorded; the prompter is declared first, so it outlives the
// window that refers to it.
class TestImageShell : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init() before each test function and data row. The closing flag is set through
    // PumpWait itself rather than through a window, so without this reset a value left by one test
    // would reach the waits of the next.
    void init() { PumpWait::setClosing(false); }
    void startState();
    void disableAndEnableUi();
    void noAtTheExitQuestionChangesNothing();
    void confirmedExitEndsAWait();
    void waitTicksKeepsEventsRunning();
    void secondStartIsRefused();
    void armedPanelMessageTakesItsTurn_data();
    void armedPanelMessageTakesItsTurn();
};

namespace {
ImageShellProfile profile() {
    ImageShellProfile p;
    // The process id keeps two runs of this test at the same time from claiming the same lock.
    // Within one run the name is the same on every call, which secondStartIsRefused() relies on.
    p.mutexName = QStringLiteral("imageshell-test-%1").arg(QCoreApplication::applicationPid());
    p.title = QStringLiteral("Тест");
    p.caption = QStringLiteral("Окно");
    return p;
}
} // namespace

void TestImageShell::startState() {
    ScriptedPrompter p;
    ImageShell w(profile(), p);
    QCOMPARE(w.objectName(), QStringLiteral("A_Form"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Окно"));
    QCOMPARE(w.itemLink()->title(), QStringLiteral("Связь с ППК"));
    QCOMPARE(w.n1()->title(), QStringLiteral("Локальная"));
    QCOMPARE(w.usb2()->text(), QStringLiteral("USB"));
    QCOMPARE(w.lan3()->text(), QStringLiteral("LAN"));
    QCOMPARE(w.n2()->text(), QStringLiteral("Удаленная"));
    QVERIFY(!w.itemWr()->isEnabled());
    QVERIFY(!w.itemRead()->isEnabled());
    for (QAction* a : {w.itemSave(), w.itemLoad(), w.itemDefault(), w.itemExit()})
        QVERIFY(a->isEnabled());
    // The window is not shown in this test, so isVisible() would be false for its children anyway;
    // isHidden() tells whether the widget itself is hidden.
    QVERIFY(w.wrBtn()->isHidden());
    QVERIFY(w.gauge()->isHidden());
    QVERIFY(!w.whoLbl()->lit());
    QVERIFY(!w.closing());
}

void TestImageShell::disableAndEnableUi() {
    ScriptedPrompter p;
    ImageShell w(profile(), p);
    w.enableUi();
    QVERIFY(!w.wrBtn()->isHidden());
    QVERIFY(w.wrBtn()->isEnabled());
    // The link entry is a menu, so its state is read from the menu's own action.
    for (QAction* a : {w.itemLink()->menuAction(), w.itemWr(), w.itemRead(), w.itemLoad(),
                       w.itemSave(), w.itemDefault()})
        QVERIFY(a->isEnabled());
    w.disableUi();
    QVERIFY(w.wrBtn()->isHidden());
    QVERIFY(!w.wrBtn()->isEnabled());
    for (QAction* a : {w.itemLink()->menuAction(), w.itemWr(), w.itemRead(), w.itemLoad(),
                       w.itemSave(), w.itemDefault()})
        QVERIFY(!a->isEnabled());
    QVERIFY(w.itemExit()->isEnabled()); // the exit is never locked
}

void TestImageShell::noAtTheExitQuestionChangesNothing() {
    ScriptedPrompter p;
    ImageShell w(profile(), p);
    QSignalSpy confirmed(&w, &ImageShell::closingConfirmed);
    w.show();
    // The answer must be queued before trigger(), because the question is asked and answered
    // inside that call.
    p.answer(MsgResult::No);
    w.itemExit()->trigger();
    QCOMPARE(p.boxes.size(), 1);
    QCOMPARE(p.boxes[0].text, QStringLiteral("Вы действительно хотите завершить программу?"));
    QCOMPARE(p.boxes[0].caption, QStringLiteral("Завершение работы"));
    QCOMPARE(p.boxes[0].flags, 0x40124u);
    QVERIFY(w.isVisible());
    QVERIFY(!w.closing());
    QCOMPARE(confirmed.count(), 0);
    // A wait of zero ticks still reports true, so after No the shell does not treat later waits as
    // ended.
    QVERIFY(w.waitTicks(0));
}

void TestImageShell::confirmedExitEndsAWait() {
    ScriptedPrompter p;
    ImageShell w(profile(), p);
    QSignalSpy confirmed(&w, &ImageShell::closingConfirmed);
    QSignalSpy ended(&w, &ImageShell::ended);
    w.show();
    // The user closes the window while a command waits about ten seconds.
    p.answer(MsgResult::Yes);
    // The timer can fire only while waitTicks() runs events, so the close really arrives in the
    // middle of the wait and takes the queued Yes.
    QTimer::singleShot(50, &w, [&w] { w.close(); });
    QElapsedTimer t;
    t.start();
    // 1000 ticks are about ten seconds, so one tick is about 10 ms. False together with less than
    // 5 seconds elapsed shows that the wait was cut short.
    QVERIFY(!w.waitTicks(1000));
    QVERIFY(t.elapsed() < 5000);
    QVERIFY(w.closing());
    QCOMPARE(confirmed.count(), 1);
    QVERIFY(!w.isVisible());
    // The confirmation is already counted here, while ended() is given time to arrive:
    // QTRY_COMPARE runs events until the count matches.
    QTRY_COMPARE(ended.count(), 1);
    // Every later wait returns at once.
    QVERIFY(!w.waitTicks(100));
}

void TestImageShell::waitTicksKeepsEventsRunning() {
    ScriptedPrompter p;
    ImageShell w(profile(), p);
    int fired = 0;
    // Five ticks are about 50 ms, which leaves the 5 ms timer ample time to fire inside the wait.
    QTimer::singleShot(5, &w, [&fired] { ++fired; });
    QVERIFY(w.waitTicks(5));
    QCOMPARE(fired, 1);
    QVERIFY(w.waitTicks(-1)); // nothing to wait for
}

void TestImageShell::secondStartIsRefused() {
    const ImageShellProfile prof = profile();
    ScriptedPrompter p;
    // This lock stays in scope to the end of the test, so the name is still claimed when the
    // second one tries it.
    InstanceLock first(prof.mutexName);
    QVERIFY(claimImageInstance(first, p, prof));
    QVERIFY(p.boxes.isEmpty());
    // The second holder is another process in real life; QLockFile refuses a second lock of
    // the same file from this process as well.
    InstanceLock second(prof.mutexName);
    QVERIFY(!claimImageInstance(second, p, prof));
    QCOMPARE(p.boxes.size(), 1);
    QCOMPARE(p.boxes[0].text, QStringLiteral("Приложение уже загружено"));
    QCOMPARE(p.boxes[0].caption, QStringLiteral("Повторный запуск приложения"));
    QCOMPARE(p.boxes[0].flags, 0x40010u);
}

void TestImageShell::armedPanelMessageTakesItsTurn_data() {
    QTest::addColumn<bool>("boxOpen");
    QTest::addColumn<bool>("holds");
    QTest::newRow("nothing open: at once") << false << false;
    QTest::newRow("after the open box") << true << true;
    QTest::newRow("no longer holding at its turn") << true << false;
}

void TestImageShell::armedPanelMessageTakesItsTurn() {
    // The armed panel's message raised by a datagram goes through the box queue: once, after
    // the box that is open, and only if it still holds then.
    QFETCH(bool, boxOpen);
    QFETCH(bool, holds);
    ScriptedPrompter p;
    BoxQueue q(p);
    bool holding = true;
    // The condition reads holding by reference, so it gives the value at the moment the queue
    // asks, not at the moment of the call.
    auto tell = [&] { tellPanelArmed(q, [&holding] { return holding; }); };
    p.onBox = [&](const ScriptedPrompter::Box& b) {
        if (b.text != QLatin1String("open"))
            return;
        // The second call repeats a message already waiting and must not add another box.
        tell();
        tell();
        // Changed only after both calls: the message held when it was raised, so only a check at
        // its turn can drop it.
        holding = holds;
    };
    if (boxOpen)
        q.message(QStringLiteral("open"), QStringLiteral("c"), 0x40040);
    else
        tell();
    QCoreApplication::processEvents();
    const QString armed = QStringLiteral("ППК под охраной. Конфигурирование запрещено.");
    // With nothing open the message is shown whatever holds says. Row two gives two boxes, "open"
    // and the message; row three gives "open" alone.
    const bool shown = !boxOpen || holds;
    QCOMPARE(p.boxCount(armed), shown ? 1 : 0);
    QCOMPARE(p.boxes.size(), (boxOpen ? 1 : 0) + (shown ? 1 : 0));
    if (shown) {
        QCOMPARE(p.boxes.last().text, armed);
        QCOMPARE(p.boxes.last().caption, QStringLiteral("Конфигурирование ППК"));
        QCOMPARE(p.boxes.last().flags, 0x40030u);
    }
}

QTEST_MAIN(TestImageShell)
#include "test_imageshell.moc"
