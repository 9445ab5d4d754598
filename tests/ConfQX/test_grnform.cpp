// The GRN module configurator driven through its widgets: start, cell rules, in-place editors,
// help line, checks, save and load, exit.
#include "cp1251.h"
#include "formrig.h"
#include "grnexpected.h"
#include "grnform.h"
#include "grnprofile.h"
#include "pumpwait.h"
#include "scriptedprompter.h"
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The frame expected on the port once the window is shown with an open port. Tests that compare
// the whole of port.sent with it also prove that no write frame followed. fromHex skips the blank,
// so it only groups the digits.
const QByteArray PollBytes = QByteArray::fromHex("230101 01B8B2");

// One program window on a fake port with a scripted prompter, created and shown as at start.
struct Fixture {
    // Members are built in the order declared and destroyed in reverse, so profile, port and
    // prompter must stay above form, whose initializer uses them.
    ConfProfile profile = grnProfile();
    FakeComPort port;
    ScriptedPrompter prompter;
    GrnForm form{profile, port, prompter};

    // With online false the port refuses to open. With show false the start stops after
    // formCreate, so that a test can look at the state between the two steps or change the port
    // before it calls formShow itself.
    explicit Fixture(bool online = true, bool show = true) {
        // The result of opening and the answer to the offline question must both be in place
        // before formCreate runs, because it tries the port and asks at once.
        port.openResult = online;
        if (!online)
            prompter.answer(MsgResult::Yes); // go on offline
        form.formCreate();
        if (show) {
            // formShow is the second half of the start: it fills in the factory settings and lets
            // the first poll go out. Without it the cells stay empty.
            form.show();
            form.formShow();
        }
    }

    StringGrid* grid() { return form.gridSystem(); }
    // Column first, then row, as in StringGrid. Row 0 holds the headers and column 0 the relay
    // names, so relay n is row n.
    QString cell(int col, int row) { return grid()->cells(col, row); }
    // The device answers the poll: the link is up.
    void connectLink() {
        port.inject(QByteArray(1, char(ReplyAck)));
        // Drops the poll of the start, so that a later comparison of port.sent sees just what the
        // test itself caused.
        port.sent.clear();
    }
    void click(int col, int row) { support::clickCell(grid(), col, row); }
    static void moveMouse(QWidget* w, const QPoint& pos) { support::moveOver(w, pos); }
    // Null while no cell is being edited. Fetch it again after each step that may open or close an
    // editor instead of keeping the pointer.
    QLineEdit* editor() { return form.cellDelegate()->editor(); }
    void selectModule(const QString& text) {
        // findText gives -1 for a text that is not in the list, and setCurrentIndex(-1) clears the
        // choice. An empty text is therefore the way to get a form without a module.
        form.editAccount()->setCurrentIndex(form.editAccount()->findText(text));
    }
    // The texts of columns 1 to 7 in the order use, delay, on-time, blocking, switch-on, restored
    // and fault code. The relay name is left out, so column c is item c - 1.
    QStringList row(int r) {
        QStringList out;
        for (int c = 1; c < GrnForm::ColumnCount; ++c)
            out << cell(c, r);
        return out;
    }
};

// Builds an expected row from plain UTF-8 literals. An empty literal stays an item of its own and
// holds the place of an empty cell.
QStringList L(std::initializer_list<const char*> items) {
    QStringList out;
    for (const char* s : items)
        out << QString::fromUtf8(s);
    return out;
}

// Types text character by character as key events carrying that text, also characters that
// have no key of their own (Cyrillic, control characters).
void typeText(QWidget* w, const QString& text) {
    // The key is Key_unknown, so a tab in the text does not act as the Tab key and \x7f not as
    // Delete. sendEvent returns after the widget has handled the event, so the effect can be
    // checked right away.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

// Six bytes, as long as one record. A whole file is therefore a multiple of 6: 6 + 38 * 6 = 234
// bytes.
QByteArray signature() {
    return toCp1251(QStringLiteral("ТАВГРН"));
}

// Takes pairs of address and data in file order; {9, 0x12} becomes 3B 09 00 12 9E 14. The CRCs
// come from the program's own WriteList, so files made here do not check the CRC code. The fixed
// bytes of grnFactoryFile11 do that.
QByteArray frames(const QList<QPair<int, int>>& recs) {
    WriteList l;
    for (const auto& r : recs)
        l.add(static_cast<quint16>(r.first), static_cast<quint8>(r.second));
    return l.toByteArray();
}

using support::readFile;
using support::writeFile;

// The data byte of the first record with this address, or -1 if there is none. A byte is 0 to 255,
// so -1 cannot be mistaken for data.
int dataAt(const WriteList& list, quint16 addr) {
    for (const DevFrame& f : list.records())
        if (f.address() == addr)
            return f.Data;
    return -1;
}

// A form state unlike the factory settings, to see that nothing changed.
void setUnusualState(Fixture& f) {
    // Starts from the factory settings and changes the module, both limits and something in each
    // relay, so that a partly applied load shows up whichever field it touched.
    GrnSettings s = grn::factorySettings();
    s.account = QStringLiteral("1C");
    s.relays[0].delay = QStringLiteral("7");
    // relays counts from 0, so this is relay 2. It gets the state that switching a relay off in
    // the grid leaves: a minus and three empty cells.
    s.relays[1].use = QStringLiteral("-");
    s.relays[1].delay.clear();
    s.relays[1].onTime.clear();
    s.relays[1].block.clear();
    s.relays[2].block = QStringLiteral("+");
    // Not a hexadecimal number: the settings hold the cell's text as it is, and the fallback to
    // the factory code comes with the write.
    s.relays[3].fault = QStringLiteral("ZZ");
    // 13.81 V has a hundredth that the field does not show. If something rewrote the field from
    // its shown text, 1381 would become 1380 and the comparison would fail.
    s.umaxCentis = 1381;
    s.uminCentis = 990;
    f.form.setSettings(s);
}

} // namespace

// QtTest runs each slot as a test, apart from init and the slots ending in _data, which fill the
// table for the test of the same name. Each test builds its own Fixture, so no form state passes
// from one to the next.
class TestGrnForm : public QObject {
    Q_OBJECT
private slots:
    // The closing flag is static and outlives a Fixture, so a confirmed exit could leave it set
    // for the next test. QtTest calls init before each test and before each row of a table.
    void init() { PumpWait::setClosing(false); }

    void formLayout();
    void createLeavesCellsEmpty();
    void startOnline();
    void startOffline();
    void portCheckAtShowFails();
    void cellRules_data();
    void cellRules();
    void cellToggledTwice();
    void cursorKeysSelect();
    void typing_data();
    void typing();
    void editorTextTakenByWrite();
    void tabEndsEditing();
    void noTypedTextCrashes();
    void help_data();
    void help();
    void helpEmptiedOnBackground();
    void checks_data();
    void checks();
    void factoryFileWithModule11();
    void savePresetFollowsModule();
    void saveRefusedWithoutModule();
    void refusedSaveKeepsExistingFile();
    void supplyLimitsKeepHundredths();
    void saveLoadRoundTrip();
    void load_data();
    void load();
    void badFilesLeaveFormUnchanged_data();
    void badFilesLeaveFormUnchanged();
    void moduleOutOfRangeRefusesWrite();
    void exitQuestion_data();
    void exitQuestion();
};

void TestGrnForm::formLayout() {
    Fixture f;
    QCOMPARE(f.form.windowTitle(), QStringLiteral("Конфигуратор ГРН (01.08.12)"));
    // The controls are found by object name, so renaming one in the form breaks this test.
    // QVERIFY2 prints the name that is missing.
    for (const char* name : {"EditAccount", "AccountLbl", "Umax_Edit", "Umin_Edit", "GridSystem",
                             "Help", "SB", "RxClock1", "Gauge", "WrBtn"})
        QVERIFY2(f.form.findChild<QWidget*>(QString::fromLatin1(name)), name);
    QCOMPARE(f.form.findChild<QLabel*>(QStringLiteral("AccountLbl"))->text(),
             QStringLiteral("Номер ГРН"));
    QStringList labels;
    // The captions of the two voltage fields are looked for by text among all labels, so neither
    // their order nor further labels matter here.
    for (QLabel* l : f.form.findChildren<QLabel*>())
        labels << l->text();
    QVERIFY(labels.contains(QStringLiteral("Umax, в =")));
    QVERIFY(labels.contains(QStringLiteral("Umin, в =")));

    QComboBox* acc = f.form.editAccount();
    QVERIFY(!acc->isEditable());
    // The modules are hexadecimal, 11 to 1E: 0x1E - 0x11 + 1 = 14 items. The index is the module
    // less 0x11, so 1A is item 9 and 1E is item 13.
    QCOMPARE(acc->count(), 14);
    QCOMPARE(acc->itemText(0), QStringLiteral("11"));
    QCOMPARE(acc->itemText(9), QStringLiteral("1A"));
    QCOMPARE(acc->itemText(13), QStringLiteral("1E"));

    // The two bounds differ, so the fields by themselves allow a lower limit above the upper one.
    // The write has to compare them, see checks().
    QCOMPARE(f.form.umaxEdit()->maximum(), 35.0);
    QCOMPARE(f.form.uminEdit()->maximum(), 38.0);
    for (VoltEdit* e : {f.form.umaxEdit(), f.form.uminEdit()}) {
        QCOMPARE(e->minimum(), 0.0);
        QCOMPARE(e->singleStep(), 0.1);
        QCOMPARE(e->decimals(), 1);
        // Four characters are just enough for two digits, the point and one decimal, as in 20.0.
        QCOMPARE(e->findChild<QLineEdit*>()->maxLength(), 4);
    }

    StringGrid* g = f.grid();
    QCOMPARE(g->columnCount(), 8);
    QCOMPARE(g->rowCount(), 5);
    // The leading blanks are part of the header texts and are compared too.
    const QStringList headers = {QString(),
                                 QStringLiteral("Подкл"),
                                 QStringLiteral("  Тз вкл, сек"),
                                 QStringLiteral("  Твкл, сек"),
                                 QStringLiteral("Блокировка"),
                                 QStringLiteral("  Вкл."),
                                 QStringLiteral(" Восст."),
                                 QStringLiteral(" Неиспр.")};
    // The widths add up to 690, the viewport width checked below: 60 + 50 + 120 + 120 + 100 + 3 *
    // 80. Change one column and that number must follow.
    const QList<int> widths = {60, 50, 120, 120, 100, 80, 80, 80};
    for (int c = 0; c < 8; ++c) {
        QCOMPARE(g->cells(c, 0), headers[c]);
        QCOMPARE(g->columnWidth(c), widths[c]);
    }
    for (int r = 1; r <= 4; ++r) {
        QCOMPARE(g->cells(0, r), QStringLiteral("Реле %1").arg(r));
        QCOMPARE(g->rowHeight(r), 20);
    }
    // The columns fill the grid: no empty strip beside the last one.
    QCOMPARE(g->viewport()->width(), 690);
    // The frame takes its width on the left and on the right, so the outer width must allow for
    // both or the last column would be cut off. The scroll bars are off and take no room.
    QCOMPARE(g->width(), 690 + 2 * g->frameWidth());
    QCOMPARE(g->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(g->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(g->showGrid());
    QCOMPARE(f.form.helpPnl()->text(), QString());

    // The menu: ItemWr, a disabled spacer of four blanks, ItemSave, ItemLoad, a disabled empty
    // spacer, ItemDefault, a spacer of five blanks, ItemExit.
    const QList<QAction*> menu = f.form.menuBar()->actions();
    const QStringList menuTexts = {QStringLiteral("Записать"),
                                   QStringLiteral("    "),
                                   QStringLiteral("Сохранить"),
                                   QStringLiteral("Загрузить"),
                                   QString(),
                                   QStringLiteral("Заводские установки"),
                                   QStringLiteral("     "),
                                   QStringLiteral("Выход")};
    // The spacers at positions 1 and 4 are disabled, but the one at 6 is enabled.
    const QList<bool> menuEnabled = {true, false, true, true, false, true, true, true};
    // QCOMPARE leaves the test when it fails, so a menu of another length never reaches the loop,
    // which would index past the end of the lists.
    QCOMPARE(menu.size(), menuTexts.size());
    for (int i = 0; i < menu.size(); ++i) {
        QCOMPARE(menu[i]->text(), menuTexts[i]);
        QCOMPARE(menu[i]->isEnabled(), menuEnabled[i]);
    }
    // Spacers count as positions, so the real items are at 0, 2, 3, 5 and 7. This ties each
    // accessor to the action the user sees at that place.
    QCOMPARE(menu[0], f.form.itemWr());
    QCOMPARE(menu[2], f.form.itemSave());
    QCOMPARE(menu[3], f.form.itemLoad());
    QCOMPARE(menu[5], f.form.itemDefault());
    QCOMPARE(menu[7], f.form.itemExit());
}

void TestGrnForm::createLeavesCellsEmpty() {
    // Stops after formCreate. Compare startOnline, where the same port and cells are looked at
    // after formShow as well.
    Fixture f(true, false);
    for (int r = 1; r <= 4; ++r)
        QCOMPARE(f.row(r), QStringList(7, QString()));
    QVERIFY(f.port.sent.isEmpty());
}

void TestGrnForm::startOnline() {
    Fixture f;
    QCOMPARE(f.form.settings(), grn::factorySettings());
    // The start chooses no module, so the user must pick one before a write or a save is accepted.
    QCOMPARE(f.form.editAccount()->currentIndex(), -1);
    QCOMPARE(f.form.editAccount()->currentText(), QString());
    QCOMPARE(f.form.umaxEdit()->text(), QStringLiteral("20.0"));
    QCOMPARE(f.form.uminEdit()->text(), QStringLiteral("10.0"));
    QCOMPARE(f.row(1), L({"+", "0", "0", "-", "11", "21", "31"}));
    QCOMPARE(f.row(4), L({"+", "0", "0", "-", "14", "24", "34"}));
    // focusWidget of the form names the child that has the focus within this window, so the check
    // does not need the window to be the active one.
    QCOMPARE(f.form.focusWidget(), f.form.editAccount());
    QCOMPARE(f.port.sent.toHex(' '), PollBytes.toHex(' '));
    QCOMPARE(f.port.armedTicks(f.form.link().linkTrigger()), 2);
    QVERIFY(f.prompter.boxes.isEmpty());
}

void TestGrnForm::startOffline() {
    Fixture f(false);
    // One box in all: the Yes queued by the Fixture lets the start go on, and formShow does not
    // ask again.
    QCOMPARE(f.prompter.boxes.size(), 1);
    QCOMPARE(f.prompter.boxes[0].text,
             QStringLiteral("Нет доступного Com-порта. Работа в автономном режиме. Продолжить?"));
    QCOMPARE(f.prompter.boxes[0].caption, QStringLiteral("Оборудование"));
    QCOMPARE(f.prompter.boxes[0].flags, 0x40034u);
    QCOMPARE(f.form.statusText(), QStringLiteral("Автономный"));
    QVERIFY(f.form.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(f.form.settings(), grn::factorySettings());
    // formShow ran here too and filled in the settings, but without a port no poll may go out.
    QVERIFY(f.port.sent.isEmpty());
}

void TestGrnForm::portCheckAtShowFails() {
    Fixture f(true, false);
    // The port opened well in formCreate and is lost before formShow. This reaches the second port
    // check, which ends the program instead of offering work offline.
    f.port.close();
    f.port.openResult = false;
    f.form.show();
    QVERIFY(!f.form.formShow());
    QCOMPARE(f.prompter.boxes.size(), 1); // no exit question
    QCOMPARE(f.prompter.boxes[0].text, QStringLiteral("Нет доступного Com-порта!"));
    QCOMPARE(f.prompter.boxes[0].caption, QStringLiteral("Оборудование"));
    QCOMPARE(f.prompter.boxes[0].flags, 0x40010u);
    // The close counts as confirmed already, so the form can close without asking the user whether
    // to leave.
    QVERIFY(f.form.closeConfirmed());
    QVERIFY(f.port.sent.isEmpty());
    // The factory settings came first.
    QCOMPARE(f.form.settings(), grn::factorySettings());
}

// One click on a cell of row 2, starting from the given cells of columns 1 to 7.
void TestGrnForm::cellRules_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("col");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("editorMask"); // empty: no editor opens
    // The usual row of relay 2. Its codes 12, 22 and 32 differ from those of the rows beside it,
    // so a change in the wrong row would be seen.
    const QStringList factory = L({"+", "0", "0", "-", "12", "22", "32"});
    const QStringList unused = L({"-", "", "", "", "12", "22", "32"});
    QTest::newRow("use off") << factory << 1 << unused << QString();
    QTest::newRow("use on") << unused << 1 << factory << QString();
    // Whatever is not a plus turns into a plus, and the delay, on-time and blocking go back to 0,
    // 0 and minus. The 15 and 20 that stood there are lost.
    QTest::newRow("use on from anything")
        << L({"x", "15", "20", "+", "12", "22", "32"}) << 1 << factory << QString();
    // Switching off empties the delay, on-time and blocking but leaves the three codes, so they
    // are still there when the relay is switched on again.
    QTest::newRow("use off keeps codes") << L({"+", "15", "20", "+", "AB", "CD", "EF"}) << 1
                                         << L({"-", "", "", "", "AB", "CD", "EF"}) << QString();
    QTest::newRow("block on") << factory << 4 << L({"+", "0", "0", "+", "12", "22", "32"})
                              << QString();
    QTest::newRow("block off") << L({"+", "0", "0", "+", "12", "22", "32"}) << 4 << factory
                               << QString();
    // Blocking looks at its own cell alone: the empty cell is not a plus, so it becomes one, even
    // though the relay is not in use.
    QTest::newRow("block on a relay not in use")
        << unused << 4 << L({"-", "", "", "+", "12", "22", "32"}) << QString();
    // In a Qt input mask 0 is a digit that may be left out and N is a letter or digit that must be
    // there. A time may therefore be short or empty, while a code needs both characters.
    QTest::newRow("delay editor") << factory << 2 << factory << QStringLiteral("0000");
    QTest::newRow("on-time editor") << factory << 3 << factory << QStringLiteral("0000");
    QTest::newRow("switch-on editor") << factory << 5 << factory << QStringLiteral("NN");
    QTest::newRow("restored editor") << factory << 6 << factory << QStringLiteral("NN");
    QTest::newRow("fault editor") << factory << 7 << factory << QStringLiteral("NN");
    // The column -1 is a marker: cellRules() then clicks on the header of column 3.
    QTest::newRow("header row does nothing") << factory << -1 << factory << QString();
    QTest::newRow("relay name does nothing") << factory << 0 << factory << QString();
}

void TestGrnForm::cellRules() {
    QFETCH(QStringList, before);
    QFETCH(int, col);
    QFETCH(QStringList, after);
    QFETCH(QString, editorMask);
    Fixture f;
    // setCells puts the texts in directly, without the click rules, so a row can start from states
    // that clicks would not produce.
    for (int c = 1; c <= 7; ++c)
        f.grid()->setCells(c, 2, before[c - 1]);
    if (col < 0)
        f.click(3, 0);
    else
        f.click(col, 2);
    QCOMPARE(f.row(2), after);
    // The other rows are untouched.
    QCOMPARE(f.row(1), L({"+", "0", "0", "-", "11", "21", "31"}));
    QCOMPARE(f.row(3), L({"+", "0", "0", "-", "13", "23", "33"}));
    if (editorMask.isEmpty()) {
        QVERIFY(!f.editor());
        // Looks for a visible line edit of any origin as well, since an editor not opened through
        // cellDelegate() would leave editor() null.
        for (QLineEdit* e : f.grid()->viewport()->findChildren<QLineEdit*>())
            QVERIFY(!e->isVisible());
    } else {
        QVERIFY(f.editor());
        QVERIFY(f.editor()->isVisible());
        QCOMPARE(f.editor()->inputMask(), editorMask);
        QCOMPARE(f.editor()->text(), before[col - 1]);
        QCOMPARE(f.grid()->currentColumn(), col);
        QCOMPARE(f.grid()->currentRow(), 2);
    }
    // The mask function is asked directly too. It must give an empty mask for the columns that
    // open no editor and for -1.
    QCOMPARE(GrnForm::gridSystemGetEditMask(col), editorMask);
}

void TestGrnForm::cellToggledTwice() {
    Fixture f;
    f.click(1, 3);
    QCOMPARE(f.row(3), L({"-", "", "", "", "13", "23", "33"}));
    f.click(1, 3);
    QCOMPARE(f.row(3), L({"+", "0", "0", "-", "13", "23", "33"}));
    // Three clicks on the same cell go from minus to plus, minus and plus. A repeated click must
    // toggle although the selected cell does not change.
    f.click(4, 3);
    f.click(4, 3);
    f.click(4, 3);
    QCOMPARE(f.cell(4, 3), QStringLiteral("+"));
}

void TestGrnForm::cursorKeysSelect() {
    Fixture f;
    f.click(3, 1); // editor opens in the on-time of relay 1
    QVERIFY(f.editor());
    // The typed text replaces the 0 that was there: the cell ends as 40, not 040.
    QTest::keyClicks(f.editor(), QStringLiteral("40"));
    // Down leaves the editor, takes its text and selects the cell below: a new editor.
    QTest::keyClick(f.editor(), Qt::Key_Down);
    QCOMPARE(f.cell(3, 1), QStringLiteral("40"));
    QCOMPARE(f.grid()->currentRow(), 2);
    QVERIFY(f.editor());
    QTest::keyClick(f.editor(), Qt::Key_Escape);
    // The editor is not gone as soon as the key is handled; the event loop has to run before
    // editor() is null.
    QCoreApplication::processEvents();
    QVERIFY(!f.editor());
    // Right from column 3 selects column 4: it toggles, no editor.
    QTest::keyClick(f.grid(), Qt::Key_Right);
    // Selecting with the cursor keys counts as a click, so merely moving onto column 4 changes the
    // blocking of that relay.
    QCOMPARE(f.cell(4, 2), QStringLiteral("+"));
    QVERIFY(!f.editor());
    // Left back to column 3 opens the editor again; Up from row 1 goes nowhere.
    QTest::keyClick(f.grid(), Qt::Key_Left);
    QVERIFY(f.editor());
    QCOMPARE(f.grid()->currentColumn(), 3);
}

// Typing into the editor of row 1, ending with Enter, Escape or a click on another cell.
void TestGrnForm::typing_data() {
    // cellAfter is the text of the cell once the write is done, and addr and data name the record
    // the typed text must end up in.
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("cellAfter");
    QTest::addColumn<int>("addr");
    QTest::addColumn<int>("data");
    // A delay is at most 1270 s and is sent in steps of 5 s. 1300 is cut to 1270, put back into
    // the cell and sent as 1270 / 5 = 254.
    QTest::newRow("delay 1300, rewritten by the write")
        << 2 << QStringLiteral("1300") << QStringLiteral("enter") << QStringLiteral("1270") << 0
        << 254;
    // The on-time may be one step longer than the delay: 1300 is cut to 1275 and sent as 1275 / 5
    // = 255.
    QTest::newRow("on-time 1300") << 3 << QStringLiteral("1300") << QStringLiteral("enter")
                                  << QStringLiteral("1275") << 4 << 255;
    // Within the limit the cell is not rewritten. 7 / 5 gives 1 with the rest dropped, so the cell
    // still says 7 while the device gets 5 s.
    QTest::newRow("delay 7") << 2 << QStringLiteral("7") << QStringLiteral("click")
                             << QStringLiteral("7") << 0 << 1;
    QTest::newRow("delay letters dropped")
        << 2 << QStringLiteral("1x5") << QStringLiteral("enter") << QStringLiteral("15") << 0 << 3;
    // The mask has four places and the fifth digit is lost. 1234 / 5 gives 246, the rest of 4
    // being dropped.
    QTest::newRow("delay five digits") << 2 << QStringLiteral("12345") << QStringLiteral("enter")
                                       << QStringLiteral("1234") << 0 << 246;
    // An empty time is allowed by the mask, stays empty in the cell and is sent as 0.
    QTest::newRow("delay emptied")
        << 2 << QStringLiteral("\b") << QStringLiteral("enter") << QString() << 0 << 0;
    QTest::newRow("escape keeps the cell")
        << 2 << QStringLiteral("55") << QStringLiteral("escape") << QStringLiteral("0") << 0 << 0;
    // Address 42 is the switch-on code of relay 1. Lower case is read as hexadecimal, and the
    // write leaves the cell as typed.
    QTest::newRow("code ab") << 5 << QStringLiteral("ab") << QStringLiteral("enter")
                             << QStringLiteral("ab") << 42 << 0xAB;
    // The mask lets any letter through, so ZZ reaches the cell. It is no hexadecimal number, so
    // the write sends the factory code of that relay and column, 0x21, and leaves the cell alone.
    QTest::newRow("code ZZ takes the fallback")
        << 6 << QStringLiteral("ZZ") << QStringLiteral("click") << QStringLiteral("ZZ") << 35
        << 0x21;
    // One wrong digit is enough: the whole code is replaced by the factory one, and the valid 1 is
    // not used.
    QTest::newRow("code G1 takes the fallback")
        << 7 << QStringLiteral("G1") << QStringLiteral("enter") << QStringLiteral("G1") << 34
        << 0x31;
    // One character does not fill the mask NN, so leaving the editor drops the text and the cell
    // keeps its 31.
    QTest::newRow("code of one character is not taken")
        << 7 << QStringLiteral("A") << QStringLiteral("click") << QStringLiteral("31") << 34
        << 0x31;
    QTest::newRow("code emptied is not taken")
        << 5 << QStringLiteral("\b") << QStringLiteral("click") << QStringLiteral("11") << 42
        << 0x11;
    QTest::newRow("code symbols dropped")
        << 5 << QStringLiteral("+-$7.8") << QStringLiteral("enter") << QStringLiteral("78") << 42
        << 0x78;
    // The mask takes a Cyrillic letter as a letter, but it is no hexadecimal digit, so the factory
    // code 0x11 is sent.
    QTest::newRow("code with a Cyrillic letter takes the fallback")
        << 5 << QStringLiteral("Ж8") << QStringLiteral("enter") << QStringLiteral("Ж8") << 42
        << 0x11;
}

void TestGrnForm::typing() {
    QFETCH(int, col);
    QFETCH(QString, keys);
    QFETCH(QString, end);
    QFETCH(QString, cellAfter);
    QFETCH(int, addr);
    QFETCH(int, data);
    Fixture f;
    // Without a module the write would be refused and there would be no records to look at.
    f.selectModule(QStringLiteral("11"));
    f.click(col, 1);
    QLineEdit* e = f.editor();
    QVERIFY(e);
    for (const QChar ch : keys) {
        // The backspace character in the table stands for a press of Delete, which removes the
        // text selected when the editor opened.
        if (ch == QLatin1Char('\b'))
            QTest::keyClick(e, Qt::Key_Delete);
        else
            typeText(e, QString(ch));
    }
    if (end == QLatin1String("enter")) {
        QTest::keyClick(e, Qt::Key_Return);
        QCoreApplication::processEvents();
        // An incomplete code keeps the editor open.
        if (f.editor())
            f.click(1, 4);
    } else if (end == QLatin1String("escape")) {
        QTest::keyClick(e, Qt::Key_Escape);
        QCoreApplication::processEvents();
    } else {
        // Clicking elsewhere ends the editing. The cell belongs to relay 4, so the change of its
        // blocking touches neither the row nor the address under test.
        f.click(4, 4);
    }
    QCoreApplication::processEvents();
    QVERIFY(!f.editor());
    // The link is not up in this test, so the write just builds the list and keeps it for the
    // checks below.
    f.form.itemWr()->trigger();
    // Read after the write and not before, because the write itself puts a time above the limit
    // back into the cell as cut.
    QCOMPARE(f.cell(col, 1), cellAfter);
    QCOMPARE(f.form.writeList().count(), 38);
    QCOMPARE(dataAt(f.form.writeList(), static_cast<quint16>(addr)), data);
}

void TestGrnForm::editorTextTakenByWrite() {
    // The menu takes no focus from the editor; the write still sees what was typed.
    Fixture f;
    f.selectModule(QStringLiteral("13"));
    f.click(2, 3);
    QTest::keyClicks(f.editor(), QStringLiteral("2000"));
    f.form.itemWr()->trigger();
    // The write closes the open editor itself and takes its text before it reads the cells.
    // Otherwise the 2000 would be missing from the record.
    QVERIFY(!f.editor());
    QCOMPARE(f.cell(2, 3), QStringLiteral("1270"));
    // Address 2 is the delay of relay 3. The 2000 is cut to 1270, and 1270 / 5 = 254.
    QCOMPARE(dataAt(f.form.writeList(), 2), 254);
}

void TestGrnForm::tabEndsEditing() {
    // Tab takes the text and closes the editor, but moves nowhere: column 4 must not become
    // an editor past the cell rules.
    Fixture f;
    f.click(3, 2);
    QTest::keyClicks(f.editor(), QStringLiteral("15"));
    QTest::keyClick(f.editor(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    QVERIFY(!f.editor());
    QCOMPARE(f.cell(3, 2), QStringLiteral("15"));
    QCOMPARE(f.cell(4, 2), QStringLiteral("-"));
    // The current cell stays where it was. A move to column 4 would also have toggled the blocking
    // checked above.
    QCOMPARE(f.grid()->currentColumn(), 3);
}

void TestGrnForm::noTypedTextCrashes() {
    Fixture f;
    f.selectModule(QStringLiteral("1A"));
    // Digits, letters, signs, blanks, a Cyrillic letter and control characters. The underscore
    // also ends the \x7f escape, which would otherwise take the 0F after it as further hexadecimal
    // digits.
    const QString junk = QStringLiteral("9z$-+. ,1Ж\t%5e\x7f_0F");
    for (int col : {2, 3, 5, 6, 7}) {
        for (int r = 1; r <= 4; ++r) {
            // The editor of the cell before is still open with its junk, so each click also tests
            // leaving an editor with such text in it.
            f.click(col, r);
            QVERIFY(f.editor());
            typeText(f.editor(), junk);
            QCoreApplication::processEvents();
        }
    }
    for (VoltEdit* v : {f.form.umaxEdit(), f.form.uminEdit()}) {
        // Selected first, so that the typed characters replace the value and do not meet a field
        // that is already full.
        v->selectAll();
        typeText(v, QStringLiteral("99999.99,-e5Ж"));
        QVERIFY(v->value() >= 0.0 && v->value() <= v->maximum());
        // 3800 is the larger of the two bounds, 38.0 V of the lower limit. The line above checks
        // each field against its own maximum.
        QVERIFY(v->centivolts() >= 0 && v->centivolts() <= 3800);
    }
    f.form.itemWr()->trigger();
    QCoreApplication::processEvents();
    // Whatever was typed, every cell of the delay and on-time columns is a number within its
    // limit after a write, and the list is complete or refused with a message.
    if (f.prompter.boxes.isEmpty()) {
        QCOMPARE(f.form.writeList().count(), 38);
        for (int r = 1; r <= 4; ++r) {
            bool ok = true;
            // An empty cell counts as 0, as it does in the write. For other text toInt clears ok,
            // so the check fails on anything that is not a number.
            const int d = f.cell(2, r).trimmed().isEmpty() ? 0 : f.cell(2, r).toInt(&ok);
            QVERIFY(ok && d >= 0 && d <= 1270);
        }
    } else {
        // The typed characters may leave the lower limit above the upper one. That refusal is the
        // one message accepted here.
        QCOMPARE(f.prompter.boxes.last().text, QStringLiteral("Проверьте параметры питания!"));
    }
}

void TestGrnForm::help_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    const QString use = QStringLiteral("Применение реле (+применять/-неприменять)");
    const QString onTime =
        QStringLiteral("Длительность вкл 5-1275 сек, дискрет.-5 сек; 0-вкл постоянно");
    QTest::newRow("use") << 1 << 2 << use;
    QTest::newRow("delay") << 2 << 1
                           << QStringLiteral(
                                  "Задержка вкл. 5-1270 сек, дискрет.-5 сек; 0-вкл без задержки");
    // The column alone decides the text, so the header row gives the same help as the cells below
    // it.
    QTest::newRow("on-time in the header row") << 3 << 0 << onTime;
    QTest::newRow("on-time") << 3 << 4 << onTime;
    QTest::newRow("blocking") << 4 << 3
                              << QStringLiteral(
                                     "Блокировка включения реле датчиком двери (+да/-нет)");
    QTest::newRow("switch-on") << 5 << 1 << QStringLiteral("Код извещения \"включение реле\"");
    QTest::newRow("restored") << 6 << 0
                              << QStringLiteral("Код извещения \"восст. несправности\" реле");
    QTest::newRow("fault") << 7 << 4 << QStringLiteral("Код извещения \"несправность\" реле");
    QTest::newRow("relay names") << 0 << 2 << QString();
    QTest::newRow("corner") << 0 << 0 << QString();
    QTest::newRow("outside the cells") << -1 << -1 << QString();
}

void TestGrnForm::help() {
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, text);
    Fixture f;
    QWidget* vp = f.grid()->viewport();
    // Without this first move the rows that expect an empty line would also pass on a form that
    // never shows any help.
    f.moveMouse(vp, f.grid()->cellCenter(1, 1)); // some text first
    // The cells fill the viewport: "outside" is a point beyond them, as a move reported
    // while a button holds the mouse.
    const QPoint pos = col < 0 ? QPoint(vp->width() + 2, 5) : f.grid()->cellCenter(col, row);
    f.moveMouse(vp, pos);
    QCOMPARE(f.form.helpPnl()->text(), text);
}

void TestGrnForm::helpEmptiedOnBackground() {
    Fixture f;
    f.moveMouse(f.grid()->viewport(), f.grid()->cellCenter(4, 1));
    QVERIFY(!f.form.helpPnl()->text().isEmpty());
    // Over another control the line stays.
    f.moveMouse(f.form.umaxEdit(), QPoint(3, 3));
    QVERIFY(!f.form.helpPnl()->text().isEmpty());
    QWidget* page = f.form.findChild<QWidget*>(QStringLiteral("GrnPage"));
    QVERIFY(page);
    // A point near the bottom left corner, on the bare page and not on a control. Only there does
    // the line go empty, while the field above left it alone.
    f.moveMouse(page, QPoint(2, page->height() - 2));
    QCOMPARE(f.form.helpPnl()->text(), QString());
}

void TestGrnForm::checks_data() {
    QTest::addColumn<QString>("module");
    QTest::addColumn<double>("umin");
    QTest::addColumn<double>("umax");
    QTest::addColumn<QString>("message");
    QTest::newRow("no module") << QString() << 10.0 << 20.0 << QStringLiteral("Проверьте номер!");
    // Both inputs are wrong, but one message appears: the module is checked first and the write
    // stops there.
    QTest::newRow("no module and bad limits")
        << QString() << 30.0 << 20.0 << QStringLiteral("Проверьте номер!");
    QTest::newRow("lower above upper")
        << QStringLiteral("11") << 12.1 << 12.0 << QStringLiteral("Проверьте параметры питания!");
    // The fields accept these values because their maximums differ, so the comparison in the write
    // has to catch them.
    QTest::newRow("lower 38 above upper 35")
        << QStringLiteral("1E") << 38.0 << 35.0 << QStringLiteral("Проверьте параметры питания!");
    // Equal limits are accepted; the lower one must be truly above the upper one to be refused.
    QTest::newRow("equal limits pass") << QStringLiteral("11") << 12.0 << 12.0 << QString();
    QTest::newRow("zero limits pass") << QStringLiteral("1E") << 0.0 << 0.0 << QString();
}

void TestGrnForm::checks() {
    QFETCH(QString, module);
    QFETCH(double, umin);
    QFETCH(double, umax);
    QFETCH(QString, message);
    Fixture f;
    // With the link up a write would really be sent, so an empty port.sent at the end proves the
    // refusal. It also clears the poll from port.sent.
    f.connectLink();
    f.selectModule(module);
    f.form.uminEdit()->setValue(umin);
    f.form.umaxEdit()->setValue(umax);
    // Takes the focus away from the module list first, so that finding it there afterwards shows
    // that the refusal put it back. This holds for wrong limits as well.
    f.grid()->setFocus();
    f.form.wrBtn()->click();
    if (message.isEmpty()) {
        QVERIFY(f.prompter.boxes.isEmpty());
        QCOMPARE(f.form.writeList().count(), 38);
        QVERIFY(f.form.link().writing());
        // The click sends the first record alone; the others wait for the device to acknowledge.
        QCOMPARE(f.port.sent.toHex(' '), f.form.writeList().at(0).toByteArray().toHex(' '));
        return;
    }
    QCOMPARE(f.prompter.boxes.size(), 1);
    QCOMPARE(f.prompter.boxes[0].text, message);
    QCOMPARE(f.prompter.boxes[0].caption, QStringLiteral("Ошибка"));
    QCOMPARE(f.prompter.boxes[0].flags, 0x40010u);
    QCOMPARE(f.form.focusWidget(), f.form.editAccount());
    QVERIFY(f.form.writeList().isEmpty());
    QVERIFY(!f.form.link().writing());
    QVERIFY(f.port.sent.isEmpty());
}

void TestGrnForm::factoryFileWithModule11() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g11_grn.vsg"));
    Fixture f;
    f.form.itemDefault()->trigger();
    // Chosen after the factory settings, because these come without a module.
    f.selectModule(QStringLiteral("11"));
    // Answers are queued before the action is triggered, since the dialog takes its answer while
    // trigger() is still running.
    f.prompter.saveAnswers.push_back(path);
    f.form.itemSave()->trigger();
    QVERIFY(f.prompter.boxes.isEmpty());
    const QByteArray expected = grnFactoryFile11();
    // Guards the expected bytes themselves: a record lost from the table shows here as a wrong
    // length, 6 + 38 * 6 = 234.
    QCOMPARE(expected.size(), 234);
    QCOMPARE(readFile(path).toHex(' '), expected.toHex(' '));
    // The records stay in the list; nothing went to the port beyond the first poll.
    QCOMPARE(f.form.writeList().toByteArray().toHex(' '), expected.mid(6).toHex(' '));
    QCOMPARE(f.port.sent.toHex(' '), PollBytes.toHex(' '));
    // The file mode ends with the save. If it stayed on, the next write would go to a file and not
    // to the device.
    QVERIFY(!f.form.saveToFile());

    QCOMPARE(f.prompter.saveDialogs.size(), 1);
    QCOMPARE(f.prompter.saveDialogs[0].fileName, QStringLiteral("g11_"));
    QCOMPARE(f.prompter.saveDialogs[0].filter,
             QStringLiteral("Файлы конфигурации ППК|*grn*.vsg|Все файлы|*grn*.*"));
    QCOMPARE(f.prompter.saveDialogs[0].defaultExt, QStringLiteral("*.vsg"));

    // The file loads back onto a changed form as the factory settings with module 11.
    setUnusualState(f);
    f.prompter.openAnswers.push_back(path);
    f.form.itemLoad()->trigger();
    QCOMPARE(f.prompter.openDialogs.size(), 1);
    QCOMPARE(f.prompter.openDialogs[0].filter,
             QStringLiteral("Файлы конфигурации ГРН|g*_*.vsg|Все файлы|*.*"));
    QCOMPARE(f.prompter.openDialogs[0].defaultExt, QStringLiteral("*.vsg"));
    // The factory settings have no module, so it is added to the expected state; the load takes it
    // from the record for address 9.
    GrnSettings want = grn::factorySettings();
    want.account = QStringLiteral("11");
    QCOMPARE(f.form.settings(), want);
    // The 38 records kept by the save are gone: a load leaves no list behind.
    QVERIFY(f.form.writeList().isEmpty());
}

void TestGrnForm::savePresetFollowsModule() {
    Fixture f;
    // Two modules in turn, to see that the proposed name is built anew for each save and not kept
    // from the one before.
    for (const QString& m : {QStringLiteral("1E"), QStringLiteral("15")}) {
        f.selectModule(m);
        // nullopt is a dialog left without choosing a file. The save then ends without a message
        // and with the file mode off.
        f.prompter.saveAnswers.push_back(std::nullopt); // cancelled
        f.form.itemSave()->trigger();
    }
    QCOMPARE(f.prompter.saveDialogs.size(), 2);
    QCOMPARE(f.prompter.saveDialogs[0].fileName, QStringLiteral("g1E_"));
    QCOMPARE(f.prompter.saveDialogs[1].fileName, QStringLiteral("g15_"));
    QVERIFY(f.prompter.boxes.isEmpty());
    QVERIFY(!f.form.saveToFile());
}

void TestGrnForm::saveRefusedWithoutModule() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g_grn.vsg"));
    Fixture f;
    f.prompter.saveAnswers.push_back(path);
    f.form.itemSave()->trigger();
    QCOMPARE(f.prompter.boxes.size(), 1);
    QCOMPARE(f.prompter.boxes[0].text, QStringLiteral("Не определен идентификатор устройства"));
    QCOMPARE(f.prompter.boxes[0].caption, QStringLiteral("Конфигурирование"));
    QCOMPARE(f.prompter.boxes[0].flags, 0x40010u);
    // The module is checked before the dialog opens. The queued path is never taken, and if it
    // were, the file would exist and the next check would fail.
    QVERIFY(f.prompter.saveDialogs.isEmpty());
    QVERIFY(!QFile::exists(path));
}

void TestGrnForm::refusedSaveKeepsExistingFile() {
    // The list is built before anything is written: a refused check leaves the chosen file as
    // it was, and the next write goes to the device.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g12_grn.vsg"));
    const QByteArray old = signature() + frames({{9, 0x12}, {8, 0x0F}});
    QVERIFY(writeFile(path, old));
    Fixture f;
    f.connectLink();
    f.selectModule(QStringLiteral("12"));
    // Above the factory upper limit of 20.0 V. This check comes after the file has been chosen,
    // unlike the one for the module.
    f.form.uminEdit()->setValue(21.0);
    f.prompter.saveAnswers.push_back(path);
    f.form.itemSave()->trigger();
    QCOMPARE(f.prompter.boxes.size(), 1);
    QCOMPARE(f.prompter.boxes[0].text, QStringLiteral("Проверьте параметры питания!"));
    QCOMPARE(f.prompter.boxes[0].caption, QStringLiteral("Ошибка"));
    QCOMPARE(readFile(path).toHex(' '), old.toHex(' '));
    QVERIFY(!f.form.saveToFile());
    QVERIFY(f.port.sent.isEmpty());

    // 11.0 V is below 20.0 V again, so the same form can write without being reset.
    f.form.uminEdit()->setValue(11.0);
    f.form.wrBtn()->click();
    QCOMPARE(f.prompter.boxes.size(), 1);
    QVERIFY(f.form.link().writing());
    // The first record is the module, address 9 with data 0x12. The other records follow once the
    // device answers.
    QCOMPARE(f.port.sent.toHex(' '), QByteArray::fromHex("3B0900129E14").toHex(' '));
    QCOMPARE(readFile(path).toHex(' '), old.toHex(' '));
}

void TestGrnForm::supplyLimitsKeepHundredths() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g1B_grn.vsg"));
    // 13.81 V as the lower and 13.82 V as the upper limit.
    QVERIFY(writeFile(
        path, signature() + frames({{9, 0x1B}, {11, 0x65}, {12, 0x05}, {13, 0x66}, {14, 0x05}})));
    Fixture f;
    f.form.loadFile(path);
    // Both fields show 13.8 although the loaded values are 1381 (0x0565) and 1382 (0x0566). The
    // low byte is at the lower address of each pair.
    QCOMPARE(f.form.uminEdit()->text(), QStringLiteral("13.8"));
    QCOMPARE(f.form.umaxEdit()->text(), QStringLiteral("13.8"));
    QCOMPARE(f.form.uminEdit()->centivolts(), 1381);
    // The write must take the stored hundredths. Built from the shown 13.8, all four bytes would
    // come from 1380 = 0x0564.
    f.form.itemWr()->trigger();
    QVERIFY(f.prompter.boxes.isEmpty());
    QCOMPARE(dataAt(f.form.writeList(), 11), 0x65);
    QCOMPARE(dataAt(f.form.writeList(), 12), 0x05);
    QCOMPARE(dataAt(f.form.writeList(), 13), 0x66);
    QCOMPARE(dataAt(f.form.writeList(), 14), 0x05);

    // What the user sets is taken as shown: 8.2 V is 820 = 0x0334.
    f.form.umaxEdit()->setValue(8.2);
    // 8.2 has no exact binary form, and 8.2 * 100 comes out just under 820. Cutting off the
    // decimals would give 819 = 0x0333, so the value has to be rounded.
    f.form.uminEdit()->setValue(8.2);
    f.form.itemWr()->trigger();
    QVERIFY(f.prompter.boxes.isEmpty());
    QCOMPARE(dataAt(f.form.writeList(), 13), 0x34);
    QCOMPARE(dataAt(f.form.writeList(), 14), 0x03);
    QCOMPARE(dataAt(f.form.writeList(), 11), 0x34);
    QCOMPARE(dataAt(f.form.writeList(), 12), 0x03);

    // A step from a loaded value starts from what is shown.
    f.form.loadFile(path);
    // From the shown 13.8 one step of 0.1 leads to 13.9, so 1390. Adding the step to the stored
    // 1382 would give 1392.
    f.form.umaxEdit()->stepUp();
    QCOMPARE(f.form.umaxEdit()->centivolts(), 1390);
    QCOMPARE(f.form.uminEdit()->centivolts(), 1381);
}

void TestGrnForm::saveLoadRoundTrip() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g1D_grn.vsg"));
    Fixture f;
    f.selectModule(QStringLiteral("1D"));
    f.form.umaxEdit()->setValue(13.8);
    f.form.uminEdit()->setValue(8.2);
    f.click(2, 1);
    // Sent as 7 / 5 = 1, so the file gives back 5 and not 7.
    QTest::keyClicks(f.editor(), QStringLiteral("7"));
    f.click(1, 2); // relay 2 not in use
    f.click(4, 3); // relay 3 blocked
    f.click(3, 3);
    QTest::keyClicks(f.editor(), QStringLiteral("1300"));
    f.click(5, 4);
    QTest::keyClicks(f.editor(), QStringLiteral("AB"));
    f.click(6, 4);
    QTest::keyClicks(f.editor(), QStringLiteral("cd"));
    f.click(7, 4);
    QTest::keyClicks(f.editor(), QStringLiteral("E0"));
    // Set directly, because the editor does not let a code be emptied. The file gets the factory
    // code, so row 2 comes back with 32.
    f.grid()->setCells(7, 2, QString()); // an empty fault code of relay 2
    f.prompter.saveAnswers.push_back(path);
    f.form.itemSave()->trigger();
    QVERIFY(f.prompter.boxes.isEmpty());
    QCOMPARE(readFile(path).size(), 234);

    // Puts all fields back to the factory settings, so that what is checked below can come from
    // the file alone.
    f.form.itemDefault()->trigger();
    f.prompter.openAnswers.push_back(path);
    f.form.itemLoad()->trigger();
    QVERIFY(f.prompter.boxes.isEmpty());
    QCOMPARE(f.form.editAccount()->currentText(), QStringLiteral("1D"));
    QCOMPARE(f.form.umaxEdit()->centivolts(), 1380);
    QCOMPARE(f.form.uminEdit()->centivolts(), 820);
    QCOMPARE(f.row(1), L({"+", "5", "0", "-", "11", "21", "31"}));
    // The relay comes back not in use with an empty delay, but on-time 0 and blocking minus, where
    // the click had left empty cells. An empty on-time is stored as 0 and an empty blocking as not
    // blocked.
    QCOMPARE(f.row(2), L({"-", "", "0", "-", "12", "22", "32"}));
    QCOMPARE(f.row(3), L({"+", "0", "1275", "+", "13", "23", "33"}));
    QCOMPARE(f.row(4), L({"+", "0", "0", "-", "AB", "CD", "E0"}));
}

// Files that load, onto the factory settings with module 12.
void TestGrnForm::load_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("rows"); // columns 1-7 of rows 1 to 4, joined by blanks
    QTest::addColumn<QString>("module");
    QTest::addColumn<int>("umax");
    QTest::addColumn<int>("umin");
    const QStringList factory =
        L({"+ 0 0 - 11 21 31", "+ 0 0 - 12 22 32", "+ 0 0 - 13 23 33", "+ 0 0 - 14 24 34"});
    // A file without records is valid and changes nothing: the module and the limits stay as they
    // were.
    QTest::newRow("signature only")
        << signature() << factory << QStringLiteral("12") << 2000 << 1000;
    QByteArray sig23 = signature();
    sig23[2] = 'x';
    sig23[3] = 'y';
    QTest::newRow("signature bytes 2 and 3 not compared")
        << sig23 + frames({{9, 0x15}}) << factory << QStringLiteral("15") << 2000 << 1000;
    // 0xFF at a delay address means that the relay is not in use, here relay 1. The 2 at address 1
    // is 2 * 5 = 10 s for relay 2. What the file does not name keeps its value.
    QTest::newRow("ends after address 0 and one more")
        << signature() + frames({{0, 0xFF}, {1, 0x02}})
        << L({"- _ 0 - 11 21 31", "+ 10 0 - 12 22 32", "+ 0 0 - 13 23 33", "+ 0 0 - 14 24 34"})
        << QStringLiteral("12") << 2000 << 1000;
    // The limit is 0x0910 = 2320, 23.20 V, and the on-time of relay 1 is 3 * 5 = 15 s. Both must
    // load although the first record is spoilt below.
    QByteArray junk = signature() + frames({{13, 0x10}, {14, 0x09}, {4, 3}});
    // The signature takes bytes 0 to 5, so byte 6 is the command of the first record and byte 6 +
    // 5 the last of its CRC.
    junk[6] = 0x23;                      // another command
    junk[6 + 5] = char(junk[6 + 5] ^ 1); // a wrong CRC
    QTest::newRow("commands and CRCs not looked at")
        << junk
        << L({"+ 0 15 - 11 21 31", "+ 0 0 - 12 22 32", "+ 0 0 - 13 23 33", "+ 0 0 - 14 24 34"})
        << QStringLiteral("12") << 2320 << 1000;
    // 0xFFFF is 65535 hundredths. Each field cuts it to its own maximum, 35.0 V and 38.0 V.
    QTest::newRow("limits beyond the fields' bounds")
        << signature() + frames({{13, 0xFF}, {14, 0xFF}, {11, 0xFF}, {12, 0xFF}}) << factory
        << QStringLiteral("12") << 3500 << 3800;
    // 0x0A has bits 1 and 3 set, which block relays 2 and 4. The low byte 0x64 of the upper limit
    // comes without its high byte at address 14, so the limit stays at 2000.
    QTest::newRow("upper limit as the last record")
        << signature() + frames({{8, 0x0A}, {13, 0x64}})
        << L({"+ 0 0 - 11 21 31", "+ 0 0 + 12 22 32", "+ 0 0 - 13 23 33", "+ 0 0 + 14 24 34"})
        << QStringLiteral("12") << 2000 << 1000;
    // The addresses run from fault to restored, with switch-on apart, while the grid shows
    // switch-on, restored, fault. The three codes of relay 3 must not be swapped.
    QTest::newRow("fault and restored codes in their columns")
        << signature() + frames({{38, 0xF3}, {39, 0xE3}, {44, 0xD3}})
        << L({"+ 0 0 - 11 21 31", "+ 0 0 - 12 22 32", "+ 0 0 - D3 E3 F3", "+ 0 0 - 14 24 34"})
        << QStringLiteral("12") << 2000 << 1000;
}

void TestGrnForm::load() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, rows);
    QFETCH(QString, module);
    QFETCH(int, umax);
    QFETCH(int, umin);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g12_.vsg"));
    QVERIFY(writeFile(path, file));
    Fixture f;
    // Chosen before the load, so that a file without a record for address 9 can be seen to keep
    // the module.
    f.selectModule(QStringLiteral("12"));
    f.form.loadFile(path);
    QVERIFY(f.prompter.boxes.isEmpty());
    // The underscore in the table marks an empty cell. It is removed here, which leaves two blanks
    // in a row, just as join makes them around an empty text.
    for (int r = 1; r <= 4; ++r)
        QCOMPARE(f.row(r).join(QLatin1Char(' ')),
                 QString(rows[r - 1]).replace(QLatin1Char('_'), QString()));
    QCOMPARE(f.form.editAccount()->currentText(), module);
    QCOMPARE(f.form.umaxEdit()->centivolts(), umax);
    QCOMPARE(f.form.uminEdit()->centivolts(), umin);
}

void TestGrnForm::badFilesLeaveFormUnchanged_data() {
    QTest::addColumn<QByteArray>("file"); // "<dir>" for a folder, "<none>" for a missing file
    QTest::addColumn<QString>("text");
    const QString io = QStringLiteral("Ошибка ввода-вывода");
    const QString bad = QStringLiteral("Нарушен формат файла конфигурации!");
    QTest::newRow("other signature")
        << toCp1251(QStringLiteral("ТАВРИ8")) + frames({{9, 0x11}}) << bad;
    // This row and the next change one byte each, the first and the last of the signature.
    // Together with the load() row on bytes 2 and 3 they pin down what is compared.
    QTest::newRow("first byte differs")
        << toCp1251(QStringLiteral("ЛАВГРН")) + frames({{9, 0x11}}) << bad;
    QTest::newRow("last byte differs")
        << toCp1251(QStringLiteral("ТАВГРМ")) + frames({{9, 0x11}}) << bad;
    QTest::newRow("empty") << QByteArray() << io;
    QTest::newRow("shorter than a record") << signature().left(3) << io;
    // 6 + 9 = 15 bytes, two and a half records. The first record is whole and names module 11, but
    // nothing of it may reach the form.
    QTest::newRow("length not a multiple of 6")
        << signature() + frames({{9, 0x11}, {8, 0x0F}}).left(9) << io;
    QTest::newRow("folder") << QByteArray("<dir>") << io;
    QTest::newRow("missing") << QByteArray("<none>") << io;
}

void TestGrnForm::badFilesLeaveFormUnchanged() {
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("g11_.vsg"));
    if (file == "<dir>")
        path = dir.path();
    else if (file != "<none>")
        QVERIFY(writeFile(path, file));
    Fixture f;
    setUnusualState(f);
    // Taken before the load and compared as a whole after it, so a load that stops halfway is
    // noticed.
    const GrnSettings before = f.form.settings();
    f.prompter.openAnswers.push_back(path);
    f.form.itemLoad()->trigger();
    QCOMPARE(f.prompter.boxes.size(), 1);
    // The beginning is compared, so the message may go on with details of the error. On failure
    // the full text is printed.
    QVERIFY2(f.prompter.boxes[0].text.startsWith(text), qPrintable(f.prompter.boxes[0].text));
    QCOMPARE(f.prompter.boxes[0].caption, QStringLiteral("Загрузка конфигурации"));
    QCOMPARE(f.prompter.boxes[0].flags, 0x40010u);
    QCOMPARE(f.form.settings(), before);
    // Checked in the field itself, where the hundredth that is not shown must have survived too.
    QCOMPARE(f.form.umaxEdit()->centivolts(), 1381);
    QVERIFY(f.form.writeList().isEmpty());
}

void TestGrnForm::moduleOutOfRangeRefusesWrite() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g1F_.vsg"));
    QVERIFY(writeFile(path, signature() + frames({{9, 0x1F}})));
    Fixture f;
    f.connectLink();
    // A valid module is chosen first, so the empty choice afterwards is the work of the load and
    // not the state at the start. 1F is one beyond the last item, 1E.
    f.selectModule(QStringLiteral("1E"));
    f.form.loadFile(path);
    QCOMPARE(f.form.editAccount()->currentIndex(), -1);
    QCOMPARE(f.form.editAccount()->currentText(), QString());
    f.form.wrBtn()->click();
    QCOMPARE(f.prompter.boxes.size(), 1);
    QCOMPARE(f.prompter.boxes[0].text, QStringLiteral("Проверьте номер!"));
    QVERIFY(f.port.sent.isEmpty());
}

void TestGrnForm::exitQuestion_data() {
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("portCloses");
    QTest::newRow("online, yes") << true << true << 1;
    QTest::newRow("online, no") << true << false << 0;
    // Offline the port never opened, so leaving the program must not try to close it.
    QTest::newRow("offline, yes: no port to close") << false << true << 0;
}

void TestGrnForm::exitQuestion() {
    QFETCH(bool, online);
    QFETCH(bool, yes);
    QFETCH(int, portCloses);
    Fixture f(online);
    f.selectModule(QStringLiteral("14"));
    f.form.itemWr()->trigger(); // not connected: the list is built and kept
    QCOMPARE(f.form.writeList().count(), 38);
    // Removes the box of the offline start, so that the exit question is the single one counted
    // below.
    f.prompter.clear();
    // Closes made before the exit are counted as well, so the test looks at the difference.
    const int closesBefore = f.port.closeCalls;
    f.prompter.answer(yes ? MsgResult::Yes : MsgResult::No);
    f.form.itemExit()->trigger();
    QCOMPARE(f.prompter.boxes.size(), 1);
    QCOMPARE(f.prompter.boxes[0].text,
             QStringLiteral("Вы действительно хотите завершить программу?"));
    QCOMPARE(f.prompter.boxes[0].caption, QStringLiteral("Завершение работы"));
    QCOMPARE(f.prompter.boxes[0].flags, 0x40124u);
    QCOMPARE(f.port.closeCalls - closesBefore, portCloses);
    // Yes confirms the close, frees the list and hides the window. No leaves all three as they
    // were, so the user can go on working.
    QCOMPARE(f.form.closeConfirmed(), yes);
    QCOMPARE(f.form.writeList().isEmpty(), yes);
    QCOMPARE(f.form.isVisible(), !yes);
    // init runs before a test and not after one, so the flag is also cleared here, before the
    // Fixture is destroyed.
    PumpWait::setClosing(false);
}

QTEST_MAIN(TestGrnForm)
#include "test_grnform.moc"
