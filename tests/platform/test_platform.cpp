/*
 * Checks the program's platform layer: message-box flags, file filters, dialogs, custom widgets,
 * serial and UDP ports and timers. The widget tests show a real window, send it key and mouse
 * events through QTest and count the resulting signals with QSignalSpy. The port and timer tests
 * depend on signals that arrive through the event loop, so they wait for a condition with a time
 * limit and prove silence by waiting longer than the period in question. Tests share no state:
 * each builds its own objects on the stack, so they can run singly or in another order.
 */
#include "fakecomport.h"
#include "portdialog.h"
#include "prompter.h"
#include "ptyrig.h"
#include "qtprompter.h"
#include "udpport.h"
#include "udprig.h"
#include "widgets.h"
#include "windowtimer.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QPoint>
#include <QSignalSpy>
#include <QtTest>
#include <fcntl.h>
#include <unistd.h>

// Qt Test finds the tests through the meta-object: it runs the private slots in turn, and a slot
// ending in _data only fills the table for the slot of the same name. The two names of a pair must
// therefore stay in step.
class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void msgFlags_data();
    void msgFlags();
    void filters();
    void portDialogTypedPathAndEnter();
    void portDialogEscapeCancels();
    void radioGroupFiresOnChangesOnly();
    void gridSelectsOnEveryClickNotOnFixedCells();
    void gridKeyboardMoves();
    void gridKeysFromAFreshGrid_data();
    void gridKeysFromAFreshGrid();
    void gridFinishEditingStoresTypedText();
    void gridOtherButtonsSelectNothing();
    void gridTabLeavesFromAnOpenEditor();
    void spinEditTakesTypedTextWhenEditingEnds_data();
    void spinEditTakesTypedTextWhenEditingEnds();
    void spinEditKeepsAFractionItCanShow();
    void serialDropsBytesFromBeforeOpen();
    void serialDeliversBurstsAndSurvivesHangUp();
    void serialTriggersCountTicks();
    void udpLoopbackAndSenders();
    void udpSharesItsPortWithADeviceAddress();
    void serialSendFailsAndCloseStopsTriggers();
    void fakePortCloseAndTriggerRemoval();
    void secs2Ticks_data();
    void secs2Ticks();
    void windowTimerEnableDoesNotRestart();
    void inputBoxOkAndCancel();
};

void TestPlatform::msgFlags_data() {
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("def");
    QTest::addColumn<bool>("top");
    // The rows isolate the flag fields by contrast. 0x40034 and 0x40030 differ in the lowest digit
    // alone, which makes two buttons instead of one; 0x40010 and 0x10 differ in the 0x40000 bit
    // alone, which sets top-most.
    QTest::newRow("offline question")
        << 0x40034u << int(MsgSpec::Warning) << 2 << int(MsgResult::Yes) << true;
    QTest::newRow("exit question")
        << 0x40124u << int(MsgSpec::Question) << 2 << int(MsgResult::No) << true;
    QTest::newRow("error") << 0x40010u << int(MsgSpec::Error) << 1 << int(MsgResult::Ok) << true;
    QTest::newRow("write failure")
        << 0x40000u << int(MsgSpec::NoIcon) << 1 << int(MsgResult::Ok) << true;
    QTest::newRow("not top-most error")
        << 0x10u << int(MsgSpec::Error) << 1 << int(MsgResult::Ok) << false;
    QTest::newRow("plain") << 0x0u << int(MsgSpec::NoIcon) << 1 << int(MsgResult::Ok) << false;
    QTest::newRow("exclamation ok")
        << 0x40030u << int(MsgSpec::Warning) << 1 << int(MsgResult::Ok) << true;
    // In the exit question above, 0x100 moves the default to the second button, No. Here 0x300
    // points past the single button, and the default must fall back to Ok.
    QTest::newRow("default beyond buttons")
        << 0x300u << int(MsgSpec::NoIcon) << 1 << int(MsgResult::Ok) << false;
}

void TestPlatform::msgFlags() {
    QFETCH(quint32, flags);
    QFETCH(int, icon);
    QFETCH(int, buttons);
    QFETCH(int, def);
    QFETCH(bool, top);
    // The enums are compared as int because the columns were added as int, and QFETCH must name
    // the same type as addColumn.
    const MsgSpec m = decodeMsgFlags(flags);
    QCOMPARE(int(m.icon), icon);
    QCOMPARE(int(m.buttons.size()), buttons);
    QCOMPARE(int(m.defaultButton), def);
    QCOMPARE(m.topMost, top);
}

void TestPlatform::filters() {
    // Each "name|pattern" pair becomes "name (pattern)", joined by ";;". The pattern *.* turns
    // into *, because as a plain wildcard *.* would demand a dot in the file name.
    QCOMPARE(qtFilter(QStringLiteral("Файлы конфигурации Таврис-04|*4_*.vsg|Все файлы|*.*")),
             QStringLiteral("Файлы конфигурации Таврис-04 (*4_*.vsg);;Все файлы (*)"));
    QCOMPARE(bareExtension(QStringLiteral("*.vsg")), QStringLiteral("vsg"));
}

void TestPlatform::portDialogTypedPathAndEnter() {
    PortDialog dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // The editable field has the focus when the dialog opens: typing goes straight into it.
    auto* combo = qobject_cast<QComboBox*>(dlg.focusWidget());
    QVERIFY(combo);
    QVERIFY(combo->isEditable());
    // Clears whatever the dialog filled in, so that portName() can match only if it returns
    // exactly the typed path.
    combo->lineEdit()->clear();
    QWidget* edit = combo;
    QTest::keyClicks(edit, QStringLiteral("/dev/pts/42"));
    QTest::keyClick(edit, Qt::Key_Return);
    // Return pressed in the field must reach the dialog and accept it. The path is compared as
    // text; this test opens no such device.
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.portName(), QStringLiteral("/dev/pts/42"));
}

void TestPlatform::portDialogEscapeCancels() {
    PortDialog dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QVERIFY(dlg.focusWidget());
    QTest::keyClick(dlg.focusWidget(), Qt::Key_Escape);
    // Rejected is 0, which is also the result of a dialog that nobody has closed yet. The
    // visibility check after it is what proves that Escape did something.
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(!dlg.isVisible());
}

void TestPlatform::radioGroupFiresOnChangesOnly() {
    RadioGroup g(QStringLiteral("  ЛТК  "),
                 {QStringLiteral("Подключен"), QStringLiteral("Отключен")}, 2);
    QSignalSpy spy(&g, &RadioGroup::indexChanged);
    // With nothing chosen the index is -1. The expected signal count then runs 1 for the first set
    // to 0, still 1 for the repeated set, 2 for the click and 3 for the return to -1.
    QCOMPARE(g.itemIndex(), -1);
    g.setItemIndex(0);
    g.setItemIndex(0);
    QCOMPARE(spy.count(), 1);
    g.button(1)->click(); // the user's change
    QCOMPARE(g.itemIndex(), 1);
    QCOMPARE(spy.count(), 2);
    g.setItemIndex(-1);
    QCOMPARE(spy.count(), 3);
    // Looks at the buttons as well as the index, because Qt refuses a plain setChecked(false) on
    // the checked button of an exclusive set. An index of -1 with a button still marked would
    // mislead the user.
    QVERIFY(!g.button(0)->isChecked() && !g.button(1)->isChecked());
    g.setItemIndex(7); // out of range: ignored
    QCOMPARE(g.itemIndex(), -1);
    QCOMPARE(spy.count(), 3);
}

void TestPlatform::gridSelectsOnEveryClickNotOnFixedCells() {
    StringGrid grid(5, 5);
    grid.resize(400, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy spy(&grid, &StringGrid::selectCell);
    // An item view gets its mouse events on the viewport, so the click goes there and not to the
    // grid itself.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellCenter(1, 2));
    // A second click on the cell that is already current must report again. A signal tied to a
    // change of the current cell would stay silent here and leave the count at 1.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellCenter(1, 2));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toInt(), 1);
    QCOMPARE(spy.at(1).at(1).toInt(), 2);
    // Column 0 and row 0 are the fixed cells, so neither a click in the column at (0, 2) nor one
    // in the row at (3, 0) may add to the count.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellCenter(0, 2));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellCenter(3, 0));
    QCOMPARE(spy.count(), 2);
    grid.setCells(3, 4, QStringLiteral("+"));
    QCOMPARE(grid.cells(3, 4), QStringLiteral("+"));
    // Reading outside the 5 by 5 grid gives an empty string.
    QCOMPARE(grid.cells(9, 9), QString());
}

void TestPlatform::gridKeyboardMoves() {
    StringGrid grid(3, 3);
    grid.resize(300, 150);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // The starting click comes before the spy is created, so it is not counted. From (1, 1) the
    // four keys lead to (2, 1), then nothing, nothing, and (2, 2): two signals.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellCenter(1, 1));
    QSignalSpy spy(&grid, &StringGrid::selectCell);
    QTest::keyClick(&grid, Qt::Key_Right);
    QTest::keyClick(&grid, Qt::Key_Right); // off the grid: nothing
    QTest::keyClick(&grid, Qt::Key_Up);    // onto the fixed row: nothing
    QTest::keyClick(&grid, Qt::Key_Down);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toInt(), 2);
    QCOMPARE(spy.at(1).at(1).toInt(), 2);
}

void TestPlatform::gridKeysFromAFreshGrid_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<QPoint>>("selected"); // (col, row) of each selectCell, in order
    // The cursor of a fresh grid stands on the first selectable cell (1, 1).
    QTest::newRow("down") << QList<int>{Qt::Key_Down} << QList<QPoint>{{1, 2}};
    QTest::newRow("down twice") << QList<int>{Qt::Key_Down, Qt::Key_Down}
                                << QList<QPoint>{{1, 2}, {1, 3}};
    QTest::newRow("right") << QList<int>{Qt::Key_Right} << QList<QPoint>{{2, 1}};
    QTest::newRow("up and left stay off the fixed cells")
        << QList<int>{Qt::Key_Up, Qt::Key_Left} << QList<QPoint>{};
    // On a grid of 5 columns and 4 rows, End goes to the last column in the same row, (4, 1), and
    // Page Down to the last row in the same column, (4, 3).
    QTest::newRow("end, page down")
        << QList<int>{Qt::Key_End, Qt::Key_PageDown} << QList<QPoint>{{4, 1}, {4, 3}};
    QTest::newRow("home, page up")
        << QList<int>{Qt::Key_End, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_PageUp}
        << QList<QPoint>{{4, 1}, {4, 3}, {1, 3}, {1, 1}};
    QTest::newRow("letters do not move") << QList<int>{Qt::Key_A, Qt::Key_Z} << QList<QPoint>{};
}

void TestPlatform::gridKeysFromAFreshGrid() {
    QFETCH(QList<int>, keys);
    QFETCH(QList<QPoint>, selected);
    StringGrid grid(5, 4);
    grid.setCells(1, 1, QStringLiteral("a"));
    grid.resize(400, 150);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Focus is given by call, not by a click, since a click would select a cell itself and the
    // cursor's starting place would go untested.
    grid.setFocus();
    QSignalSpy spy(&grid, &StringGrid::selectCell);
    for (int k : keys)
        QTest::keyClick(&grid, static_cast<Qt::Key>(k));
    // The counts are compared first: a mismatch returns from the test here, so the loop below
    // cannot index past the end of the spy.
    QCOMPARE(spy.count(), selected.size());
    for (int i = 0; i < selected.size(); ++i)
        QCOMPARE(QPoint(spy.at(i).at(0).toInt(), spy.at(i).at(1).toInt()), selected.at(i));
    // After the last key the cursor must stand on the cell last reported. Rows that expect no
    // selection are left out because last() needs a non-empty list.
    if (!selected.isEmpty())
        QCOMPARE(QPoint(grid.currentColumn(), grid.currentRow()), selected.last());
}

void TestPlatform::gridFinishEditingStoresTypedText() {
    StringGrid grid(3, 3);
    grid.setEditable(true);
    grid.setCells(1, 1, QStringLiteral("71"));
    grid.resize(300, 150);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setCurrentCell(1, 1);
    grid.editItem(grid.item(1, 1));
    // An open cell editor is found as the widget of its model index, and there is none when no
    // editor is open. The model takes (row, column), while cells() and cellCenter() take (column,
    // row).
    auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(grid.model()->index(1, 1)));
    QVERIFY(editor);
    // With the old text selected, typing replaces it. Without this the cell could end up holding
    // both the old and the new digits.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("12"));
    QCOMPARE(grid.cells(1, 1), QStringLiteral("71")); // not stored while the editor is open
    grid.finishEditing();
    QCOMPARE(grid.cells(1, 1), QStringLiteral("12"));
    QVERIFY(!grid.indexWidget(grid.model()->index(1, 1)));
}

void TestPlatform::gridOtherButtonsSelectNothing() {
    StringGrid grid(4, 4);
    grid.resize(300, 150);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellCenter(1, 1));
    QSignalSpy spy(&grid, &StringGrid::selectCell);
    // Both buttons are tried with a single and a double click, on two cells other than the current
    // one, so a wrong selection would show in the count or in the cursor position.
    for (const Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mouseClick(grid.viewport(), b, {}, grid.cellCenter(2, 3));
        QTest::mouseDClick(grid.viewport(), b, {}, grid.cellCenter(3, 2));
    }
    QCOMPARE(spy.count(), 0);
    QCOMPARE(QPoint(grid.currentColumn(), grid.currentRow()), QPoint(1, 1));
    // A left click on one of the same cells does count, which shows that the zero above came from
    // the button and not from a missed position.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellCenter(2, 3));
    QCOMPARE(spy.count(), 1);
}

void TestPlatform::gridTabLeavesFromAnOpenEditor() {
    // A field before the grid, the grid, a field after it.
    QWidget w;
    auto* lay = new QHBoxLayout(&w);
    auto* before = new QLineEdit(&w);
    auto* grid = new StringGrid(3, 3, &w);
    auto* after = new QLineEdit(&w);
    lay->addWidget(before);
    lay->addWidget(grid);
    lay->addWidget(after);
    grid->setEditable(true);
    grid->resize(300, 150);
    w.show();
    // Waits for an active window, not merely an exposed one, because QApplication::focusWidget()
    // below depends on the window having the keyboard focus.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Clicks the cell and presses F2 only if the click has not already opened an editor. The
    // arguments are column then row and are swapped for the model index.
    auto openEditor = [grid](int col, int row) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellCenter(col, row));
        if (!grid->indexWidget(grid->model()->index(row, col)))
            QTest::keyClick(grid, Qt::Key_F2);
        return qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(row, col)));
    };
    for (const auto& [key, target] : {std::pair{Qt::Key_Tab, after}, {Qt::Key_Backtab, before}}) {
        QLineEdit* editor = openEditor(1, 1);
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("7A"));
        QTest::keyClick(editor, key);
        QCOMPARE(grid->cells(1, 1), QStringLiteral("7A"));
        // One key press must store the text and leave the grid altogether, forwards to the field
        // after it or backwards to the one before. Moving on to the next cell, as a table view
        // does by default, fails here.
        QCOMPARE(QApplication::focusWidget(), target);
        // No selectable cell, neither the one just left nor a neighbour, may still have an editor
        // open.
        for (int c = 1; c < 3; ++c)
            for (int r = 1; r < 3; ++r)
                QVERIFY(!grid->indexWidget(grid->model()->index(r, c)));
        // Empties the cell so that the Backtab pass cannot succeed on the text stored by the Tab
        // pass.
        grid->setCells(1, 1, QString());
    }
}

void TestPlatform::spinEditTakesTypedTextWhenEditingEnds_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("end"); // how editing ends: tab, enter or commit
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("value");
    // Bounds 120 to 6000, at most four characters, 600 before typing.
    QTest::newRow("1200, the caret stays where typed") << "1200"
                                                       << "tab"
                                                       << "1200" << 1200.0;
    // Typing passes through 1, 10 and 102, all below the lower bound of 120. If the field
    // corrected itself after each key, the first digit would already become 120, so the bounds may
    // apply only when editing ends.
    QTest::newRow("1020") << "1020"
                          << "enter"
                          << "1020" << 1020.0;
    QTest::newRow("below the bounds") << "5"
                                      << "tab"
                                      << "120" << 120.0;
    QTest::newRow("below the bounds, by a command") << "50"
                                                    << "commit"
                                                    << "120" << 120.0;
    QTest::newRow("above the bounds") << "7000"
                                      << "enter"
                                      << "6000" << 6000.0;
    // The length limit leaves 9999 in the field, and that is then brought down to the upper bound
    // of 6000.
    QTest::newRow("above, five digits cut to four") << "99999"
                                                    << "commit"
                                                    << "6000" << 6000.0;
    QTest::newRow("no number keeps the value") << ""
                                               << "tab"
                                               << "600" << 600.0;
    // The x is refused, which leaves 12, and 12 is raised to the lower bound of 120.
    QTest::newRow("letters are not typed") << "1x2"
                                           << "commit"
                                           << "120" << 120.0;
}

void TestPlatform::spinEditTakesTypedTextWhenEditingEnds() {
    QFETCH(QString, typed);
    QFETCH(QString, end);
    QFETCH(QString, shown);
    QFETCH(double, value);
    QWidget w;
    auto* lay = new QHBoxLayout(&w);
    auto* spin = new SpinEdit(120, 6000, 60, 0, &w);
    spin->findChild<QLineEdit*>()->setMaxLength(4);
    spin->setValue(600);
    lay->addWidget(spin);
    // Gives Tab another field to move to, so that the spin box really loses the focus.
    lay->addWidget(new QLineEdit(&w));
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    spin->setFocus();
    spin->selectAll();
    // Deletes the selected 600 before typing, so the row with no typed text ends its editing on an
    // empty field.
    QTest::keyClick(spin, Qt::Key_Delete);
    QTest::keyClicks(spin, typed);
    // Editing can end by losing the focus, by Return, or by a call to commit() while the focus
    // stays in the field. The result must follow the same rules in all three cases.
    if (end == QLatin1String("tab"))
        QTest::keyClick(spin, Qt::Key_Tab);
    else if (end == QLatin1String("enter"))
        QTest::keyClick(spin, Qt::Key_Return);
    else
        spin->commit();
    QCOMPARE(spin->text(), shown);
    QCOMPARE(spin->value(), value);
}

void TestPlatform::spinEditKeepsAFractionItCanShow() {
    SpinEdit spin(10, 5460, 10, 0);
    spin.setFractionDigits(2);
    // 17281 units of 5 seconds are 1440.0833 minutes, shown as 1440.08. Even read back from that
    // text, 1440.08 * 12 = 17280.96 rounds to 17281 again.
    spin.setValue(17281 * 5 / 60.0);
    QCOMPARE(spin.text(), QStringLiteral("1440.08"));
    QCOMPARE(qRound64(spin.value() * 12), 17281);
    spin.setValue(1440);
    // The two fraction digits are an upper limit: a whole number shows no decimals, and 592.5
    // below gets no trailing zero.
    QCOMPARE(spin.text(), QStringLiteral("1440"));
    spin.setValue(592.5);
    QCOMPARE(spin.text(), QStringLiteral("592.5"));
    spin.commit(); // the text shown reads back as the same value
    QCOMPARE(spin.value(), 592.5);
    // Every count of 5-second units survives the field.
    for (int units = 120; units <= 65520; units += 7) {
        spin.setValue(units / 12.0);
        spin.commit();
        QCOMPARE(qRound64(spin.value() * 12), qint64(units));
    }
}

void TestPlatform::serialDropsBytesFromBeforeOpen() {
    PtyRig rig;
    QVERIFY(rig.ok());
    // Bytes the device sent before the program opened the port are not answers.
    const int fd = ::open(qPrintable(rig.path()), O_RDWR | O_NOCTTY);
    QVERIFY(fd >= 0);
    ::close(fd);
    QVERIFY(rig.port->open());
    QCOMPARE(rig.port->charReady(), 0);
    QVERIFY(rig.port->outFree() > 4000);
    rig.port->close();
    // A closed port reports no free space, so code that checks outFree() before writing sees no
    // room.
    QCOMPARE(rig.port->outFree(), 0);
    QVERIFY(rig.port->reopen());
}

void TestPlatform::serialDeliversBurstsAndSurvivesHangUp() {
    FrameFaults f;
    // The device answers the first two polls and hangs up on the third, which the test sends
    // separately once both answers are in.
    f.hangupAfter = 3;
    PtyRig rig(f);
    QVERIFY(rig.port->open());
    int got = 0;
    int lost = 0;
    QObject::connect(rig.port.get(), &ComPort::triggerAvail, [&](int n) {
        for (int i = 0; i < n; ++i)
            if (rig.port->getChar() >= 0)
                ++got;
    });
    QObject::connect(rig.port.get(), &ComPort::lost, [&] { ++lost; });
    // Two frames go out in a single write, so the device has to separate them itself. One received
    // byte is expected for each, hence got == 2.
    rig.port->putBlock(pollFrame().toByteArray() + pollFrame().toByteArray());
    QVERIFY(PtyRig::waitFor([&] { return got == 2; }, 3000));
    rig.port->putBlock(pollFrame().toByteArray());
    QVERIFY(PtyRig::waitFor([&] { return rig.device().hungUp(); }, 3000));
    // After the hang-up: one report at most, the port closed, no busy loop of errors.
    QTest::qWait(200);
    QVERIFY(lost <= 1);
    if (lost == 1)
        QVERIFY(!rig.port->isOpen());
    // A send on a broken line is harmless and reported as failed.
    PtyRig::waitFor([&] { return !rig.port->isOpen(); }, 1000);
    QVERIFY(!rig.port->isOpen());
    QVERIFY(!rig.port->putChar(0x23));
    QVERIFY(!rig.port->putBlock(QByteArray::fromHex("23010101")));
}

void TestPlatform::serialTriggersCountTicks() {
    PtyRig rig;
    const int h = rig.port->addTimerTrigger();
    QSignalSpy spy(rig.port.get(), &ComPort::triggerTimer);
    QElapsedTimer t;
    // The clock starts before the trigger is armed, so the measured time cannot come out shorter
    // than the trigger's own period.
    t.start();
    rig.port->setTimerTrigger(h, 2, true);
    QVERIFY(rig.port->timerTriggerArmed(h));
    QVERIFY(spy.wait(1000));
    // By the table in secs2Ticks_data, 10 seconds are 182 ticks, so a tick is about 55 ms and two
    // are about 110 ms. The limit of 100 ms leaves some slack for timer precision.
    QVERIFY(t.elapsed() >= 100);
    QCOMPARE(spy.at(0).at(0).toInt(), h);
    rig.port->setTimerTrigger(h, 2, true);
    // Disarmed before the event loop runs again, the trigger must stay silent. The wait of 200 ms
    // is longer than its two ticks.
    rig.port->setTimerTrigger(h, 0, false);
    QVERIFY(!spy.wait(200));
}

void TestPlatform::udpLoopbackAndSenders() {
    UdpPort a, b;
    // Port 0 lets the system choose a free port. Port b must be bound before setRemote below,
    // because only then does localPort() give the number to send to.
    QVERIFY(a.setLocalPort(0));
    QVERIFY(b.setLocalPort(0));
    a.setRemote(QHostAddress::LocalHost, b.localPort());
    QList<QByteArray> got;
    QHostAddress from;
    QObject::connect(&b, &UdpPort::datagramReceived, [&](int len, const QHostAddress& s, quint16) {
        // A failed QCOMPARE returns from this lambda only, but the test is still marked as failed.
        QCOMPARE(len, int(b.lastDatagram().size()));
        got << b.lastDatagram();
        from = s;
    });
    // The datagrams are a, bb, ccc, dddd and eeeee, so the check of got.at(4) covers content,
    // length and order together.
    for (int i = 0; i < 5; ++i)
        QVERIFY(a.send(QByteArray(1 + i, char('a' + i))));
    QVERIFY(PtyRig::waitFor([&] { return got.size() == 5; }, 3000));
    QCOMPARE(got.at(4), QByteArray("eeeee"));
    // IPv4 senders compare equal to the plain IPv4 address.
    QCOMPARE(from, QHostAddress(QHostAddress::LocalHost));
    UdpPort unset;
    QVERIFY(!unset.send("x"));
}

void TestPlatform::udpSharesItsPortWithADeviceAddress() {
    // The configurator binds every IPv4 interface on port P; a device on this machine binds
    // 127.0.0.2 on the same port, sharing it. Each gets what is sent to its address, and each
    // sees the other's address and port as the sender.
    const quint16 P = freeUdpPort();
    UdpPort pc;
    QVERIFY2(pc.setLocalPort(P), qPrintable(pc.errorString()));
    QUdpSocket dev;
    QVERIFY2(dev.bind(QHostAddress(QStringLiteral("127.0.0.2")), P,
                      QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint),
             qPrintable(dev.errorString()));
    QHostAddress from;
    quint16 fromPort = 0;
    QByteArray got;
    QObject::connect(&pc, &UdpPort::datagramReceived, [&](int, const QHostAddress& s, quint16 sp) {
        got = pc.lastDatagram();
        from = s;
        fromPort = sp;
    });
    pc.setRemote(QHostAddress(QStringLiteral("127.0.0.2")), P);
    QVERIFY(pc.send("AT+CONFIG"));
    QVERIFY(PtyRig::waitFor([&] { return dev.hasPendingDatagrams(); }, 3000));
    const QNetworkDatagram d = dev.receiveDatagram();
    QCOMPARE(d.data(), QByteArray("AT+CONFIG"));
    // The sender port equals P only if pc sends from the same socket that it listens on. The
    // device's reply to port P relies on that.
    QCOMPARE(d.senderPort(), int(P));
    QCOMPARE(dev.writeDatagram("OK", d.senderAddress(), P), qint64(2));
    QVERIFY(PtyRig::waitFor([&] { return !got.isEmpty(); }, 3000));
    QCOMPARE(got, QByteArray("OK"));
    QCOMPARE(from, QHostAddress(QStringLiteral("127.0.0.2")));
    QCOMPARE(fromPort, P);

    // A port that another program holds without sharing cannot be bound, with a reason.
    QUdpSocket holder;
    // The holder takes a system-chosen port and refuses to share it, so the conflict does not
    // depend on a fixed port number being free.
    QVERIFY(holder.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress));
    UdpPort second;
    QVERIFY(!second.setLocalPort(holder.localPort()));
    QVERIFY(!second.errorString().isEmpty());
    QVERIFY(!second.isBound());
}

void TestPlatform::serialSendFailsAndCloseStopsTriggers() {
    PtyRig rig;
    ComPort::Settings s;
    s.baudRate = 115200;
    s.dtr = false;
    s.rts = false;
    rig.port->setSettings(s);
    QVERIFY(!rig.port->putBlock("x")); // not open yet
    QVERIFY(rig.port->open());
    QVERIFY(rig.port->putBlock(QByteArray::fromHex("23010101")));
    const int a = rig.port->addTimerTrigger();
    const int b = rig.port->addTimerTrigger();
    QSignalSpy spy(rig.port.get(), &ComPort::triggerTimer);
    rig.port->setTimerTrigger(a, 1, true);
    rig.port->setTimerTrigger(b, 2, true);
    // Closing comes before either trigger is due, at one and two ticks. The 250 ms wait below
    // outlasts both, so a trigger that survived the close would be seen.
    rig.port->close();
    QVERIFY(!rig.port->timerTriggerArmed(a));
    QVERIFY(!rig.port->timerTriggerArmed(b));
    QVERIFY(!spy.wait(250));
    QVERIFY(!rig.port->putChar(0x21));
    // The triggers work again after a new open; removed ones are gone for good.
    QVERIFY(rig.port->reopen());
    // The handle from before the close is still valid and only needs arming again.
    rig.port->setTimerTrigger(a, 1, true);
    QVERIFY(spy.wait(1000));
    QCOMPARE(spy.at(0).at(0).toInt(), a);
    rig.port->setTimerTrigger(b, 1, true);
    rig.port->removeAllTriggers();
    QVERIFY(!rig.port->timerTriggerArmed(b));
    // Arming a removed handle must do nothing, and the wait below must bring no signal from a or
    // b.
    rig.port->setTimerTrigger(b, 1, true);
    QVERIFY(!rig.port->timerTriggerArmed(b));
    QVERIFY(!spy.wait(200));
    QVERIFY(rig.port->addTimerTrigger() > b); // handles are never reused
}

void TestPlatform::fakePortCloseAndTriggerRemoval() {
    FakeComPort port;
    QVERIFY(port.open());
    const int h = port.addTimerTrigger();
    port.setTimerTrigger(h, 10, true);
    port.close();
    // fire() returns false for a trigger that is not armed, so this shows that close() disarmed
    // it.
    QVERIFY(!port.fire(h));
    QVERIFY(!port.putChar(1));
    QVERIFY(port.open());
    port.setTimerTrigger(h, 10, true);
    port.loseLine(); // a lost line leaves the triggers running
    QVERIFY(port.timerTriggerArmed(h));
    QVERIFY(!port.putBlock("ab"));
    port.removeAllTriggers();
    QVERIFY(!port.fire(h));
    QVERIFY(port.open());
    port.failSends = true;
    QVERIFY(!port.putBlock("ab"));
    port.failSends = false;
    // The nine bytes hold two whole frames of four and one byte over. takeFrames(4) returns the
    // two frames and leaves out the trailing ff.
    QVERIFY(port.putBlock(QByteArray::fromHex("2301010121000000ff")));
    QCOMPARE(port.takeFrames(4),
             (QList<QByteArray>{QByteArray::fromHex("23010101"), QByteArray::fromHex("21000000")}));
}

void TestPlatform::secs2Ticks_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("ticks");
    QTest::newRow("1 s") << 1 << 18;
    // The table follows 18.2 ticks a second with the fraction dropped: 3 * 18.2 = 54.6 gives 54,
    // not 55, and 5 * 18.2 gives 91, where a flat 18 would give 90.
    QTest::newRow("3 s") << 3 << 54;
    QTest::newRow("5 s") << 5 << 91;
    QTest::newRow("10 s") << 10 << 182;
    QTest::newRow("30 s") << 30 << 546;
    QTest::newRow("0") << 0 << 0;
}

void TestPlatform::secs2Ticks() {
    QFETCH(int, seconds);
    QFETCH(int, ticks);
    QCOMPARE(ComPort::Secs2Ticks(seconds), ticks);
}

void TestPlatform::windowTimerEnableDoesNotRestart() {
    WindowTimer t(500);
    QSignalSpy spy(&t, &WindowTimer::timeout);
    QElapsedTimer clock;
    clock.start();
    t.setEnabled(true);
    // Switched on again half-way: the period still ends 500 ms after the first switch-on
    // (a restart would end it at 750 ms at the earliest).
    QTest::qWait(250);
    t.setEnabled(true);
    QVERIFY(spy.wait(2000));
    const qint64 first = clock.elapsed();
    // The limit lies between the two possible outcomes, 500 ms for a kept period and 750 ms for a
    // restarted one, with room for a late timer.
    QVERIFY2(first < 700, qPrintable(QString::number(first)));
    QVERIFY(t.enabled());
    QVERIFY(spy.wait(2000)); // it repeats
    t.setEnabled(false);
    QVERIFY(!t.enabled());
    const int n = int(spy.count());
    // Waits longer than one full period, so a timer still running would have raised the count.
    QTest::qWait(600);
    QCOMPARE(int(spy.count()), n);
}

void TestPlatform::inputBoxOkAndCancel() {
    QtPrompter p;
    QString seen;
    const auto drive = [&](const QByteArray& keys, bool accept) {
        // inputBox() blocks in the dialog's own event loop, so the keys must be queued before the
        // call; the zero timer fires once that loop runs. The keys and the flag are captured by
        // value because drive() has returned by then.
        QTimer::singleShot(0, [&, keys, accept] {
            auto* dlg = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            // Records the title, the prompt and the initial text before the typing below replaces
            // that text.
            seen = dlg->windowTitle() + QLatin1Char('|') + dlg->labelText() + QLatin1Char('|') +
                   dlg->textValue();
            auto* edit = dlg->findChild<QLineEdit*>();
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromLatin1(keys));
            QTest::keyClick(edit, accept ? Qt::Key_Return : Qt::Key_Escape);
        });
    };
    drive("10.0.0.7", true);
    const auto typed =
        p.inputBox(QStringLiteral("Работа по ЛВС"), QStringLiteral("Введите IP-адрес ППК"),
                   QStringLiteral("192.168.1.249"));
    QCOMPARE(seen, QStringLiteral("Работа по ЛВС|Введите IP-адрес ППК|192.168.1.249"));
    QCOMPARE(typed, std::optional<QString>(QStringLiteral("10.0.0.7")));
    // Cancelling must give an empty optional: neither the text typed before Escape nor the initial
    // value "v" may come back.
    drive("1.2.3.4", false);
    QCOMPARE(p.inputBox(QStringLiteral("c"), QStringLiteral("p"), QStringLiteral("v")),
             std::optional<QString>());
}

QTEST_MAIN(TestPlatform)
#include "test_platform.moc"
