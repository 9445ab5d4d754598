// The LTK communicator form driven through its controls, on a fake port and the scripted
// message boxes. Expected frames and files are written out by hand.
#include "ltkcodes.h"
#include "ltkfixture.h"
#include "settingssandbox.h"
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextEdit>

namespace {

using support::hex;

// Flags value that the identifier, PIN, missing-number, load and missing-identifier message boxes
// are compared with. The dial conversion error is different: its box is expected with 0x10 alone.
constexpr quint32 ErrorTopMost = 0x40010;

// Reads one control as text, so a whole expectation fits in a string such as "C12=75". A key is a
// grid cell ("C", column, row), a tab page ("tab:" and its name), an address box ("AdrMirdan[k]")
// or a control's object name. Checked and shown states read as "1" and "0". A key that fits none
// of these aborts the run, so a misspelt name can't pass as an empty value.
QString stateOf(const LtkRig& r, const QString& key) {
    // "C12" is column 1, row 2. This test comes first, so a control with a three-character name
    // starting with C couldn't be reached by its name.
    if (key.size() == 3 && key[0] == QLatin1Char('C'))
        return r.grid()->cells(key[1].digitValue(), key[2].digitValue());
    if (key.startsWith(QLatin1String("tab:"))) {
        // Kept in a variable because the pointer handed to tabShown() below points into this
        // array.
        const QByteArray page = key.mid(4).toLatin1();
        // MirdanSheet sits in the LTKControl tabs; every other page name is looked up in PageCh.
        const char* tabs = page == "MirdanSheet" ? "LTKControl" : "PageCh";
        return r.tabShown(tabs, page.constData()) ? QStringLiteral("1") : QStringLiteral("0");
    }
    if (key.startsWith(QLatin1String("AdrMirdan["))) {
        // The prefix has 10 characters and the closing bracket is one more: "AdrMirdan[14]" has 13
        // characters, so 2 are taken from position 10, giving 14.
        const int k = key.mid(10, key.size() - 11).toInt();
        return r.mirdan()->checked(k) ? QStringLiteral("1") : QStringLiteral("0");
    }
    // The search goes through all descendants of the form, so a control is found on whichever page
    // it lies.
    QObject* o = r.form->findChild<QObject*>(key);
    if (!o)
        qFatal("no control %s", qPrintable(key));
    if (auto* g = qobject_cast<RadioGroup*>(o))
        return QString::number(g->itemIndex());
    // QString::number() drops trailing zeros and keeps six significant digits: 600.0 reads as
    // "600" and 1440.0833 as "1440.08", the form the expected strings use.
    if (auto* s = qobject_cast<SpinEdit*>(o))
        return QString::number(s->value());
    if (auto* b = qobject_cast<QCheckBox*>(o))
        return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* e = qobject_cast<QLineEdit*>(o))
        return e->text();
    // qFatal() ends the process, so no value has to be returned on this path.
    qFatal("unknown control %s", qPrintable(key));
}

// Counterpart of stateOf() for preparing a form. Values are set from code, not clicked or typed,
// so key filters don't see them. "tab:" keys aren't understood here: which pages show follows from
// other controls, and such a key ends in the qFatal() below.
void setState(const LtkRig& r, const QString& key, const QString& value) {
    if (key.size() == 3 && key[0] == QLatin1Char('C')) {
        r.grid()->setCells(key[1].digitValue(), key[2].digitValue(), value);
        return;
    }
    if (key.startsWith(QLatin1String("AdrMirdan["))) {
        // Just "1" checks the item; any other text, an empty one included, clears it.
        r.mirdan()->setChecked(key.mid(10, key.size() - 11).toInt(), value == QLatin1String("1"));
        return;
    }
    QObject* o = r.form->findChild<QObject*>(key);
    // qobject_cast returns null for a null object, so a name that isn't found falls through all
    // four casts to the qFatal() at the end.
    if (auto* g = qobject_cast<RadioGroup*>(o))
        g->setItemIndex(value.toInt());
    else if (auto* s = qobject_cast<SpinEdit*>(o))
        s->setValue(value.toDouble());
    else if (auto* b = qobject_cast<QCheckBox*>(o))
        b->setChecked(value == QLatin1String("1"));
    else if (auto* e = qobject_cast<QLineEdit*>(o))
        e->setText(value);
    else
        qFatal("unknown control %s", qPrintable(key));
}

// Applies "key=value" strings in list order. The order matters where a control runs a rule on
// others: setting a channel box, for one, can reset the first channel and the line codes.
void applyStates(const LtkRig& r, const QStringList& states) {
    for (const QString& s : states) {
        // The split is at the first equals sign, and the value may be empty: "C12=" clears the
        // cell.
        const int eq = static_cast<int>(s.indexOf(QLatin1Char('=')));
        setState(r, s.left(eq), s.mid(eq + 1));
    }
}

// A file that can't be opened gives a marker text, so a test can tell it from a file that exists
// but is empty.
QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

// Runs the save as the menu does and returns what the file then holds. The dialog's answer has to
// be queued before the click, which takes it while it runs. After a refused save the result is the
// old content of the file, or "<missing>", so callers check the message boxes as well.
QByteArray saveTo(LtkRig& r, const QString& path) {
    r.prompter.saveAnswers.push_back(path);
    r.form->itemSaveClick();
    return readAll(path);
}

// A form that passes every check: identifier, one GSM and one telephone-line number.
void makeValid(const LtkRig& r) {
    // Four hexadecimal digits are required; checks() shows "12A" and "12G4" being refused.
    // setText() places the text without key events, so it has to be in its final upper case
    // already.
    r.edit("EditAccount")->setText(QStringLiteral("12AB"));
    r.edit("PGSM1")->setText(QStringLiteral("+7901"));
    r.edit("PTL1")->setText(QStringLiteral("123"));
}

// The typical configuration of the worked file, entered the way a user does.
void enterTypical(LtkRig& r) {
    // Typed in lower case on purpose: the field turns it into 12AB, which the preset file name and
    // addresses 7 and 8 must show.
    typeText(r.edit("EditAccount"), QStringLiteral("12ab"));
    r.group("ModeGroup")->button(4)->click();
    // The factory code A5 is still in the field, and typing would add to it instead of replacing
    // it.
    r.edit("OnLTKEdit")->clear();
    typeText(r.edit("OnLTKEdit"), QStringLiteral("B1"));
    // The factory settings leave both GSM-modem cells empty, so these two codes give addresses 84
    // and 92 values of their own.
    r.grid()->setCells(1, 2, QStringLiteral("75"));
    r.grid()->setCells(2, 2, QStringLiteral("85"));
    r.group("GroupCh")->button(1)->click();
    // Must come before the PIN is typed: checking the box fills the field with the preset PIN and
    // would overwrite the typed one.
    r.box("PinCheck")->click();
    r.edit("PinCod")->clear();
    typeText(r.edit("PinCod"), QStringLiteral("2468"));
    typeText(r.edit("PGSM1"), QStringLiteral("+7901"));
    // The Cyrillic letter is a dial character, not a digit; it goes into the file as code 0D
    // between the digits 8 and 4.
    typeText(r.edit("PTL1"), QStringLiteral("8г495"));
}

} // namespace

// Each test builds its own LtkRig, so no form state passes from one to the next; what they share
// is the settings store and the temporary directory. Tests with a _data partner run once per row,
// and Qt Test finds both through the slot names, so a pair must be renamed together. Most tests
// set controls, call build() and read the result by device address with byteAt(), or compare whole
// files byte by byte.
class TestLtkForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void createAppliesNoFactorySettings();
    void factorySettings();
    void factorySettingsKeepTheRest();
    void modeLayout_data();
    void modeLayout();
    void channelBoxes_data();
    void channelBoxes();
    void channelBoxSetAgainResetsFirstChannel();
    void contactIdCoupling();
    void pinField();
    void pinFromSetting();
    void testPeriodClamp_data();
    void testPeriodClamp();
    void keyFilters_data();
    void keyFilters();
    void tabLeavesFilteredEdits_data();
    void tabLeavesFilteredEdits();
    void backspaceAndAccountCase();
    void gainOnlyWithButtons();
    void pastedText();

    void checks_data();
    void checks();
    void workedFile();
    void modeThreeRecords();
    void fields_data();
    void fields();

    void decode_data();
    void decode();
    void saveLoadSave();
    void restoreCodesRoundTrip();
    void badFiles_data();
    void badFiles();
    void signatureBytesTwoAndThreeIgnored();
    void savePresetAndRefusal();
    void failedSaveKeepsFileAndNextWriteGoesToDevice();
    void offlineAndClose();

private:
    // Has to outlive every test, since init() and the forms use QSettings throughout the run.
    support::SettingsSandbox m_settings;
    QTemporaryDir m_dir; // the files the tests save and load
};

// When a check fails here, Qt Test runs none of the test functions, so no form is built before the
// settings and the directory are in place.
void TestLtkForm::initTestCase() {
    QVERIFY(m_settings.apply());
    QVERIFY(m_dir.isValid());
}

// Runs before every test function and every data row. pinFromSetting() leaves a PIN in the
// settings; without the removal a later form would fill its PIN field from it, and a test that
// counts on the preset PIN would depend on the run order.
void TestLtkForm::init() {
    QSettings s(QSettings::UserScope, QStringLiteral("Tavris"), QStringLiteral("LTK"));
    s.remove(QString::fromLatin1(PinSettingKey));
}

// ---------------------------------------------------------------- form and rules

void TestLtkForm::createAppliesNoFactorySettings() {
    // The second argument keeps the rig from showing the form, so the state between creation and
    // formShow() can be looked at. The other tests leave it out and start with the factory
    // settings applied.
    LtkRig r(true, false);
    QCOMPARE(r.form->windowTitle(), QStringLiteral("Конфигуратор ЛТК (01.08.12)"));
    // The values of the form description stand until the form is shown.
    QCOMPARE(r.edit("OnLTKEdit")->text(), QStringLiteral("DD"));
    // DD here, 120 and 1 below differ from the factory values 99, 600 and 2, so they would betray
    // settings applied too early. The line test period is 1440 in both states and can't tell them
    // apart.
    QCOMPARE(r.edit("TestEdit")->text(), QStringLiteral("DD"));
    QCOMPARE(r.spin("EditTestGSM")->value(), 120.0);
    QCOMPARE(r.spin("KuEdit")->value(), 1.0);
    QCOMPARE(r.spin("EditTestTL")->value(), 1440.0);
    QCOMPARE(r.grid()->cells(1, 1), QString());
    // Creation fills the headers and selects mode 0.
    QCOMPARE(r.group("ModeGroup")->itemIndex(), 0);
    // Column 0 holds the row names and row 0 the column names, so codes start at cell (1, 1). The
    // rest of the tests rely on this numbering.
    QCOMPARE(r.grid()->cells(0, 0), QStringLiteral("    Системные"));
    QCOMPARE(r.grid()->cells(1, 0), QStringLiteral("Тревога"));
    QCOMPARE(r.grid()->cells(2, 0), QStringLiteral("Восст."));
    QCOMPARE(r.grid()->cells(0, 1), QStringLiteral("Телефон"));
    QCOMPARE(r.grid()->cells(0, 2), QStringLiteral("GSM-модем"));
    QCOMPARE(r.grid()->cells(0, 3), QStringLiteral("Обрыв ЛС с ППК"));
    QCOMPARE(r.grid()->cells(0, 4), QStringLiteral("К.з. ЛС с ППК"));
    QCOMPARE(r.grid()->rowCount(), 5);
    QCOMPARE(r.currentPage("PageCh"), QStringLiteral("SheetCh"));
    // Creating the form must not talk to the device; the poll belongs to showing it.
    QCOMPARE(r.port.sent, QByteArray());
    // Showing: factory settings, SheetCh again, then the poll.
    r.tabs("PageCh")->setCurrentIndex(1);
    // Another page was selected just before, so finding SheetCh current afterwards proves that
    // showing the form switches back to it.
    r.form->formShow();
    QCOMPARE(r.edit("OnLTKEdit")->text(), QStringLiteral("A5"));
    QCOMPARE(r.currentPage("PageCh"), QStringLiteral("SheetCh"));
    QCOMPARE(r.port.sent, hex("230101 01B8B2"));
    QVERIFY(r.prompter.boxes.isEmpty());
}

// Checks the state every default rig starts from. Other tests build on these values: the 77 and 76
// in modeLayout(), the 600 in testPeriodClamp(), the 74 and 84 in channelBoxes().
void TestLtkForm::factorySettings() {
    LtkRig r;
    // Codes are keyed by column and row: C14 is the alarm code of the last row. C23 and C24 are
    // equal because the device holds a single restore code for both. For the addresses the first
    // and the last of the 15 items stand for the list.
    const QStringList expected = {
        QStringLiteral("C11=74"),          QStringLiteral("C12="),
        QStringLiteral("C13=76"),          QStringLiteral("C14=77"),
        QStringLiteral("C21=84"),          QStringLiteral("C22="),
        QStringLiteral("C23=86"),          QStringLiteral("C24=86"),
        QStringLiteral("OnLTKEdit=A5"),    QStringLiteral("EditAccount="),
        QStringLiteral("CheckTL=1"),       QStringLiteral("CheckGSM=1"),
        QStringLiteral("GroupCh=0"),       QStringLiteral("CountCallTL=3"),
        QStringLiteral("CountCallGSM=12"), QStringLiteral("CountRaundTL=4"),
        QStringLiteral("EditTestTL=1440"), QStringLiteral("WaitHS=15"),
        QStringLiteral("TestEdit=99"),     QStringLiteral("EditTestGSM=600"),
        QStringLiteral("DelaySendGSM=50"), QStringLiteral("KuEdit=2"),
        QStringLiteral("ModeGroup=0"),     QStringLiteral("GroupDial=1"),
        QStringLiteral("GroupProtokol=1"), QStringLiteral("GroupProtGSM=0"),
        QStringLiteral("PinCheck=0"),      QStringLiteral("tab:MirdanSheet=0"),
        QStringLiteral("tab:SheetTL=1"),   QStringLiteral("tab:SheetGSM=1"),
        QStringLiteral("tab:SheetGPRS=0"), QStringLiteral("tab:SheetRF=0"),
        QStringLiteral("AdrMirdan[0]=1"),  QStringLiteral("AdrMirdan[14]=1"),
    };
    for (const QString& e : expected) {
        const int eq = static_cast<int>(e.indexOf(QLatin1Char('=')));
        // The key is put back in front of the value, so a failed comparison names the control as
        // well as the two values.
        QCOMPARE(e.left(eq) + QLatin1Char('=') + stateOf(r, e.left(eq)), e);
    }
    // isHidden() looks at the widget's own flag. isVisible() would be false here in any case while
    // the window or the page isn't on the screen.
    QVERIFY(r.edit("PinCod")->isHidden());
    // The form's focusWidget() names the child that would get the focus, so this works without an
    // active window.
    QCOMPARE(r.form->focusWidget(), r.edit("EditAccount"));
    QCOMPARE(r.get<QTextEdit>("WarnMemo")->toPlainText(),
             QStringLiteral("ВНИМАНИЕ!\nПодключенние каналов должно \nсоответствовать подключению "
                            "\nканалов, выполненном при \nконфигурирование ППКП \"Таврис\""));
}

// Every value changed here differs from the factory state, so the comparisons tell kept fields
// from reset ones. Mode, line protocol, phone numbers, PIN control and address boxes stay; the
// identifier is emptied and the attempt count goes from 9 back to 3.
void TestLtkForm::factorySettingsKeepTheRest() {
    LtkRig r;
    r.group("ModeGroup")->setItemIndex(3);
    r.group("GroupProtokol")->setItemIndex(2);
    r.edit("PTL1")->setText(QStringLiteral("123"));
    r.edit("PGSMT")->setText(QStringLiteral("+7"));
    r.box("PinCheck")->setChecked(true);
    r.mirdan()->setChecked(3, false);
    r.edit("EditAccount")->setText(QStringLiteral("12AB"));
    r.spin("CountCallTL")->setValue(9);
    r.form->itemDefaultClick();
    QCOMPARE(r.group("ModeGroup")->itemIndex(), 3);
    QCOMPARE(r.group("GroupProtokol")->itemIndex(), 2);
    QCOMPARE(r.edit("PTL1")->text(), QStringLiteral("123"));
    QCOMPARE(r.edit("PGSMT")->text(), QStringLiteral("+7"));
    QVERIFY(r.box("PinCheck")->isChecked());
    QVERIFY(!r.mirdan()->checked(3));
    QCOMPARE(r.edit("EditAccount")->text(), QString());
    QCOMPARE(r.spin("CountCallTL")->value(), 3.0);
}

// One row per operating mode, with what must be visible in it. The linkRows column stands for grid
// rows 3 and 4, the two link-line faults.
void TestLtkForm::modeLayout_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("grid");
    QTest::addColumn<int>("gridHeight");
    QTest::addColumn<bool>("linkRows");
    QTest::addColumn<bool>("memo");
    QTest::addColumn<bool>("test");
    QTest::addColumn<bool>("testTL");
    QTest::addColumn<bool>("onLtk");
    QTest::addColumn<bool>("mirdanTab");
    QTest::newRow("0") << 0 << true << 109 << true << true << false << false << false << false;
    QTest::newRow("1") << 1 << true << 109 << true << true << false << false << false << false;
    // The grid is hidden in mode 2, so its height isn't compared; the row flags still are.
    QTest::newRow("2") << 2 << false << 109 << true << false << false << true << false << false;
    // Hiding the two link-line rows takes 42 from the grid's height: 109 becomes 67. This is the
    // one mode that shows the MirdanSheet tab.
    QTest::newRow("3") << 3 << true << 67 << false << false << true << true << false << true;
    QTest::newRow("4") << 4 << true << 109 << true << true << true << true << true << false;
}

// Changes the mode by clicks, checks the layout, then builds the write list to show that hiding a
// control doesn't change what is written.
void TestLtkForm::modeLayout() {
    QFETCH(int, mode);
    QFETCH(bool, grid);
    QFETCH(int, gridHeight);
    QFETCH(bool, linkRows);
    QFETCH(bool, memo);
    QFETCH(bool, test);
    QFETCH(bool, testTL);
    QFETCH(bool, onLtk);
    QFETCH(bool, mirdanTab);
    LtkRig r;
    // Start from another mode, so the click changes it.
    r.group("ModeGroup")->button(mode == 3 ? 2 : 3)->click();
    r.group("ModeGroup")->button(mode)->click();
    QCOMPARE(r.group("ModeGroup")->itemIndex(), mode);
    StringGrid* g = r.grid();
    auto* memoW = r.get<QTextEdit>("WarnMemo");
    QCOMPARE(!g->isHidden(), grid);
    if (grid)
        QCOMPARE(g->height(), gridHeight);
    QCOMPARE(!g->isRowHidden(3), linkRows);
    QCOMPARE(!g->isRowHidden(4), linkRows);
    QCOMPARE(!memoW->isHidden(), memo);
    QCOMPARE(!r.edit("TestEdit")->isHidden(), test);
    QCOMPARE(!r.get<QLabel>("TestLbl")->isHidden(), test);
    QCOMPARE(!r.spin("EditTestTL")->isHidden(), testTL);
    QCOMPARE(!r.get<QLabel>("LbTestTL")->isHidden(), testTL);
    QCOMPARE(!r.edit("OnLTKEdit")->isHidden(), onLtk);
    QCOMPARE(!r.get<QLabel>("OnLTKLbl")->isHidden(), onLtk);
    QCOMPARE(r.tabShown("LTKControl", "MirdanSheet"), mirdanTab);
    // Where both lie, the grid is drawn on top of the memo.
    if (grid) {
        QWidget* box = r.get<QWidget>("SystemBox");
        // childAt() can return an inner widget of the grid, such as its viewport, so a descendant
        // counts as the grid too.
        QWidget* top = box->childAt(QPoint(20, 10));
        QVERIFY(top && (top == g || g->isAncestorOf(top)));
    }
    // The hidden rows keep their codes and are written all the same.
    QCOMPARE(r.grid()->cells(1, 4), QStringLiteral("77"));
    // Without valid numbers and an identifier build() would refuse, and no byte could be read.
    makeValid(r);
    QVERIFY(r.build());
    // The cell text is read as hexadecimal, "77" becoming 0x77. Addresses and rows run in opposite
    // order: 257 takes row 4 and 258 takes row 3.
    QCOMPARE(r.byteAt(257), 0x77);
    QCOMPARE(r.byteAt(258), 0x76);
    QCOMPARE(r.byteAt(0), mode);
}

// The four combinations of the channel boxes. "first" is the index selected in GroupCh, with -1
// for none, and tlCodes joins the alarm and restore codes of the telephone row with a slash, so
// "/" means both cells are empty.
void TestLtkForm::channelBoxes_data() {
    QTest::addColumn<bool>("tl");
    QTest::addColumn<bool>("gsm");
    QTest::addColumn<int>("first");
    QTest::addColumn<bool>("button0");
    QTest::addColumn<bool>("button1");
    QTest::addColumn<bool>("tlTab");
    QTest::addColumn<bool>("gsmTab");
    QTest::addColumn<QString>("tlCodes");
    QTest::newRow("both") << true << true << 0 << true << true << true << true
                          << QStringLiteral("74/84");
    QTest::newRow("line only") << true << false << 0 << true << false << true << false
                               << QStringLiteral("74/84");
    QTest::newRow("GSM only") << false << true << 1 << false << true << false << true
                              << QStringLiteral("/");
    QTest::newRow("none") << false << false << -1 << false << false << false << false
                          << QStringLiteral("/");
}

// Shows the rule that runs when a channel box changes: it picks the first channel, enables the
// matching buttons, shows the matching pages, and fills or empties the telephone row.
void TestLtkForm::channelBoxes() {
    QFETCH(bool, tl);
    QFETCH(bool, gsm);
    QFETCH(int, first);
    QFETCH(bool, button0);
    QFETCH(bool, button1);
    QFETCH(bool, tlTab);
    QFETCH(bool, gsmTab);
    QFETCH(QString, tlCodes);
    LtkRig r;
    // Leave a mark that the rule must overwrite.
    r.grid()->setCells(1, 1, QStringLiteral("11"));
    if (!tl)
        r.box("CheckTL")->click();
    if (!gsm)
        r.box("CheckGSM")->click();
    // The click off and on again ends with both boxes set, but has run the rule twice, which is
    // what replaces the mark in cell (1, 1).
    if (tl && gsm) { // no box changed: clear and set one to run the rule
        r.box("CheckGSM")->click();
        r.box("CheckGSM")->click();
    }
    RadioGroup* g = r.group("GroupCh");
    QCOMPARE(g->itemIndex(), first);
    QCOMPARE(g->button(0)->isEnabled(), button0);
    QCOMPARE(g->button(1)->isEnabled(), button1);
    QCOMPARE(r.tabShown("PageCh", "SheetTL"), tlTab);
    QCOMPARE(r.tabShown("PageCh", "SheetGSM"), gsmTab);
    QCOMPARE(r.tabShown("PageCh", "SheetGPRS"), false);
    QCOMPARE(r.grid()->cells(1, 1) + QLatin1Char('/') + r.grid()->cells(2, 1), tlCodes);
    // The GSM row is not the rule's.
    QCOMPARE(r.grid()->cells(2, 2), QString());
    QCOMPARE(r.grid()->cells(1, 3), QStringLiteral("76"));
    // The write stores what the boxes say (no number needed for a channel that is off).
    r.edit("EditAccount")->setText(QStringLiteral("12AB"));
    r.edit("PGSM1")->setText(QStringLiteral("+7"));
    r.edit("PTL1")->setText(QStringLiteral("1"));
    QVERIFY(r.build());
    // Address 3 is a bit mask, 1 for the line and 2 for GSM, so both channels give 3.
    QCOMPARE(r.byteAt(3), (tl ? 1 : 0) | (gsm ? 2 : 0));
    // The index is stored one higher: line first gives 1, GSM first gives 2, and no selection,
    // index -1, gives 0.
    QCOMPARE(r.byteAt(2), first + 1);
}

// The rule doesn't remember an earlier choice. GSM was first before the line went off, yet the
// line becomes first when it is switched on again, and its codes return to 74 and 84 whatever the
// cells held.
void TestLtkForm::channelBoxSetAgainResetsFirstChannel() {
    LtkRig r;
    r.group("GroupCh")->button(1)->click();
    QCOMPARE(r.group("GroupCh")->itemIndex(), 1);
    // One cell is emptied and the other gets a foreign code, so both kinds of change are seen to
    // be overwritten.
    r.grid()->setCells(1, 1, QString());
    r.grid()->setCells(2, 1, QStringLiteral("99"));
    r.box("CheckTL")->click(); // off: GSM only
    QCOMPARE(r.group("GroupCh")->itemIndex(), 1);
    r.box("CheckTL")->click(); // on again
    QCOMPARE(r.group("GroupCh")->itemIndex(), 0);
    QCOMPARE(r.grid()->cells(1, 1), QStringLiteral("74"));
    QCOMPARE(r.grid()->cells(2, 1), QStringLiteral("84"));
}

// Index 3 is Contact Id in both groups. The link goes one way, from the line to GSM, and the order
// of clicks matters because each step starts from the state the last one left.
void TestLtkForm::contactIdCoupling() {
    LtkRig r;
    RadioGroup* line = r.group("GroupProtokol");
    RadioGroup* gsm = r.group("GroupProtGSM");
    line->button(3)->click();
    QCOMPARE(gsm->itemIndex(), 3);
    // GSM stands on Contact Id at this point, so leaving it on the line sends GSM back to index 0,
    // not to the protocol it had earlier.
    line->button(0)->click();
    QCOMPARE(gsm->itemIndex(), 0);
    // Another line protocol while GSM is not on Contact Id leaves GSM alone.
    gsm->button(2)->click();
    line->button(2)->click();
    QCOMPARE(gsm->itemIndex(), 2);
    // GSM Contact Id alone changes nothing on the line.
    gsm->button(3)->click();
    QCOMPARE(line->itemIndex(), 2);
    QCOMPARE(gsm->itemIndex(), 3);
    QVERIFY(r.prompter.boxes.isEmpty());
}

// The PIN field exists all the time and is just shown or hidden by its box; checking the box also
// fills it and gives it the focus.
void TestLtkForm::pinField() {
    LtkRig r;
    QCheckBox* check = r.box("PinCheck");
    QLineEdit* pin = r.edit("PinCod");
    QCOMPARE(pin->echoMode(), QLineEdit::Password);
    QVERIFY(pin->isHidden());
    check->click();
    QVERIFY(!pin->isHidden());
    QCOMPARE(pin->text(), QStringLiteral("5183"));
    QCOMPARE(r.form->focusWidget(), pin);
    pin->clear();
    // The letters and the plus sign are dropped and the digits on both sides of them close up to
    // 1234.
    typeText(pin, QStringLiteral("12ab+34"));
    QCOMPARE(pin->text(), QStringLiteral("1234"));
    check->click();
    QVERIFY(pin->isHidden());
    // Checking again always overwrites the PIN typed earlier.
    check->click();
    QCOMPARE(pin->text(), QStringLiteral("5183"));
}

// A PIN kept in the settings takes the place of the built-in one when the box is checked, and is
// then written like a typed one.
void TestLtkForm::pinFromSetting() {
    {
        // The inner block destroys this object, which writes the value out, before the form
        // exists.
        QSettings s(QSettings::UserScope, QStringLiteral("Tavris"), QStringLiteral("LTK"));
        s.setValue(QString::fromLatin1(PinSettingKey), QStringLiteral("2468"));
    }
    LtkRig r;
    r.box("PinCheck")->click();
    QCOMPARE(r.edit("PinCod")->text(), QStringLiteral("2468"));
    makeValid(r);
    QVERIFY(r.build());
    // Address 240 holds the switch and 241 to 244 one character code per digit: '2' is 0x32 in the
    // first and '8' is 0x38 in the last.
    QCOMPARE(r.byteAt(240), 1);
    QCOMPARE(r.byteAt(241), 0x32);
    QCOMPARE(r.byteAt(244), 0x38);
}

void TestLtkForm::testPeriodClamp_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("units"); // addresses 43, 44: seconds / 5
    // Typed digits stand as typed; the bounds 120 and 6000 apply when the write reads the field.
    QTest::newRow("1200") << "1200"
                          << "1200" << 240;
    QTest::newRow("600") << "600"
                         << "600" << 120;
    QTest::newRow("below 120") << "5"
                               << "120" << 24;
    // 6000 / 5 = 1200 = 0x04B0, so address 43 holds B0 and 44 holds 04. This is the row with a
    // high byte other than zero; the other periods fit in one byte.
    QTest::newRow("above 6000") << "7000"
                                << "6000" << 1200;
}

void TestLtkForm::testPeriodClamp() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, units);
    LtkRig r;
    makeValid(r);
    SpinEdit* s = r.spin("EditTestGSM");
    QCOMPARE(s->value(), 600.0);
    s->setFocus();
    // With the old text selected the typed digits replace 600 instead of being inserted into it.
    s->selectAll();
    QTest::keyClicks(s, typed);
    QCOMPARE(s->text(), typed);
    // Building the list is what brings the typed number within the bounds; the field then shows
    // the corrected number, so the user sees what was written.
    QVERIFY(r.build());
    QCOMPARE(s->text(), shown);
    QCOMPARE(r.byteAt(43), units & 0xFF);
    QCOMPARE(r.byteAt(44), units >> 8);
    // A value set from code is kept within the bounds at once.
    s->setValue(9000);
    QCOMPARE(s->value(), 6000.0);
}

// Each row types a mixed text into one field and gives what has to remain. Refused characters
// vanish singly, without stopping the ones after them.
void TestLtkForm::keyFilters_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    // Digits, the Latin G and U and the Cyrillic letters г and П pass in either case. The last
    // character typed is a Cyrillic У, which isn't among the dial letters and is dropped like the
    // plus and the brackets.
    QTest::newRow("PTL1 dial letters")
        << QStringLiteral("PTL1") << QStringLiteral("8a+г5G(П)u-xУ") << QStringLiteral("8г5GПu");
    QTest::newRow("PTL2 both cases")
        << QStringLiteral("PTL2") << QStringLiteral("Uu Gg гп ГП") << QStringLiteral("UuGgгпГП");
    // The limit of 15 leaves room for the terminator in an area of 16 addresses.
    QTest::newRow("PTL3 at most 15")
        << QStringLiteral("PTL3") << QStringLiteral("12345678901234567890")
        << QStringLiteral("123456789012345");
    // A plus is kept in GSM numbers, whereas the line number in the first row loses it.
    QTest::newRow("PGSM1 plus and digits")
        << QStringLiteral("PGSM1") << QStringLiteral("+7(901)abc-12") << QStringLiteral("+790112");
    QTest::newRow("PGSM2 no dial letters")
        << QStringLiteral("PGSM2") << QStringLiteral("г+1uG") << QStringLiteral("+1");
    QTest::newRow("PGSM3 no signs")
        << QStringLiteral("PGSM3") << QStringLiteral("*#1 ") << QStringLiteral("1");
    QTest::newRow("PGSMT") << QStringLiteral("PGSMT") << QStringLiteral("+7 901")
                           << QStringLiteral("+7901");
}

void TestLtkForm::keyFilters() {
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    LtkRig r;
    QLineEdit* e = r.edit(edit.toLatin1().constData());
    typeText(e, typed);
    QCOMPARE(e->text(), text);
}

// The filters keep characters out, not the keyboard focus: Tab and Shift+Tab go on to the
// neighbouring controls, and the number keeps its text.
void TestLtkForm::tabLeavesFilteredEdits_data() {
    // Two fields from each page, so both the dial filter and the GSM filter are tried.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("page");
    QTest::newRow("PTL1") << QStringLiteral("PTL1") << QStringLiteral("SheetTL");
    QTest::newRow("PTL3") << QStringLiteral("PTL3") << QStringLiteral("SheetTL");
    QTest::newRow("PGSM2") << QStringLiteral("PGSM2") << QStringLiteral("SheetGSM");
    QTest::newRow("PGSMT") << QStringLiteral("PGSMT") << QStringLiteral("SheetGSM");
}

void TestLtkForm::tabLeavesFilteredEdits() {
    QFETCH(QString, edit);
    QFETCH(QString, page);
    LtkRig r;
    // Here the real keyboard focus matters, which needs a shown and active window; elsewhere the
    // form's own focusWidget() is enough.
    r.form->show();
    r.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(r.form.get()));
    // A widget on a page that isn't current can't take the focus, so the field's page is brought
    // forward first.
    r.tabs("PageCh")->setCurrentWidget(r.get<QWidget>(page.toLatin1().constData()));
    QLineEdit* e = r.edit(edit.toLatin1().constData());
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        // The first round has moved the focus elsewhere, so the field has to take it again before
        // the second key is tried.
        e->setFocus();
        typeText(e, QStringLiteral("12"));
        QCOMPARE(QApplication::focusWidget(), e);
        QTest::keyClick(e, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY2(QApplication::focusWidget() != e, qPrintable(edit));
        QCOMPARE(e->text(), QStringLiteral("12"));
        // The next round types "12" again; without this the text would be "1212".
        e->clear();
    }
}

void TestLtkForm::backspaceAndAccountCase() {
    LtkRig r;
    QLineEdit* ptl = r.edit("PTL1");
    typeText(ptl, QStringLiteral("123"));
    // Editing keys must get past the filter. "123" loses its last digit, the cursor steps back
    // between 1 and 2, and the 9 typed there gives "192".
    QTest::keyClick(ptl, Qt::Key_Backspace);
    QTest::keyClick(ptl, Qt::Key_Left);
    typeText(ptl, QStringLiteral("9"));
    QCOMPARE(ptl->text(), QStringLiteral("192"));
    // Ctrl+letter carries a control character: dropped like any other key.
    QTest::keyClick(ptl, Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(ptl->text(), QStringLiteral("192"));
    QLineEdit* acc = r.edit("EditAccount");
    // Two rules at once: letters become capitals, and input stops after four characters.
    typeText(acc, QStringLiteral("12abcd"));
    QCOMPARE(acc->text(), QStringLiteral("12AB"));
    acc->clear();
    // Letters outside the hexadecimal range can be typed; it is build() that refuses such an
    // identifier.
    typeText(acc, QStringLiteral("фы"));
    QCOMPARE(acc->text(), QStringLiteral("ФЫ"));
}

// A typed digit has no effect on the gain, while the step buttons move it by one: 2 becomes 3. Of
// the two further steps the second runs into the upper bound and leaves 4.
void TestLtkForm::gainOnlyWithButtons() {
    LtkRig r;
    SpinEdit* ku = r.spin("KuEdit");
    QCOMPARE(ku->decimals(), 1);
    ku->selectAll();
    QTest::keyClicks(ku, QStringLiteral("3"));
    QCOMPARE(ku->value(), 2.0);
    ku->stepUp();
    QCOMPARE(ku->value(), 3.0);
    ku->stepUp();
    ku->stepUp();
    QCOMPARE(ku->value(), 4.0);
}

// Pasted text doesn't pass through key events, so the fields need rules of their own for it. A GSM
// field turns down a bad text as a whole and keeps what it had; a line field takes it, and the
// error comes when the list is built.
void TestLtkForm::pastedText() {
    LtkRig r;
    makeValid(r);
    QClipboard* cb = QApplication::clipboard();
    // A GSM number refuses a text with a character the device cannot store.
    QLineEdit* g = r.edit("PGSM2");
    // The last character lies outside the 16-bit range, so the string carries it as two units. The
    // good part "+7" isn't taken either.
    cb->setText(QStringLiteral("+7\U0001F600"));
    g->paste();
    QCOMPARE(g->text(), QString());
    // So does a text with a control character: the terminator inside would cut the area.
    cb->setText(QStringLiteral("+7\u000f1"));
    g->paste();
    QCOMPARE(g->text(), QString());
    // A long paste is cut to the edit's 15 characters: the area never runs past its 16
    // addresses.
    cb->setText(QStringLiteral("123456789012345678901234567890"));
    g->paste();
    QCOMPARE(g->text(), QStringLiteral("123456789012345"));
    QVERIFY(r.build());
    // Fifteen characters fill 160 to 174, the last of them '5', and 175 is left for the terminator
    // 0F.
    QCOMPARE(r.byteAt(160), 0x31);
    QCOMPARE(r.byteAt(174), 0x35);
    QCOMPARE(r.byteAt(175), 0x0F);
    QCOMPARE(r.byteAt(176), 0x0F); // PGSM3's own terminator
    // Counts the records themselves, so an address written twice or left out would show, which
    // reading single bytes might not reveal.
    int inArea = 0;
    for (const DevFrame& f : r.form->writeList().records())
        if (f.address() >= 160 && f.address() < 176)
            ++inArea;
    QCOMPARE(inArea, 16);
    // A pasted telephone-line number may hold anything; the write refuses it by name.
    QLineEdit* ptl = r.edit("PTL2");
    cb->setText(QStringLiteral("8:5"));
    ptl->paste();
    QCOMPARE(ptl->text(), QStringLiteral("8:5"));
    // Cleared so that the count below is about this build() alone.
    r.prompter.boxes.clear();
    QVERIFY(!r.build());
    QCOMPARE(r.prompter.boxes.size(), 1);
    QCOMPARE(r.prompter.boxes[0].text, QStringLiteral("':' - недопустимое целое значение"));
    QCOMPARE(r.prompter.boxes[0].caption, QStringLiteral("Таврис ЛТК"));
    QCOMPARE(r.prompter.boxes[0].flags, quint32(0x10));
}

// ---------------------------------------------------------------- write list

void TestLtkForm::checks_data() {
    // One row per refusal or accepted form. The rows also settle the order of the checks: a bad
    // identifier is reported before the PIN and the numbers, and a missing GSM number before a
    // missing line number.
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("pgsm1");
    QTest::addColumn<QString>("pgsmt");
    QTest::addColumn<QString>("ptl1");
    QTest::addColumn<bool>("tl");
    QTest::addColumn<bool>("gsm");
    QTest::addColumn<QString>("pin");  // empty: PinCheck off
    QTest::addColumn<QString>("text"); // empty: the list is built
    QTest::addColumn<QString>("caption");
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<QString>("page");  // PageCh afterwards (empty: not checked)
    QTest::addColumn<QString>("focus"); // focus afterwards (empty: not checked)

    // Values that pass; each row replaces the ones it is about, so a refusal has a known cause.
    const QString acc = QStringLiteral("12AB");
    const QString gsm = QStringLiteral("+7901");
    const QString tl = QStringLiteral("123");
    const QString accText = QStringLiteral("Проверьте номер ЛТК !");
    const QString err = QStringLiteral("Ошибка");
    const QString gsmText = QStringLiteral("Не определены номера канала GSM");
    const QString tlText = QStringLiteral("Не определены номера ТЛ");
    const QString none;

    QTest::newRow("identifier empty")
        << none << gsm << none << tl << true << true << none << accText << err << ErrorTopMost
        << none << QStringLiteral("EditAccount");
    QTest::newRow("identifier short")
        << QStringLiteral("12A") << gsm << none << tl << true << true << none << accText << err
        << ErrorTopMost << none << QStringLiteral("EditAccount");
    // Four characters long, so the length is right and the letter G is what fails.
    QTest::newRow("identifier not hexadecimal")
        << QStringLiteral("12G4") << gsm << none << tl << true << true << none << accText << err
        << ErrorTopMost << none << QStringLiteral("EditAccount");
    QTest::newRow("identifier before everything")
        << none << none << none << none << true << true << QStringLiteral("1") << accText << err
        << ErrorTopMost << none << QStringLiteral("EditAccount");
    QTest::newRow("PIN of three digits")
        << acc << gsm << none << tl << true << true << QStringLiteral("518")
        << QStringLiteral("PIN-код должен состоять из 4 цифр")
        << QStringLiteral("Контроль PIN-кода") << ErrorTopMost << QStringLiteral("SheetGSM")
        << QStringLiteral("PinCod");
    QTest::newRow("no GSM number")
        << acc << none << none << tl << true << true << none << gsmText
        << QStringLiteral("Канал GSM") << ErrorTopMost << QStringLiteral("SheetGSM") << none;
    // Blanks don't count as a number. Such a text can't be typed, but setText() places it past the
    // filter.
    QTest::newRow("GSM number of blanks")
        << acc << QStringLiteral("   ") << none << tl << true << true << none << gsmText
        << QStringLiteral("Канал GSM") << ErrorTopMost << QStringLiteral("SheetGSM") << none;
    // A number in PGSMT doesn't stand in for one in PGSM1 to PGSM3.
    QTest::newRow("test number is no GSM number")
        << acc << none << gsm << tl << true << true << none << gsmText
        << QStringLiteral("Канал GSM") << ErrorTopMost << QStringLiteral("SheetGSM") << none;
    QTest::newRow("both missing: GSM reported")
        << acc << none << none << none << true << true << none << gsmText
        << QStringLiteral("Канал GSM") << ErrorTopMost << QStringLiteral("SheetGSM") << none;
    QTest::newRow("no line number")
        << acc << gsm << none << none << true << true << none << tlText
        << QStringLiteral("Канал ТЛ") << ErrorTopMost << QStringLiteral("SheetTL") << none;
    QTest::newRow("line number of blanks")
        << acc << gsm << none << QStringLiteral("  ") << true << true << none << tlText
        << QStringLiteral("Канал ТЛ") << ErrorTopMost << QStringLiteral("SheetTL") << none;
    // The field isn't empty, so the check for a missing number passes and the failure comes from
    // converting the colon. That is why caption and flags differ from the other rows and no page
    // is expected.
    QTest::newRow("line number with a colon")
        << acc << gsm << none << QStringLiteral("8:5") << true << true << none
        << QStringLiteral("':' - недопустимое целое значение") << QStringLiteral("Таврис ЛТК")
        << quint32(0x10) << none << none;
    QTest::newRow("GSM off needs no GSM number")
        << acc << none << none << tl << true << false << none << none << none << quint32(0) << none
        << none;
    QTest::newRow("line off needs no line number")
        << acc << gsm << none << none << false << true << none << none << none << quint32(0) << none
        << none;
    // With no channel in use only the identifier is demanded, and addresses 2 and 3 are both 0.
    QTest::newRow("both off: nothing tested") << acc << none << none << none << false << false
                                              << none << none << none << quint32(0) << none << none;
    QTest::newRow("PIN of four digits")
        << acc << gsm << none << tl << true << true << QStringLiteral("2468") << none << none
        << quint32(0) << none << none;
    // The PIN lies on the GSM page, hidden while the channel is off.
    QTest::newRow("GSM off: the PIN is not checked")
        << acc << none << none << tl << true << false << QStringLiteral("518") << none << none
        << quint32(0) << none << none;
}

// Fills the form from the row, builds once, and checks either the result or the single message
// with the page and focus it leaves.
void TestLtkForm::checks() {
    QFETCH(QString, account);
    QFETCH(QString, pgsm1);
    QFETCH(QString, pgsmt);
    QFETCH(QString, ptl1);
    QFETCH(bool, tl);
    QFETCH(bool, gsm);
    QFETCH(QString, pin);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(quint32, flags);
    QFETCH(QString, page);
    QFETCH(QString, focus);
    LtkRig r;
    r.edit("EditAccount")->setText(account);
    r.edit("PGSM1")->setText(pgsm1);
    r.edit("PGSMT")->setText(pgsmt);
    r.edit("PTL1")->setText(ptl1);
    r.box("CheckTL")->setChecked(tl);
    r.box("CheckGSM")->setChecked(gsm);
    // The box comes first, because checking it overwrites the PIN field.
    if (!pin.isEmpty()) {
        r.box("PinCheck")->setChecked(true);
        r.edit("PinCod")->setText(pin);
    }
    // Takes the focus away from the field that showing the form or checking the PIN box gave it
    // to, so finding it on EditAccount or PinCod later is the work of the refusal.
    r.form->setFocus();
    // Showing the form has already sent the poll; it is removed so that anything found below comes
    // from build().
    r.port.sent.clear();
    const bool built = r.build();
    if (text.isEmpty()) {
        QVERIFY(built);
        QVERIFY(r.prompter.boxes.isEmpty());
        if (!tl && !gsm) {
            QCOMPARE(r.byteAt(2), 0);
            QCOMPARE(r.byteAt(3), 0);
        }
        if (!pin.isEmpty()) { // the PIN as it stands, a blank for each missing digit
            QCOMPARE(r.byteAt(240), 1);
            // For "518" the addresses 241 to 243 hold the digits' codes and 244 holds 0x20.
            for (int i = 0; i < 4; ++i)
                QCOMPARE(r.byteAt(241 + i), i < pin.size() ? pin.at(i).unicode() : 0x20);
            // A refused PIN would have switched to SheetGSM.
            QCOMPARE(r.currentPage("PageCh"), QStringLiteral("SheetCh"));
        }
        return;
    }
    QVERIFY(!built);
    // Exactly one box: checking stops at the first failure instead of reporting them all.
    QCOMPARE(r.prompter.boxes.size(), 1);
    QCOMPARE(r.prompter.boxes[0].text, text);
    QCOMPARE(r.prompter.boxes[0].caption, caption);
    QCOMPARE(r.prompter.boxes[0].flags, flags);
    if (!page.isEmpty())
        QCOMPARE(r.currentPage("PageCh"), page);
    if (!focus.isEmpty())
        QCOMPARE(r.form->focusWidget()->objectName(), focus);
    QCOMPARE(r.port.sent, QByteArray());
}

// Compares a complete saved file byte by byte, which fixes the order of the records as well as
// their content. A new or moved record has to be entered here and in the count below.
void TestLtkForm::workedFile() {
    LtkRig r;
    enterTypical(r);
    const QString path = m_dir.filePath(QStringLiteral("typical.vsg"));
    const QByteArray file = saveTo(r, path);
    QVERIFY(r.prompter.boxes.isEmpty());
    QCOMPARE(r.prompter.saveDialogs.size(), 1);
    // The identifier, "ltk" and a letter for the mode make up the preset name: U belongs to mode
    // 4, and savePresetAndRefusal() shows S for mode 2 and 4 for mode 0.
    QCOMPARE(r.prompter.saveDialogs[0].fileName, QStringLiteral("12ABltkU"));
    QCOMPARE(r.prompter.saveDialogs[0].filter,
             QStringLiteral("Файлы конфигурации ППК|*ltk*.vsg|Все файлы|*.*"));
    QCOMPARE(r.prompter.saveDialogs[0].defaultExt, QStringLiteral("*.vsg"));
    // Six signature bytes are followed by records of six: 3B, the address with its low byte first,
    // the data byte and two closing bytes. Thus 3B0001A5 is address 0x0100 = 256 with data A5. GSM
    // numbers are stored as character codes, '7' as 37, while dial digits are stored as values, 8
    // as 08. Address 256 occurs twice, and on loading the second record counts.
    const QByteArray expected = hex("D2C0C2D0C8CB" // ТАВРИЛ
                                    "3B0000047272" // 0 mode 4
                                    "3B0200027CD4" // 2 GSM first
                                    "3B0001A5E488" // 256 the constant A5
                                    "3BF500012A75" // 245 = 1
                                    "3B290080BB29" // 41 1440 min = 17280 = 0x4380
                                    "3B2A00430B56" // 42
                                    "3B0700128515" // 7 identifier 12..
                                    "3B0800AB9FD6" // 8 ..AB
                                    "3B0300035BC5" // 3 both channels
                                    "3B0C000157B6" // 12 50 ms / 50
                                    "3B0400068EF0" // 4 pulse, line protocol 1
                                    "3B0A0000F537" // 10 GSM protocol 0, gain 2 -> 00
                                    "3B050003E965" // 5 3 attempts
                                    "3B0B000C038B" // 11 12 attempts
                                    "3B06000F71B9" // 6 15 s
                                    "3B090004ECE3" // 9 4 rounds
                                    "3B570099FB38" // 87 test code 99
                                    "3B0001B1B63D" // 256 OnLTKEdit B1
                                    "3B2B0078BB5E" // 43 600 s / 5 = 120
                                    "3B2C0000C151" // 44
                                    "3BF00001C185" // 240 PIN control on
                                    "3BF10032F085" // 241 '2'
                                    "3BF20034C913" // 242 '4'
                                    "3BF30036DE61" // 243 '6'
                                    "3BF40038BA3F" // 244 '8'
                                    "3B0101773887" // 257 short circuit 77
                                    "3B02017671F6" // 258 break 76
                                    "3B030186A9D9" // 259 restore 86
                                    "3B5300740B7B" // 83 line fault 74
                                    "3B5400759ECA" // 84 modem fault 75
                                    "3B5B00844DC5" // 91 84
                                    "3B5C0085D874" // 92 85
                                    "3B90002BDFC6" // 144 '+'
                                    "3B9100373B4B" // 145 '7'
                                    "3B92003983D5" // 146 '9'
                                    "3B93003025CC" // 147 '0'
                                    "3B940031B07D" // 148 '1'
                                    "3B95000F50D0" // 149 terminator
                                    "3BA0000F7E85" // 160 PGSM2 empty
                                    "3BB0000F3DE6" // 176 PGSM3 empty
                                    "3BC0000FE5EE" // 192 PGSMT empty
                                    "3B6000082895" // 96 8
                                    "3B61000D4F00" // 97 г
                                    "3B6200048779" // 98 4
                                    "3B63000961E4" // 99 9
                                    "3B64000525F8" // 100 5
                                    "3B65000FB382" // 101 terminator
                                    "3B70000F1B11" // 112 PTL2 empty
                                    "3B80000FF843" // 128 PTL3 empty
    );
    // The signature and 49 records make 300 bytes. Checked first, so a missing or extra record is
    // reported as such.
    QCOMPARE(file.size(), 6 + 49 * 6);
    QCOMPARE(file.toHex(' '), expected.toHex(' '));
    // A save sends nothing.
    QCOMPARE(r.port.sent, hex("230101 01B8B2"));
}

void TestLtkForm::modeThreeRecords() {
    LtkRig r;
    makeValid(r);
    QVERIFY(r.build());
    // Taken as a plain number because the second build() replaces the list.
    const int plain = r.form->writeList().count();
    r.group("ModeGroup")->button(3)->click();
    // Item 1 lies inside the list and item 14 at its end, so both a gap and the last record are
    // checked.
    r.mirdan()->setChecked(1, false);
    r.mirdan()->setChecked(14, false);
    QVERIFY(r.build());
    const auto& recs = r.form->writeList().records();
    QCOMPARE(int(recs.size()), plain + 15);
    // After the fault codes (92) and before the GSM numbers, 768 to 782 in order.
    int at = -1;
    for (int i = 0; i < int(recs.size()); ++i)
        if (recs[size_t(i)].address() == 768)
            at = i;
    // Also makes at - 1 a valid index for the next line.
    QVERIFY(at > 0);
    QCOMPARE(int(recs[size_t(at - 1)].address()), 92);
    QCOMPARE(int(recs[size_t(at + 15)].address()), 144);
    QByteArray data;
    for (int k = 0; k < 15; ++k) {
        QCOMPARE(int(recs[size_t(at + k)].address()), 768 + k);
        // Item k writes k + 1 at address 768 + k when checked and FF when not, hence ff in the
        // second and the last place.
        data += char(recs[size_t(at + k)].Data);
    }
    QCOMPARE(data.toHex(' '), QByteArray("01 ff 03 04 05 06 07 08 09 0a 0b 0c 0d 0e ff"));
    QCOMPARE(recs[size_t(at)].toByteArray(), hex("3B0003017784"));
    QCOMPARE(recs[size_t(at + 1)].toByteArray(), hex("3B0103FF4E65"));
    QCOMPARE(recs[size_t(at + 14)].toByteArray(), hex("3B0E03FF6254"));
}

// Each row sets one field and gives the complete frame expected at one address, mostly at values
// where rounding or splitting into bytes could go wrong.
void TestLtkForm::fields_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("addr");
    QTest::addColumn<QByteArray>("frame");
    // The delay is stored in units of 50 ms. 75 / 50 = 1.5 becomes 2, 125 / 50 = 2.5 also 2, 25 /
    // 50 = 0.5 becomes 0 and 175 / 50 = 3.5 becomes 4: a half goes to the even neighbour, so
    // adding 0.5 and truncating would fail here.
    QTest::newRow("delay 75 ms rounds to 2")
        << QStringLiteral("DelaySendGSM") << 75.0 << 12 << hex("3B0C000267D5");
    QTest::newRow("delay 125 ms halves to even 2")
        << QStringLiteral("DelaySendGSM") << 125.0 << 12 << hex("3B0C000267D5");
    QTest::newRow("delay 25 ms halves to even 0")
        << QStringLiteral("DelaySendGSM") << 25.0 << 12 << hex("3B0C00004797");
    QTest::newRow("delay 175 ms halves to even 4")
        << QStringLiteral("DelaySendGSM") << 175.0 << 12 << hex("3B0C00040713");
    // In units of 5 s, 603 gives 120.6 and so 121 = 0x79, while 602 gives 120.4 and so 120 = 0x78.
    QTest::newRow("GSM test 603 s rounds to 121")
        << QStringLiteral("EditTestGSM") << 603.0 << 43 << hex("3B2B0079AB7F");
    QTest::newRow("GSM test 602 s rounds to 120")
        << QStringLiteral("EditTestGSM") << 602.0 << 43 << hex("3B2B0078BB5E");
    // 5460 min * 60 / 5 = 65520 = 0xFFF0, close to the largest number two bytes can hold: F0 goes
    // to address 41 and FF to 42.
    QTest::newRow("test 5460 min low byte")
        << QStringLiteral("EditTestTL") << 5460.0 << 41 << hex("3B2900F0C5BE");
    QTest::newRow("test 5460 min high byte")
        << QStringLiteral("EditTestTL") << 5460.0 << 42 << hex("3B2A00FF6D01");
    // The gain takes the top two bits, and its codes don't follow the numbers: gain 2 is 00, gain
    // 1 is 40, gain 3 is 80 and gain 4 is C0.
    QTest::newRow("gain 1") << QStringLiteral("KuEdit") << 1.0 << 10 << hex("3B0A0040BDF3");
    QTest::newRow("gain 2") << QStringLiteral("KuEdit") << 2.0 << 10 << hex("3B0A0000F537");
    QTest::newRow("gain 3") << QStringLiteral("KuEdit") << 3.0 << 10 << hex("3B0A008064BF");
    QTest::newRow("gain 4") << QStringLiteral("KuEdit") << 4.0 << 10 << hex("3B0A00C02C7B");
}

void TestLtkForm::fields() {
    QFETCH(QString, field);
    QFETCH(double, value);
    QFETCH(int, addr);
    QFETCH(QByteArray, frame);
    LtkRig r;
    makeValid(r);
    r.spin(field.toLatin1().constData())->setValue(value);
    QVERIFY(r.build());
    QByteArray got;
    // The loop runs to the end, so the last record with the address is the one compared. If there
    // is none, the result stays empty and the comparison fails.
    for (const DevFrame& f : r.form->writeList().records())
        if (f.address() == addr)
            got = f.toByteArray();
    QCOMPARE(got.toHex(' '), frame.toHex(' '));
}

// ---------------------------------------------------------------- load

void TestLtkForm::decode_data() {
    // Each row gives control states set beforehand, the records of a file and the states expected
    // after loading. A record is written as a decimal address and a hexadecimal data byte, so
    // "6:1E" is 30 at address 6. Without setup the form holds the factory settings, which is what
    // a value not taken from the file shows.
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("records");
    QTest::addColumn<QStringList>("expect");
    const QStringList none;
    auto L = [](std::initializer_list<const char*> items) {
        QStringList out;
        for (const char* s : items)
            out << QString::fromUtf8(s);
        return out;
    };

    QTest::newRow("mode") << none << QStringLiteral("0:03")
                          << L({"ModeGroup=3", "tab:MirdanSheet=1"});
    QTest::newRow("mode out of range") << none << QStringLiteral("0:07") << L({"ModeGroup=0"});
    // 0E is 2 + 3 * 4: the 2 selects dialling index 1 and the rest is protocol 3. Contact Id on
    // the line takes GSM along, though the file has no record for it.
    QTest::newRow("dialling and Contact Id")
        << none << QStringLiteral("4:0E")
        << L({"GroupDial=1", "GroupProtokol=3", "GroupProtGSM=3"});
    // F0 / 4 = 60 is no protocol, so index 1 stays, but the dialling bit of the same byte is still
    // taken.
    QTest::newRow("line protocol out of range")
        << none << QStringLiteral("4:F0") << L({"GroupDial=0", "GroupProtokol=1"});
    // Address 4 moves GSM to Contact Id through the coupling; address 10, read after it, must win
    // with protocol 0.
    QTest::newRow("the file's GSM protocol follows the coupling")
        << none << QStringLiteral("4:0C 10:00") << L({"GroupProtokol=3", "GroupProtGSM=0"});
    // D0 is C0 + 10: the top bits C0 are gain 4, and 10 / 4 = 4 in hexadecimal is the protocol.
    QTest::newRow("GSM protocol and gain")
        << none << QStringLiteral("10:D0") << L({"GroupProtGSM=4", "KuEdit=4"});
    // The setup moves the gain off its factory value to show that the gain bits are used even when
    // the protocol in the same byte is refused.
    QTest::newRow("GSM protocol out of range")
        << L({"KuEdit=3"}) << QStringLiteral("10:3C") << L({"GroupProtGSM=0", "KuEdit=2"});
    QTest::newRow("counts") << none << QStringLiteral("5:07 6:1E 9:02 11:05")
                            << L({"CountCallTL=7", "WaitHS=30", "CountRaundTL=2",
                                  "CountCallGSM=5"});
    // 255 seconds and 255 rounds end at the fields' upper bounds 99 and 125, and 0 attempts at the
    // lower bound 1.
    QTest::newRow("counts kept in bounds") << none << QStringLiteral("5:00 6:FF 9:FF")
                                           << L({"CountCallTL=1", "WaitHS=99", "CountRaundTL=125"});
    QTest::newRow("identifier") << none << QStringLiteral("7:12 8:AB") << L({"EditAccount=12AB"});
    // The second half of the identifier is whatever record follows address 7. Here that is the one
    // for address 3, which is used up this way: its 00 ends up in the identifier, and both channel
    // boxes stay on.
    QTest::newRow("identifier takes the next record by position")
        << none << QStringLiteral("7:12 3:00")
        << L({"EditAccount=1200", "CheckTL=1", "CheckGSM=1"});
    QTest::newRow("identifier cut short")
        << none << QStringLiteral("7:12") << L({"EditAccount=12"});
    QTest::newRow("delay") << none << QStringLiteral("12:02") << L({"DelaySendGSM=100"});
    // 255 * 50 = 12750 ms is cut to the field's maximum of 800.
    QTest::newRow("delay kept in bounds")
        << none << QStringLiteral("12:FF") << L({"DelaySendGSM=800"});
    // 0x12C0 = 4800 units of 5 s = 24000 s = 400 min.
    QTest::newRow("test period") << none << QStringLiteral("41:C0 42:12") << L({"EditTestTL=400"});
    // 0x4381 = 17281 units = 1440.083 min, which the field shows with two decimals. Rounding to
    // whole minutes would change the value on the next save.
    QTest::newRow("test period with a fraction kept")
        << none << QStringLiteral("41:81 42:43") << L({"EditTestTL=1440.08"});
    // A low byte alone is not a period, so the field keeps its value.
    QTest::newRow("test period cut short")
        << none << QStringLiteral("41:C0") << L({"EditTestTL=1440"});
    QTest::newRow("GSM test period")
        << none << QStringLiteral("43:F0 44:00") << L({"EditTestGSM=1200"});
    QTest::newRow("GSM test period cut short")
        << none << QStringLiteral("5:07 43:F0") << L({"EditTestGSM=600", "CountCallTL=7"});
    QTest::newRow("fault codes") << none << QStringLiteral("83:74 84:75 91:84 92:85")
                                 << L({"C11=74", "C12=75", "C21=84", "C22=85"});
    QTest::newRow("codes 0A and 00 empty the cells")
        << L({"C12=33", "C22=44"}) << QStringLiteral("83:0A 84:00 91:00 92:0A")
        << L({"C11=", "C12=", "C21=", "C22="});
    // Unlike the periods, a fault-code group is applied record by record: the three codes present
    // are taken and the fourth cell keeps 55.
    QTest::newRow("fault codes cut short") << L({"C22=55"}) << QStringLiteral("83:11 84:22 91:33")
                                           << L({"C11=11", "C12=22", "C21=33", "C22=55"});
    // For this field 00 and 0A are ordinary codes, although they empty a fault-code cell.
    QTest::newRow("test code 00") << none << QStringLiteral("87:00") << L({"TestEdit=00"});
    QTest::newRow("test code 0A") << none << QStringLiteral("87:0A") << L({"TestEdit=0A"});
    // A saved file holds address 256 twice, first the constant A5 and later the code of the field,
    // so the later record has to win.
    QTest::newRow("switch-on code: second record wins")
        << none << QStringLiteral("256:A5 5:04 256:33") << L({"OnLTKEdit=33"});
    QTest::newRow("switch-on code 0A") << none << QStringLiteral("256:0A") << L({"OnLTKEdit="});
    QTest::newRow("switch-on code 00") << none << QStringLiteral("256:00") << L({"OnLTKEdit=00"});
    // As in the write, 257 belongs to row 4 and 258 to row 3. The single restore code at 259 goes
    // into both rows.
    QTest::newRow("link-line codes")
        << L({"C23=", "C24="}) << QStringLiteral("257:71 258:72 259:73")
        << L({"C14=71", "C13=72", "C23=73", "C24=73"});
    QTest::newRow("restore code 0") << none << QStringLiteral("259:00") << L({"C23=", "C24="});
    QTest::newRow("PIN after PIN control")
        << none << QStringLiteral("240:01 241:32 242:34 243:36 244:38")
        << L({"PinCheck=1", "PinCod=2468"});
    // The digits the file doesn't have are filled with blanks, so the field still has four
    // characters.
    QTest::newRow("PIN cut short") << none << QStringLiteral("241:31 242:32") << L({"PinCod=12  "});
    QTest::newRow("PIN code 0 is a blank")
        << none << QStringLiteral("241:35 242:00 243:38 244:33") << L({"PinCod=5 83"});
    QTest::newRow("PIN control off")
        << L({"PinCheck=1"}) << QStringLiteral("240:00") << L({"PinCheck=0"});
    QTest::newRow("Mirdan addresses")
        << L({"AdrMirdan[0]=0"})
        << QStringLiteral("768:01 769:FF 770:03 771:04 772:05 773:06 774:07 775:08 776:09 777:0A "
                          "778:0B 779:0C 780:0D 781:0E 782:FF")
        << L({"AdrMirdan[0]=1", "AdrMirdan[1]=0", "AdrMirdan[2]=1", "AdrMirdan[13]=1",
              "AdrMirdan[14]=0"});
    // The data byte counts, not the address: 05 checks item 4 although the record stands at 768,
    // where item 0 has its place.
    QTest::newRow("Mirdan data names the item")
        << L({"AdrMirdan[4]=0", "AdrMirdan[0]=0"}) << QStringLiteral("768:05")
        << L({"AdrMirdan[4]=1", "AdrMirdan[0]=0"});
    // FF carries no number, so the item follows from the place of the record: the first clears
    // item 0 and the second item 1.
    QTest::newRow("Mirdan cut short") << none << QStringLiteral("768:FF 769:FF")
                                      << L({"AdrMirdan[0]=0", "AdrMirdan[1]=0", "AdrMirdan[2]=1"});
    // Numbers run from 01 to 0F; 00 and 10 lie just outside on either side.
    QTest::newRow("Mirdan other values change nothing")
        << L({"AdrMirdan[1]=0"}) << QStringLiteral("768:00 769:10")
        << L({"AdrMirdan[0]=1", "AdrMirdan[1]=0"});
    // 0D and 0E are the letters г and п and 0F ends the number. The record after it shows that
    // reading goes on at the right place.
    QTest::newRow("dial area") << none << QStringLiteral("96:08 97:0D 98:04 99:0E 100:0F 5:07")
                               << L({"PTL1=8г4п", "CountCallTL=7"});
    // The records end before a terminator; the characters read so far are kept.
    QTest::newRow("text area cut short")
        << none << QStringLiteral("176:2B 177:37") << L({"PGSM3=+7"});
    QTest::newRow("an area empties its edit")
        << L({"PGSM2=555", "PTL3=77"}) << QStringLiteral("160:0F 128:0F") << L({"PGSM2=", "PTL3="});
    QTest::newRow("test number") << none << QStringLiteral("192:31 193:0F") << L({"PGSMT=1"});
    QTest::newRow("unknown addresses skipped")
        << none << QStringLiteral("1000:05 1:09 5:07") << L({"CountCallTL=7"});
    // Turning a box on resets the first channel to the line, so the value from address 2 has to be
    // applied after the boxes from address 3, though it comes earlier in the file.
    QTest::newRow("first channel GSM survives the boxes")
        << L({"CheckGSM=0"}) << QStringLiteral("2:02 3:03")
        << L({"GroupCh=1", "CheckTL=1", "CheckGSM=1"});
    // GSM is asked for as first channel, but address 3 = 01 leaves it switched off, so the line is
    // selected.
    QTest::newRow("first channel that is off is not taken")
        << none << QStringLiteral("2:02 3:01") << L({"GroupCh=0", "CheckGSM=0"});
    QTest::newRow("no channel") << none << QStringLiteral("2:00 3:00")
                                << L({"GroupCh=-1", "CheckTL=0", "CheckGSM=0", "tab:SheetTL=0",
                                      "tab:SheetGSM=0"});
    QTest::newRow("first channel out of range")
        << none << QStringLiteral("2:09") << L({"GroupCh=0"});
    QTest::newRow("first channel without address 3")
        << none << QStringLiteral("2:02") << L({"GroupCh=1"});
}

// Writes the row's records behind a valid signature, loads the file into a prepared form and reads
// back the states named in the row.
void TestLtkForm::decode() {
    QFETCH(QStringList, setup);
    QFETCH(QString, records);
    QFETCH(QStringList, expect);
    LtkRig r;
    applyStates(r, setup);
    const QString path = m_dir.filePath(QStringLiteral("decode.vsg"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(ltkSignature() + fileBody(records));
    // Closing writes out the buffered bytes; the load opens the same path through an object of its
    // own.
    f.close();
    r.form->loadFile(path);
    QVERIFY(r.prompter.boxes.isEmpty());
    for (const QString& e : expect) {
        const int eq = static_cast<int>(e.indexOf(QLatin1Char('=')));
        const QString key = e.left(eq);
        QCOMPARE(key + QLatin1Char('=') + stateOf(r, key), e);
    }
    // The load leaves no records behind.
    QVERIFY(r.form->writeList().isEmpty());
}

// Saves a form with changes in many fields, loads it into a fresh one and saves again. Equal files
// mean that nothing stored was lost or altered on the way, without a check for each field.
void TestLtkForm::saveLoadSave() {
    LtkRig a;
    enterTypical(a);
    a.group("ModeGroup")->button(3)->click();
    a.mirdan()->setChecked(2, false);
    // Protocol 4 isn't Contact Id, so the change of the line protocol further down leaves it
    // alone.
    a.group("GroupProtGSM")->button(4)->click();
    a.spin("KuEdit")->setValue(4);
    a.group("GroupDial")->button(0)->click();
    a.group("GroupProtokol")->button(2)->click();
    a.edit("PGSM3")->setText(QStringLiteral("+380"));
    a.edit("PGSMT")->setText(QStringLiteral("112"));
    a.edit("PTL3")->setText(QStringLiteral("0п1"));
    // 90 min is 1080 units and 300 ms below is 6 units. Both divide evenly, so rounding can't make
    // the two files differ.
    a.spin("EditTestTL")->setValue(90);
    a.spin("DelaySendGSM")->setValue(300);
    const QString pathA = m_dir.filePath(QStringLiteral("a.vsg"));
    const QByteArray fileA = saveTo(a, pathA);
    QVERIFY(a.prompter.boxes.isEmpty());
    QVERIFY(fileA.startsWith(ltkSignature()));

    LtkRig b;
    b.form->loadFile(pathA);
    QVERIFY(b.prompter.boxes.isEmpty());
    QCOMPARE(b.group("GroupCh")->itemIndex(), 1); // GSM first survives
    QCOMPARE(b.group("ModeGroup")->itemIndex(), 3);
    QCOMPARE(b.edit("PTL1")->text(), QStringLiteral("8г495"));
    QCOMPARE(b.edit("PinCod")->text(), QStringLiteral("2468"));
    const QByteArray fileB = saveTo(b, m_dir.filePath(QStringLiteral("b.vsg")));
    QCOMPARE(fileB.toHex(' '), fileA.toHex(' '));
}

// Two cells share one byte at address 259. One filled cell is enough to supply it, two empty cells
// give 0, and loading puts the same code into both, so a cell that was empty on saving can come
// back filled.
void TestLtkForm::restoreCodesRoundTrip() {
    struct Case {
        const char* c23;
        const char* c24;
        int stored;
        const char* back23;
        const char* back24;
    };
    const Case cases[] = {
        {"86", "86", 0x86, "86", "86"},
        {"86", "", 0x86, "86", "86"},
        {"", "", 0x00, "", ""},
        {"", "77", 0x77, "77", "77"},
    };
    for (const Case& c : cases) {
        LtkRig a;
        makeValid(a);
        a.grid()->setCells(2, 3, QString::fromLatin1(c.c23));
        a.grid()->setCells(2, 4, QString::fromLatin1(c.c24));
        const QString path = m_dir.filePath(QStringLiteral("restore.vsg"));
        saveTo(a, path);
        QCOMPARE(a.byteAt(259), c.stored);
        LtkRig b;
        // Codes found in none of the cases, so a cell the load failed to set or to empty would be
        // noticed.
        b.grid()->setCells(2, 3, QStringLiteral("11"));
        b.grid()->setCells(2, 4, QStringLiteral("22"));
        b.form->loadFile(path);
        QCOMPARE(b.grid()->cells(2, 3), QString::fromLatin1(c.back23));
        QCOMPARE(b.grid()->cells(2, 4), QString::fromLatin1(c.back24));
        // The alarm codes go back to their own cells.
        QCOMPARE(b.grid()->cells(1, 4), QStringLiteral("77"));
        QCOMPARE(b.grid()->cells(1, 3), QStringLiteral("76"));
    }
}

void TestLtkForm::badFiles_data() {
    QTest::addColumn<QByteArray>("content"); // "<none>": the file does not exist
    QTest::addColumn<QString>("text");       // the message, or its beginning for I/O errors
    // These records would change the mode, the attempts and the identifier, so a load that took
    // anything from a bad file would show in the second save.
    const QByteArray body = fileBody(QStringLiteral("0:03 5:07 7:99 8:99"));
    const QString foreign = QStringLiteral("Файл конфигурации не для этого устройства!");
    const QString io = QStringLiteral("Ошибка ввода-вывода");
    QTest::newRow("GPRS communicator file") << hex("D2C0C2D0C847") + body << foreign;
    QTest::newRow("panel file") << hex("D2C0C2D0C834") + body << foreign;
    QTest::newRow("first byte differs") << hex("D3C0C2D0C8CB") + body << foreign;
    // Signature and records are valid up to the two bytes at the end, so the file has to be judged
    // as a whole before any record is applied.
    QTest::newRow("length not a multiple of 6")
        << ltkSignature() + body + QByteArray("\x01\x02", 2) << io;
    QTest::newRow("shorter than a record") << hex("D2C0") << io;
    QTest::newRow("empty") << QByteArray() << io;
    QTest::newRow("missing") << QByteArray("<none>") << io;
}

// The same form is saved before and after the refused load; equal files show that no stored
// setting changed.
void TestLtkForm::badFiles() {
    QFETCH(QByteArray, content);
    QFETCH(QString, text);
    LtkRig r;
    makeValid(r);
    const QByteArray before = saveTo(r, m_dir.filePath(QStringLiteral("before.vsg")));
    const QString path = m_dir.filePath(QStringLiteral("bad.vsg"));
    QFile::remove(path);
    if (content != "<none>") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    r.prompter.boxes.clear();
    r.prompter.openAnswers.push_back(path);
    r.form->itemLoadClick();
    QCOMPARE(r.prompter.boxes.size(), 1);
    // Only the beginning is compared, since the rest of an I/O message depends on the error.
    QVERIFY2(r.prompter.boxes[0].text.startsWith(text), qPrintable(r.prompter.boxes[0].text));
    QCOMPARE(r.prompter.boxes[0].caption, QStringLiteral("Загрузка конфигурации"));
    QCOMPARE(r.prompter.boxes[0].flags, ErrorTopMost);
    r.prompter.boxes.clear();
    const QByteArray after = saveTo(r, m_dir.filePath(QStringLiteral("after.vsg")));
    QVERIFY(r.prompter.boxes.isEmpty());
    QCOMPARE(after.toHex(' '), before.toHex(' '));
}

// Positions count from 0: the third and fourth bytes of the signature are zeroed here, and the
// file must load all the same. The attempt count going from 3 to 7 proves that it did.
void TestLtkForm::signatureBytesTwoAndThreeIgnored() {
    LtkRig r;
    const QString path = m_dir.filePath(QStringLiteral("sig.vsg"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(hex("D2C00000C8CB") + fileBody(QStringLiteral("5:07")));
    f.close();
    r.prompter.openAnswers.push_back(path);
    r.form->itemLoadClick();
    QVERIFY(r.prompter.boxes.isEmpty());
    QCOMPARE(r.spin("CountCallTL")->value(), 7.0);
    // The open dialog's filter: the K of its description is the Latin letter.
    QCOMPARE(r.prompter.openDialogs.size(), 1);
    QCOMPARE(r.prompter.openDialogs[0].filter, QStringLiteral("Файлы конфигурации ЛТ") +
                                                   QLatin1Char('K') +
                                                   QStringLiteral("|*ltk?.vsg|Все файлы|*.*"));
}

void TestLtkForm::savePresetAndRefusal() {
    LtkRig r;
    makeValid(r);
    r.edit("EditAccount")->clear();
    r.form->itemSaveClick();
    QCOMPARE(r.prompter.boxes.size(), 1);
    QCOMPARE(r.prompter.boxes[0].text, QStringLiteral("Не определен идентификатор устройства"));
    QCOMPARE(r.prompter.boxes[0].caption, QStringLiteral("Конфигурирование"));
    QCOMPARE(r.prompter.boxes[0].flags, ErrorTopMost);
    // The missing identifier is reported before any dialog opens.
    QVERIFY(r.prompter.saveDialogs.isEmpty());
    // The flag tells the write whether its list goes to a file or to the device, so each way out
    // of a save that came to nothing has to leave it off.
    QVERIFY(!r.form->saveToFile());

    // The identifier now passes, so the dialog opens. With no answer queued it counts as
    // cancelled.
    typeText(r.edit("EditAccount"), QStringLiteral("12ab"));
    r.group("ModeGroup")->button(2)->click();
    r.form->itemSaveClick(); // cancelled
    QCOMPARE(r.prompter.saveDialogs.size(), 1);
    QCOMPARE(r.prompter.saveDialogs[0].fileName, QStringLiteral("12ABltkS"));
    // A typed separator never leads the dialog out of its folder.
    r.edit("EditAccount")->setText(QStringLiteral("1/2A"));
    r.group("ModeGroup")->button(0)->click();
    r.form->itemSaveClick();
    // The slash is dropped from the name, which leaves 12A. Three characters are enough to get as
    // far as the dialog; the full check of the identifier belongs to building the list.
    QCOMPARE(r.prompter.saveDialogs[1].fileName, QStringLiteral("12Altk4"));
    QVERIFY(!r.form->saveToFile());
}

// Two saves fail, one on a missing number and one on a dial character. Neither may touch the
// existing file or leave the form set to write to a file, which the write button then proves.
void TestLtkForm::failedSaveKeepsFileAndNextWriteGoesToDevice() {
    LtkRig r;
    makeValid(r);
    const QString path = m_dir.filePath(QStringLiteral("keep.vsg"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("old contents");
    }
    r.edit("PGSM1")->clear();
    const QByteArray file = saveTo(r, path);
    QCOMPARE(r.prompter.boxes.size(), 1);
    QCOMPARE(r.prompter.boxes[0].text, QStringLiteral("Не определены номера канала GSM"));
    QCOMPARE(file, QByteArray("old contents"));
    QVERIFY(!r.form->saveToFile());
    // A dial conversion error in a save leaves the file as well.
    r.edit("PGSM1")->setText(QStringLiteral("+7"));
    // The number isn't empty, so this fails later than the first save did, while the digits are
    // being converted.
    r.edit("PTL1")->setText(QStringLiteral("1:"));
    QCOMPARE(saveTo(r, path), QByteArray("old contents"));
    r.edit("PTL1")->setText(QStringLiteral("1"));
    // Connected now: the write button sends the first record to the device.
    r.port.inject(QByteArray(1, char(ReplyAck)));
    QVERIFY(r.form->link().connected());
    r.port.sent.clear();
    r.form->wrBtnClick();
    // The record for address 0 with mode 0, the first of the list; the file compared below has not
    // changed.
    QCOMPARE(r.port.sent, hex("3B00000032F6"));
    QCOMPARE(readAll(path), QByteArray("old contents"));
}

// The same confirmed exit without and with a port: offline no close call is added, online exactly
// one.
void TestLtkForm::offlineAndClose() {
    {
        LtkRig r(false);
        QCOMPARE(r.prompter.boxes.size(), 1);
        QCOMPARE(r.prompter.boxes[0].flags, quint32(0x40034));
        QCOMPARE(r.form->statusText(), QStringLiteral("Автономный"));
        QCOMPARE(r.port.sent, QByteArray());
        // Counted beforehand, because the comparison is about further calls and not about the
        // total.
        const int closes = r.port.closeCalls;
        // The answer has to be waiting before close(), which asks its question while it runs.
        r.prompter.answer(MsgResult::Yes);
        QVERIFY(r.form->close());
        // Offline, the confirmed exit leaves the port alone.
        QCOMPARE(r.port.closeCalls, closes);
    }
    {
        LtkRig r;
        const int closes = r.port.closeCalls;
        r.prompter.answer(MsgResult::Yes);
        QVERIFY(r.form->close());
        QCOMPARE(r.port.closeCalls, closes + 1);
        QCOMPARE(r.prompter.boxes.last().text,
                 QStringLiteral("Вы действительно хотите завершить программу?"));
    }
}

// Creates the QApplication that the widgets, the clipboard and the focus need, then runs the
// slots. The class is defined in a source file, so its moc output has to be included after it.
QTEST_MAIN(TestLtkForm)
#include "test_ltkform.moc"
