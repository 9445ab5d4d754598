// ConfT04's shell and form rules, driven through the real widgets with scripted boxes.
#include "formrig.h"
#include "t04rig.h"
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>

using namespace t04;

// Builds a fresh Rig in each test, acts on its widgets, menu items or image, and compares what the
// widgets show, which boxes the prompter recorded and which bytes a save or a write produced.
// Where a test has a _data slot, that slot fills a table first and the test then runs once per
// row, taking its values with QFETCH. A scripted answer has to be queued in the prompter before
// the action that opens the box, because the box is answered while that action runs. No state
// passes from one test to another, so they may run alone or in another order.
class TestT04Form : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds these slots through the meta-object and pairs a test with its table by the
    // _data suffix, so both names have to change together. A test whose table is not found has no
    // columns for QFETCH to read.
    void shellStartState();
    void exitQuestion();
    void factoryBytesPerDevice();
    void deviceChoice();
    void moduleAndSystem_data();
    void moduleAndSystem();
    void protocolRules_data();
    void protocolRules();
    void kindBoxesAndQuestion_data();
    void kindBoxesAndQuestion();
    void declinedQuestionDisarms();
    void noSimCards();
    void channelListDialog_data();
    void channelListDialog();
    void enablingChains();
    void portFields_data();
    void portFields();
    void keyFiltersAndDeviceText();
    void zoneGrid();
    void testPeriodHint_data();
    void testPeriodHint();
    void channelsToFormOnCraftedImages();
    void loadedProtocols_data();
    void loadedProtocols();
    void itemWrFromTheChannelPage();
    void commandsTakeWhatIsBeingTyped_data();
    void commandsTakeWhatIsBeingTyped();
    void partsKeepTheirRoomWithTheWriteButton();
    void systemRulesEndWithTheSystem_data();
    void systemRulesEndWithTheSystem();
    void panelAfterTheCommunicator_data();
    void panelAfterTheCommunicator();
    void clearedContactIdKeepsTheProtocol_data();
    void clearedContactIdKeepsTheProtocol();
};

namespace {
// Column 0 of SysGrid holds the row's caption. The grid's cells() takes the column first and the
// row second, the reverse of Qt's own item functions.
QString labelOf(const Rig& r, int row) {
    return r.grid("SysGrid")->cells(0, row);
}
} // namespace

void TestT04Form::shellStartState() {
    Rig r;
    T04Form& f = *r.form;
    QCOMPARE(t04Profile().mutexName, QStringLiteral("ConfT04_FirstCopy"));
    QCOMPARE(t04Profile().title, QStringLiteral("Таврис-04ME"));
    // The escape puts a Latin E after the Cyrillic letter, which looks like its Cyrillic twin but
    // compares unequal. The slash after it is no hex digit, so the escape ends there.
    QCOMPARE(f.windowTitle(),
             QString::fromUtf8("Конфигуратор ППК Таврис-04 М\x45/ЛТК МЕ (вер. 21.11.18)"));
    QCOMPARE(f.statusText(), QStringLiteral("Автономный режим."));
    QCOMPARE(f.pageConfig()->count(), 2);
    QCOMPARE(f.pageConfig()->tabText(0), QStringLiteral("Общие установки"));
    QCOMPARE(f.pageConfig()->tabText(1), QStringLiteral("Каналы связи"));
    QCOMPARE(f.pageConfig()->currentWidget()->objectName(), QStringLiteral("SheetZone"));
    // With no device answering, the write button and the gauge stay hidden and the read and write
    // items are disabled, while saving, loading and factory settings work offline.
    QVERIFY(f.wrBtn()->isHidden());
    QVERIFY(f.gauge()->isHidden());
    QVERIFY(!f.itemWr()->isEnabled());
    QVERIFY(!f.itemRead()->isEnabled());
    QVERIFY(f.itemSave()->isEnabled() && f.itemLoad()->isEnabled() && f.itemDefault()->isEnabled());
    QVERIFY(f.findChild<QWidget*>(QStringLiteral("HelpPnl")));
    QVERIFY(f.findChild<QWidget*>(QStringLiteral("RxClock1")));
    QVERIFY(f.findChild<QWidget*>(QStringLiteral("WhoLbl")));
    // The panel is chosen although creation labelled the grid for the communicator.
    QCOMPARE(r.radio("Device")->itemIndex(), 1);
    QCOMPARE(r.radio("Device")->button(0)->text(), QStringLiteral("\"ЛТК М\""));
    QCOMPARE(r.radio("Device")->button(1)->text(), QStringLiteral("\"Таврис-04М\""));
    // Rows 2 and 11 have other captions under the communicator ("Вх. U1 или U2" and "КВЛ/ЛН-485"),
    // so these two show that the panel's captions replaced the ones set at creation.
    QCOMPARE(labelOf(r, 2), QStringLiteral("Разряд АБ"));
    QCOMPARE(labelOf(r, 11), QStringLiteral("Системное"));
    QCOMPARE(r.grid("SysGrid")->cells(1, 0), QStringLiteral("Неисправен"));
    QCOMPARE(r.grid("ZoneGrid")->cells(0, 3), QStringLiteral("ШС3"));
    QCOMPARE(r.grid("ZoneGrid")->cells(6, 0), QStringLiteral("Неисп"));
    QVERIFY(r.grid("ZoneGrid")->isVisible());
    QVERIFY(r.grid("SysGrid")->isEnabled());
    // The module choice belongs to the communicator and is hidden as long as the panel is the
    // chosen device.
    QVERIFY(r.radio("ModRadioGroup")->isHidden());
    QCOMPARE(r.radio("SrnMode")->itemIndex(), 0);
    QVERIFY(r.box("GSMBox")->isChecked() && r.box("GPRSBox")->isChecked() &&
            r.box("EtherBox")->isChecked());
    QVERIFY(r.tabShown("SheetGSM") && r.tabShown("SheetGPRS") && r.tabShown("SheetEthernet"));
    QVERIFY(!r.tabShown("RemConfSheet"));
    QCOMPARE(r.edit("ConfPortEdit")->text(), QStringLiteral("9999"));
    QVERIFY(r.prompter.boxes.isEmpty());
}

void TestT04Form::exitQuestion() {
    Rig r;
    // One waiting entry in the write list makes the two answers distinguishable: No has to keep
    // it, Yes has to drop it.
    r.form->writeList().add(1, 1);
    r.prompter.answer(MsgResult::No);
    r.form->itemExit()->trigger();
    QCOMPARE(r.prompter.boxes.size(), 1);
    QCOMPARE(r.prompter.boxes[0].text,
             QStringLiteral("Вы действительно хотите завершить программу?"));
    QCOMPARE(r.prompter.boxes[0].flags, 0x40124u);
    QVERIFY(r.form->isVisible());
    QVERIFY(!r.form->closing());
    QCOMPARE(r.transfer.closed, 0);
    QCOMPARE(r.form->writeList().count(), 1);
    // Yes runs the whole shutdown: the window hides, closing() becomes true, the transfer is
    // closed exactly once and the write list is emptied.
    r.prompter.answer(MsgResult::Yes);
    r.form->itemExit()->trigger();
    QVERIFY(!r.form->isVisible());
    QVERIFY(r.form->closing());
    QCOMPARE(r.transfer.closed, 1);
    QVERIFY(r.form->writeList().isEmpty());
    // Once the form is closing, a wait has to report false, so code that waits in a loop can stop
    // instead of going on with a closed form.
    QVERIFY(!r.form->waitTicks(100));
}

void TestT04Form::factoryBytesPerDevice() {
    // After start the panel's rows 4, 5, 9 and 10 stay empty: the factory settings ran while
    // the communicator was chosen. "Заводские установки" fills them for the panel.
    Rig r;
    StringGrid* g = r.grid("SysGrid");
    // Removing the dashes before the split leaves empty strings between neighbouring spaces, and
    // split keeps empty parts by default. The list therefore still has 11 entries: index 3, for
    // row 4, is empty and index 5, for row 6, is "75".
    const QStringList afterStart = QStringLiteral("71 72 76 - - 75 70 74 - - 7A")
                                       .replace(QLatin1Char('-'), QString())
                                       .split(QLatin1Char(' '));
    for (int row = 1; row <= 11; ++row)
        QCOMPARE(g->cells(1, row), afterStart[row - 1]);
    // The same command now runs with the panel chosen, so the four rows that were empty after
    // start get their codes as well.
    r.form->itemDefault()->trigger();
    const QStringList panel =
        QStringLiteral("71 72 76 77 73 75 70 74 78 79 7A").split(QLatin1Char(' '));
    for (int row = 1; row <= 11; ++row)
        QCOMPARE(g->cells(1, row), panel[row - 1]);
    QCOMPARE(g->cells(2, 4), QStringLiteral("87"));
    // Factory zones are switched on, have "З" in column 3, and get a fault code made of 3 and the
    // zone number, so zone 2 shows 32.
    for (int a = 1; a <= 4; ++a) {
        QCOMPARE(r.grid("ZoneGrid")->cells(1, a), QStringLiteral("+"));
        QCOMPARE(r.grid("ZoneGrid")->cells(3, a), QStringLiteral("З"));
        QCOMPARE(r.grid("ZoneGrid")->cells(6, a), QStringLiteral("3%1").arg(a));
    }
    // The communicator with a module: row 11 gets "7D"/"8D".
    r.choose(r.radio("Device"), 0);
    r.choose(r.radio("ModRadioGroup"), 1);
    // Factory settings depend on the device and module chosen at that moment, so both choices have
    // to come first. Row 4 has no meaning for the communicator and ends up empty.
    r.form->itemDefault()->trigger();
    QCOMPARE(g->cells(1, 11), QStringLiteral("7D"));
    QCOMPARE(g->cells(2, 11), QStringLiteral("8D"));
    QCOMPARE(g->cells(1, 4), QString());
}

void TestT04Form::deviceChoice() {
    Rig r;
    // Factory settings fill rows 4, 5, 9 and 10 for the panel. Without this step the rows would be
    // empty already and the test could not tell that choosing the communicator clears them.
    r.form->itemDefault()->trigger();
    // Taken while the panel is shown and compared at the end, after parts of the page have been
    // hidden and shown.
    const QSize size = r.form->size();
    StringGrid* g = r.grid("SysGrid");
    r.choose(r.radio("Device"), 0);
    QVERIFY(r.grid("ZoneGrid")->isHidden());
    // The siren settings do not apply to the communicator: the mode group ends with no item chosen
    // (-1), and both it and the delay are disabled.
    QCOMPARE(r.radio("SrnMode")->itemIndex(), -1);
    QVERIFY(!r.radio("SrnMode")->isEnabled());
    QVERIFY(!r.spin("DelaySiren")->isEnabled());
    QVERIFY(!r.radio("ModRadioGroup")->isHidden());
    QCOMPARE(labelOf(r, 2), QStringLiteral("Вх. U1 или U2"));
    QCOMPARE(labelOf(r, 3), QStringLiteral("Связь с ППК"));
    QCOMPARE(labelOf(r, 11), QStringLiteral("КВЛ/ЛН-485"));
    // Caption and both codes are cleared in the four rows the communicator does not use, hence all
    // three columns.
    for (const int row : {4, 5, 9, 10})
        for (int c = 0; c < 3; ++c)
            QCOMPARE(g->cells(c, row), QString());
    QCOMPARE(g->cells(1, 11), QString()); // no module
    r.choose(r.radio("Device"), 1);
    QCOMPARE(labelOf(r, 4), QStringLiteral("Заряд. уст-во"));
    QCOMPARE(labelOf(r, 9), QStringLiteral("Предохран."));
    // Row 11 is treated differently from rows 4, 5, 9 and 10: choosing the panel writes its two
    // codes again, while those four rows regain their captions but not their codes.
    QCOMPARE(g->cells(1, 11), QStringLiteral("7A"));
    QCOMPARE(g->cells(2, 11), QStringLiteral("8A"));
    QCOMPARE(g->cells(1, 4), QString()); // the codes of rows 4, 5, 9 and 10 do not come back
    QVERIFY(r.grid("ZoneGrid")->isVisible());
    QVERIFY(r.radio("ModRadioGroup")->isHidden());
    // The window keeps its size through the choices that show and hide parts of the page.
    r.choose(r.radio("Device"), 0);
    r.choose(r.radio("ModRadioGroup"), 2);
    r.choose(r.radio("DevRadioGroup"), 3);
    // Showing and hiding widgets only posts layout requests. They have to be handled before the
    // size is read, or a window about to grow would still report its old size.
    QApplication::processEvents();
    QCOMPARE(r.form->size(), size);
    // The limits are tested on the starting size, which the line above has just shown to be the
    // present size too.
    QVERIFY(size.width() <= 734 && size.height() <= 747);
}

// The rows name the module (0 none, 1 КВЛ, 2 ЛН-485) and the system behind it. System 2 fixes the
// protocol at 3 and disables its group, and systems 3 and 4 set the attached system to 0x10 and
// 0x20.
void TestT04Form::moduleAndSystem_data() {
    QTest::addColumn<int>("module");
    QTest::addColumn<int>("system");
    QTest::addColumn<bool>("systemShown");
    QTest::addColumn<bool>("mirdanShown");
    QTest::addColumn<bool>("zonesShown");
    QTest::addColumn<bool>("protocolEnabled");
    QTest::addColumn<int>("protocol");
    QTest::addColumn<int>("attached");
    QTest::newRow("no module") << 0 << 0 << false << false << false << true << 0 << 0;
    QTest::newRow("КВЛ") << 1 << 0 << false << false << false << true << 0 << 0;
    QTest::newRow("ЛН-485 Таврис") << 2 << 0 << true << false << false << true << 0 << 0;
    QTest::newRow("ЛН-485 Салвер F") << 2 << 2 << true << false << false << false << 3 << 0;
    QTest::newRow("ЛН-485 Мирдан-С") << 2 << 3 << true << true << false << true << 0 << 0x10;
    QTest::newRow("ЛН-485 Мирдан-СЦ") << 2 << 4 << true << false << false << true << 0 << 0x20;
}

void TestT04Form::moduleAndSystem() {
    QFETCH(int, module);
    QFETCH(int, system);
    QFETCH(bool, systemShown);
    QFETCH(bool, mirdanShown);
    QFETCH(bool, zonesShown);
    QFETCH(bool, protocolEnabled);
    QFETCH(int, protocol);
    QFETCH(int, attached);
    Rig r;
    r.choose(r.radio("Device"), 0);
    // The system is chosen while module 2 is active, and the row's own module is set last. The
    // rows with module 0 or 1 therefore also test leaving module 2, not just never having entered
    // it.
    r.choose(r.radio("ModRadioGroup"), 2);
    r.choose(r.radio("DevRadioGroup"), system);
    r.choose(r.radio("ModRadioGroup"), module);
    QCOMPARE(!r.radio("DevRadioGroup")->isHidden(), systemShown);
    // The box needs both system 3 and module 2, which one row of the table has.
    QCOMPARE(!r.c<QGroupBox>("MirdanBox")->isHidden(), mirdanShown && module == 2);
    QCOMPARE(!r.grid("ZoneGrid")->isHidden(), zonesShown);
    QCOMPARE(r.radio("GroupProtGSM")->isEnabled(), protocolEnabled);
    QCOMPARE(r.radio("GroupProtGSM")->itemIndex(), protocol);
    // The two Contact ID boxes mirror protocol 3: both are ticked with it and both are clear with
    // any other protocol of the table.
    QCOMPARE(r.box("CId_A")->isChecked(), protocol == 3);
    QCOMPARE(r.box("CId_AE")->isChecked(), protocol == 3);
    // Either module gives row 11 the code 7D. Without a module the communicator has nothing to
    // report there and the cell is empty.
    QCOMPARE(r.grid("SysGrid")->cells(1, 11), module ? QStringLiteral("7D") : QString());
    // The choice of a system sets the attached system; the module alone does not clear it.
    QCOMPARE(int(r.form->image().attachedSystem), attached);
    // The panel clears it and the module choice.
    r.choose(r.radio("Device"), 1);
    QCOMPARE(int(r.form->image().attachedSystem), 0);
    QCOMPARE(r.radio("ModRadioGroup")->itemIndex(), 0);
}

void TestT04Form::protocolRules_data() {
    QTest::addColumn<int>("system");  // DevRadioGroup
    // A refused choice does not stay on the previous item by chance: it ends at protocol 0 with
    // both boxes clear, which is what the rows with 0 and false expect.
    QTest::addColumn<QString>("act"); // "p<n>" choose protocol n, "a" tick CId_A, "e" CId_AE
    QTest::addColumn<int>("protocol");
    QTest::addColumn<bool>("contactId");
    QTest::newRow("Contact ID ticks both") << 0 << "p3" << 3 << true;
    QTest::newRow("DTMF refused") << 0 << "p1" << 0 << false;
    QTest::newRow("Ворнек-02 refused") << 0 << "p2" << 0 << false;
    QTest::newRow("Ворнек-04 stays") << 0 << "p5" << 5 << false;
    QTest::newRow("CId_A selects Contact ID") << 0 << "a" << 3 << true;
    QTest::newRow("CId_AE selects Contact ID") << 0 << "e" << 3 << true;
    // Under systems 3 and 4 Contact ID is refused whichever way it is asked for, through the
    // protocol group or through a box, while protocol 5 is still accepted.
    QTest::newRow("Мирдан-С: Contact ID refused") << 3 << "p3" << 0 << false;
    QTest::newRow("Мирдан-С: Ворнек-04 stays") << 3 << "p5" << 5 << false;
    QTest::newRow("Мирдан-С: CId_A ends clear") << 3 << "a" << 0 << false;
    QTest::newRow("Мирдан-СЦ: CId_AE ends clear") << 4 << "e" << 0 << false;
}

void TestT04Form::protocolRules() {
    QFETCH(int, system);
    QFETCH(QString, act);
    QFETCH(int, protocol);
    QFETCH(bool, contactId);
    Rig r;
    r.choose(r.radio("Device"), 0);
    r.choose(r.radio("ModRadioGroup"), 2);
    r.choose(r.radio("DevRadioGroup"), system);
    // The letter p is followed by the item number, so "p5" chooses item 5. The other two acts are
    // single letters that stand for a box to click.
    if (act.startsWith(QLatin1Char('p')))
        r.choose(r.radio("GroupProtGSM"), act.mid(1).toInt());
    else
        r.click(r.box(act == QStringLiteral("a") ? "CId_A" : "CId_AE"));
    QCOMPARE(r.radio("GroupProtGSM")->itemIndex(), protocol);
    // Both boxes are checked after a click on either one, because choosing protocol 3 through one
    // box has to tick the other as well.
    QCOMPARE(r.box("CId_A")->isChecked(), contactId);
    QCOMPARE(r.box("CId_AE")->isChecked(), contactId);
}

void TestT04Form::kindBoxesAndQuestion_data() {
    QTest::addColumn<QString>("untick"); // the boxes the user clears, in order
    QTest::addColumn<bool>("listed");    // the channel list holds items
    QTest::addColumn<int>("answer");     // 0 none queued, else MsgResult
    QTest::addColumn<int>("questions");
    QTest::addColumn<QString>("ticked"); // G, P, E of the boxes ticked afterwards
    QTest::addColumn<QString>("tabs");   // G, P, E of the tabs shown afterwards
    QTest::addColumn<int>("items");
    QTest::newRow("GSM off, empty list") << "G" << false << 0 << 0 << "PE"
                                         << "PE" << 0;
    QTest::newRow("GSM off, Yes") << "G" << true << int(MsgResult::Yes) << 1 << "PE"
                                  << "PE" << 0;
    // Answering No leaves the box cleared but keeps its tab and the three items. This is the one
    // row where the ticked boxes and the shown tabs differ.
    QTest::newRow("GSM off, No") << "G" << true << int(MsgResult::No) << 1 << "PE"
                                 << "GPE" << 3;
    QTest::newRow("Ethernet off, Yes") << "E" << true << int(MsgResult::Yes) << 1 << "GP"
                                       << "GP" << 0;
    QTest::newRow("last GSM ticked again, asks") << "PEG" << false << 0 << 0 << "G"
                                                 << "G" << 0;
    // The letters are cleared from left to right. After G and E just P is left, and clearing it
    // would leave no channel kind, so the form ticks it again and keeps its tab.
    QTest::newRow("last GPRS ticked again") << "GEP" << false << 0 << 0 << "P"
                                            << "P" << 0;
    QTest::newRow("last Ethernet ticked again") << "GPE" << false << 0 << 0 << "E"
                                                << "E" << 0;
}

void TestT04Form::kindBoxesAndQuestion() {
    QFETCH(QString, untick);
    QFETCH(bool, listed);
    QFETCH(int, answer);
    QFETCH(int, questions);
    QFETCH(QString, ticked);
    QFETCH(QString, tabs);
    QFETCH(int, items);
    Rig r;
    // One channel of each kind: the high digit of a code is the kind (1 GSM, 2 GPRS, 3 Ethernet),
    // so any box cleared in the rows with a list affects a list that is not empty.
    if (listed)
        r.makeList({0x11, 0x21, 0x31});
    // The answer is queued before the first click, since the box opens inside the click. A 0 in
    // the table means that no box is expected and nothing is queued.
    if (answer)
        r.prompter.answer(static_cast<MsgResult>(answer));
    // The order of the clicks matters: the box cleared last is the one that comes back, so "PEG"
    // and "GEP" end differently.
    for (const QChar k : untick)
        r.click(r.box(k == QLatin1Char('G')   ? "GSMBox"
                      : k == QLatin1Char('P') ? "GPRSBox"
                                              : "EtherBox"));
    QCOMPARE(r.prompter.boxes.size(), questions);
    // Runs zero times in the rows without a question; the count compared above makes sure that it
    // is not skipped by mistake in the others.
    for (const auto& b : r.prompter.boxes) {
        QCOMPARE(b.text, QStringLiteral("Список каналов будет очищен. Очистить?"));
        QCOMPARE(b.caption, QStringLiteral("Определение каналов связи"));
        QCOMPARE(b.flags, 0x40034u);
    }
    QCOMPARE(r.box("GSMBox")->isChecked(), ticked.contains(QLatin1Char('G')));
    QCOMPARE(r.box("GPRSBox")->isChecked(), ticked.contains(QLatin1Char('P')));
    QCOMPARE(r.box("EtherBox")->isChecked(), ticked.contains(QLatin1Char('E')));
    QCOMPARE(r.tabShown("SheetGSM"), tabs.contains(QLatin1Char('G')));
    QCOMPARE(r.tabShown("SheetGPRS"), tabs.contains(QLatin1Char('P')));
    QCOMPARE(r.tabShown("SheetEthernet"), tabs.contains(QLatin1Char('E')));
    QCOMPARE(r.list()->count(), items);
}

void TestT04Form::declinedQuestionDisarms() {
    Rig r;
    r.makeList({0x11});
    r.prompter.answer(MsgResult::No);
    r.click(r.box("GSMBox"));
    // Declining switches off the handling of the kind boxes and the SIM choice as a whole, not
    // just for the box that asked.
    QVERIFY(!r.form->chanEditArmed());
    // From now on the boxes and the SIM choice change only themselves.
    r.click(r.box("GPRSBox"));
    // One SIM card would normally hide GSM2, as noSimCards shows. Here the group stays visible,
    // the GPRS tab outlives its cleared box and no second question appears.
    r.choose(r.radio("SimCount"), 1);
    QCOMPARE(r.prompter.boxes.size(), 1);
    QVERIFY(!r.box("GPRSBox")->isChecked());
    QVERIFY(r.tabShown("SheetGSM"));
    QVERIFY(r.tabShown("SheetGPRS"));
    QVERIFY(!r.c<QGroupBox>("GSM2")->isHidden());
    QCOMPARE(r.list()->count(), 1);
}

void TestT04Form::noSimCards() {
    Rig r;
    // Ticked beforehand so that its clearing by the SIM choice can be seen. The items of SimCount
    // are 0 for two cards, 1 for one and 2 for none.
    r.box("ConfGPRSCheck")->setChecked(true);
    r.choose(r.radio("SimCount"), 2);
    QVERIFY(!r.box("GSMBox")->isChecked());
    QVERIFY(!r.box("GPRSBox")->isChecked());
    QVERIFY(r.box("EtherBox")->isChecked());
    QVERIFY(!r.box("ConfGPRSCheck")->isChecked());
    QVERIFY(!r.tabShown("SheetGSM") && !r.tabShown("SheetGPRS") && r.tabShown("SheetEthernet"));
    // All four groups depend on a SIM card, and without one they are hidden along with the two
    // tabs.
    for (const char* g : {"GSM1", "GSM2", "Lan1", "Lan2"})
        QVERIFY(r.c<QGroupBox>(g)->isHidden());
    // GSM cannot be ticked without SIM cards; one SIM shows the first groups only.
    r.click(r.box("GSMBox"));
    QVERIFY(!r.box("GSMBox")->isChecked());
    r.choose(r.radio("SimCount"), 1);
    QVERIFY(!r.c<QGroupBox>("GSM1")->isHidden() && !r.c<QGroupBox>("Lan1")->isHidden());
    QVERIFY(r.c<QGroupBox>("GSM2")->isHidden() && r.c<QGroupBox>("Lan2")->isHidden());
    // The channel list is empty throughout, so clearing the GSM and GPRS boxes from the SIM choice
    // needs no question.
    QVERIFY(r.prompter.boxes.isEmpty());
}

void TestT04Form::channelListDialog_data() {
    QTest::addColumn<int>("sims");
    QTest::addColumn<QString>("boxes"); // G, P, E ticked
    QTest::addColumn<QList<int>>("offered");
    QTest::newRow("two SIMs, all kinds")
        << 0 << "GPE"
        << QList<int>{0x11, 0x12, 0x13, 0x14, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x31, 0x32};
    // With a single card the dialog leaves out 0x13, 0x14 and 0x24 to 0x26, the channels of the
    // second card. The two Ethernet channels do not depend on the cards.
    QTest::newRow("one SIM, all kinds")
        << 1 << "GPE" << QList<int>{0x11, 0x12, 0x21, 0x22, 0x23, 0x31, 0x32};
    QTest::newRow("one SIM, GPRS only") << 1 << "P" << QList<int>{0x21, 0x22, 0x23};
    QTest::newRow("no SIM") << 2 << "E" << QList<int>{0x31, 0x32};
}

void TestT04Form::channelListDialog() {
    QFETCH(int, sims);
    QFETCH(QString, boxes);
    QFETCH(QList<int>, offered);
    Rig r;
    r.choose(r.radio("SimCount"), sims);
    // The boxes are set after the SIM choice, which itself clears GSM and GPRS when there is no
    // card. In this order and with these rows at least one box stays ticked at every step, so the
    // rule that brings back the last box does not interfere.
    r.box("GSMBox")->setChecked(boxes.contains(QLatin1Char('G')));
    r.box("GPRSBox")->setChecked(boxes.contains(QLatin1Char('P')));
    r.box("EtherBox")->setChecked(boxes.contains(QLatin1Char('E')));
    // The last offered channel is put first, so with {0x31, 0x32} the list must read 0x32, 0x31.
    // This shows that the list keeps the order of choice and not the order of the offer.
    const QList<int> chosen{offered.last(), offered.first()};
    r.makeList(chosen);
    QCOMPARE(r.prompter.orderDialogs.size(), 1);
    const auto& d = r.prompter.orderDialogs[0];
    QCOMPARE(d.title, QStringLiteral("Формирование списка каналов передачи извещений"));
    QCOMPARE(d.leftCaption, QStringLiteral("Доступные каналы"));
    QCOMPARE(d.rightCaption, QStringLiteral("Подключены каналы"));
    QList<int> codes;
    for (const auto& i : d.left)
        codes << i.code;
    // The left side has to match the offer exactly, in content and in order, and the right side is
    // empty because no list existed before.
    QCOMPARE(codes, offered);
    QVERIFY(d.right.isEmpty());
    QCOMPARE(r.listCodes(), chosen);
    QCOMPARE(r.list()->item(0)->text(), d.left.last().text);
    // Cancel keeps the list.
    r.prompter.orderAnswers.push_back(std::nullopt);
    // A click on this label opens the dialog again. The empty optional queued just before stands
    // for Cancel.
    QTest::mouseClick(r.c<QLabel>("RxLabel1"), Qt::LeftButton);
    QCOMPARE(r.listCodes(), chosen);
}

void TestT04Form::enablingChains() {
    Rig r;
    QLineEdit* apn = r.edit("EditApn1");
    QLineEdit* ip1 = r.edit("EditIP1");
    QLineEdit* ip2 = r.edit("EditIP2");
    QVERIFY(!ip1->isEnabled() && !ip2->isEnabled());
    // A filled access point unlocks the first address and a filled first address unlocks the
    // second, so the fields open one at a time.
    apn->setText(QStringLiteral("a"));
    QVERIFY(ip1->isEnabled() && !ip2->isEnabled());
    ip1->setText(QStringLiteral("1.1.1.1"));
    QVERIFY(ip2->isEnabled());
    ip2->setText(QStringLiteral("2.2.2.2"));
    // Emptying the first address empties the second one too, but does not lock it. The access
    // point is stricter: emptying it clears and locks both addresses.
    ip1->clear();
    QCOMPARE(ip2->text(), QString());
    QVERIFY(ip2->isEnabled()); // its enabled state stays
    ip1->setText(QStringLiteral("1.1.1.1"));
    ip2->setText(QStringLiteral("2.2.2.2"));
    apn->clear();
    QVERIFY(ip1->text().isEmpty() && ip2->text().isEmpty());
    QVERIFY(!ip1->isEnabled() && !ip2->isEnabled());
    // The remote access point runs the same rule, which looks at EditApn1.
    r.edit("ConfAPNEdit")->setText(QStringLiteral("x"));
    QVERIFY(!ip1->isEnabled());
    // The second network.
    r.edit("EditApn2")->setText(QStringLiteral("b"));
    // EditApn2 governs EditIP3 and EditIP4 in the same way as EditApn1 governs the first pair.
    QVERIFY(r.edit("EditIP3")->isEnabled() && !r.edit("EditIP4")->isEnabled());
    // An empty PBL address empties both PBL access points.
    r.edit("EditIP")->setText(QStringLiteral("3.3.3.3"));
    r.edit("EditAPN_PBL1")->setText(QStringLiteral("p1"));
    r.edit("EditAPN_PBL2")->setText(QStringLiteral("p2"));
    // The two access points were filled while the address was present, so their being empty
    // afterwards comes from clearing the address.
    r.edit("EditIP")->clear();
    QVERIFY(r.edit("EditAPN_PBL1")->text().isEmpty() && r.edit("EditAPN_PBL2")->text().isEmpty());
    // DHCP on hides the settings group; the remote boxes follow their check boxes.
    r.choose(r.radio("DHCP_OnOff"), 1);
    QVERIFY(r.c<QGroupBox>("SetDHCP")->isHidden());
    r.choose(r.radio("DHCP_OnOff"), 0);
    QVERIFY(!r.c<QGroupBox>("SetDHCP")->isHidden());
    r.box("ConfEtherCheck")->setChecked(true);
    QVERIFY(!r.c<QGroupBox>("ConfEtherBox")->isHidden());
    r.box("ConfGPRSCheck")->setChecked(true);
    QVERIFY(!r.c<QGroupBox>("ConfGPRSBox")->isHidden());
}

void TestT04Form::portFields_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("PBL") << "PblPortEdit";
    QTest::newRow("Ethernet 1") << "EditPort1_PCN";
    QTest::newRow("Ethernet 2") << "EditPort2_PCN";
    QTest::newRow("local") << "EditPort_Loc";
    QTest::newRow("remote") << "ConfPortEdit";
}

void TestT04Form::portFields() {
    QFETCH(QString, field);
    Rig r;
    QLineEdit* e = r.edit(qPrintable(field));
    // Needed because not every field starts empty: ConfPortEdit holds 9999 after start, and the
    // digits would be appended to it.
    e->clear();
    // Typed key by key: the message comes with the fifth digit of 70000.
    for (const QString& key :
         {QStringLiteral("7"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")})
        e->insert(key);
    QVERIFY(r.prompter.boxes.isEmpty());
    // The check runs at each change of the text. 7000 is below the limit and passes silently; the
    // fifth digit makes 70000, which brings one message and empties the field.
    e->insert(QStringLiteral("0"));
    QCOMPARE(r.prompter.boxes.size(), 1);
    QCOMPARE(r.prompter.boxes[0].text, QStringLiteral("Номер порта должен быть меньше 65536"));
    QCOMPARE(r.prompter.boxes[0].caption, QStringLiteral("Номер порта"));
    QCOMPARE(r.prompter.boxes[0].flags, 0x40010u);
    QCOMPARE(e->text(), QString());
    // 65535 stays; a text that is not a number is left to the write.
    e->setText(QStringLiteral("65535"));
    // The box count of 1 below covers both texts: neither the highest port, 65535, nor a text that
    // is no number may bring a second message.
    e->setText(QStringLiteral("#.#"));
    QCOMPARE(e->text(), QStringLiteral("#.#"));
    QCOMPARE(r.prompter.boxes.size(), 1);
}

void TestT04Form::keyFiltersAndDeviceText() {
    Rig r;
    // The page and then the sheet have to be current before typing, so that the field is visible
    // and can take the keyboard.
    r.form->pageConfig()->setCurrentIndex(1);
    r.pageCh()->setCurrentWidget(r.sheet("SheetGSM"));
    QLineEdit* phone = r.edit("PGSM1");
    QVERIFY(phone->isVisible());
    // The phone filter lets digits, + and # through. The Latin letter, the dot and the Cyrillic
    // letter are dropped, which leaves +1#2.
    typeText(phone, QStringLiteral("a+1#.2б"));
    QCOMPARE(phone->text(), QStringLiteral("+1#2"));
    QCOMPARE(phone->maxLength(), 10);
    r.pageCh()->setCurrentWidget(r.sheet("SheetGPRS"));
    QLineEdit* apn = r.edit("EditApn1");
    // Omega and the Cyrillic Ж are built from their code points. The filter accepts what code page
    // 1251 can hold, so Ж stays and omega is dropped.
    typeText(apn, QStringLiteral("ab") + QChar(0x03A9) + QChar(0x0416));
    QCOMPARE(apn->text(), QString::fromUtf8("abЖ")); // Ω has no code page 1251 code
    QLineEdit* ip = r.edit("EditIP1");
    // Address fields take digits and dots; the letter and the comma vanish without a substitute,
    // so 1a.2,3 becomes 1.23.
    typeText(ip, QStringLiteral("1a.2,3"));
    QCOMPARE(ip->text(), QStringLiteral("1.23"));
    r.pageCh()->setCurrentWidget(r.sheet("SheetEthernet"));
    QLineEdit* port = r.edit("EditPort1_PCN");
    typeText(port, QStringLiteral("80x"));
    QCOMPARE(port->text(), QStringLiteral("80"));
    // Four characters of the device number, upper case.
    r.form->pageConfig()->setCurrentIndex(0);
    QLineEdit* account = r.edit("EditAccount");
    // The letters are turned into upper case while being typed, and the fifth one finds the field
    // full.
    typeText(account, QStringLiteral("abcde"));
    QCOMPARE(account->text(), QStringLiteral("ABCD"));
}

void TestT04Form::zoneGrid() {
    Rig r;
    StringGrid* g = r.grid("ZoneGrid");
    // Gives the zones known values, "+" in columns 1 and 2 and "З" in column 3, from which the
    // toggles below start. The helper clickCell takes the column first and the zone's row second.
    r.form->itemDefault()->trigger();
    support::clickCell(g, 1, 2);
    QCOMPARE(g->cells(1, 2), QStringLiteral(" "));
    support::clickCell(g, 1, 2);
    QCOMPARE(g->cells(1, 2), QStringLiteral("+"));
    support::clickCell(g, 3, 1);
    QCOMPARE(g->cells(3, 1), QStringLiteral("Р"));
    QTest::keyClick(g, Qt::Key_Space); // any key acts on the current cell
    QCOMPARE(g->cells(3, 1), QStringLiteral("З"));
    support::clickCell(g, 4, 1);
    QTest::keyClick(g, Qt::Key_A);
    QCOMPARE(g->cells(4, 1), QStringLiteral("11"));
    // Enter, Backspace and Escape are key presses too; Tab and the arrows move.
    support::clickCell(g, 2, 3);
    // The click has already switched the cell off, so the three keys that follow must give on,
    // off, on. If one of them were swallowed by the grid, its expected value would not appear.
    QCOMPARE(g->cells(2, 3), QStringLiteral(" "));
    const struct {
        Qt::Key key;
        const char* after;
    } keys[] = {{Qt::Key_Return, "+"}, {Qt::Key_Backspace, " "}, {Qt::Key_Escape, "+"}};
    for (const auto& k : keys) {
        QTest::keyClick(g, k.key);
        QCOMPARE(g->cells(2, 3), QString::fromUtf8(k.after));
    }
    // An arrow moves the current cell and must change neither the cell it leaves ("+" stays) nor
    // the one it enters ("З" stays).
    QTest::keyClick(g, Qt::Key_Right);
    QCOMPARE(g->cells(2, 3), QStringLiteral("+"));
    QCOMPARE(g->cells(3, 3), QStringLiteral("З"));
    // A double click is two presses of the button (the second comes as the double click):
    // the zone ends as it was.
    const QPoint at = g->cellCenter(1, 4);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // Two toggles cancel out: "+" becomes a blank and then "+" again. If the grid ignored the
    // second press of a double click, the zone would end switched off.
    QCOMPARE(g->cells(1, 4), QStringLiteral("+"));
    // Help lines for the cell under the mouse.
    const struct {
        int col, row;
        const char* help;
    } cases[] = {
        {1, 2, "ШС2. Включен"},
        {2, 1, "ШС1. Верификация включена"},
        {3, 4, "ШС4. Включены извещатели с НЗ выходом"},
        {4, 3, "ШС3. Код извещения \"Пожар\""},
        {5, 3, "ШС3. Код извещения \"Восстановление\""},
        {6, 3, "ШС3. Код извещения \"Неисправность\""},
        {0, 3, ""},
        {2, 0, ""},
    };
    // The help text is built from the zone number and the present content of the cell. The caption
    // column and the header row describe no zone and give an empty line.
    for (const auto& c : cases) {
        support::moveOver(g->viewport(), g->cellCenter(c.col, c.row));
        QCOMPARE(r.form->helpPnl()->text(), QString::fromUtf8(c.help));
    }
    // The click switches zone 1 off, and moving over the same cell now gives the other wording, so
    // the text follows the cell's state.
    support::clickCell(g, 1, 1);
    support::moveOver(g->viewport(), g->cellCenter(1, 1));
    QCOMPARE(r.form->helpPnl()->text(), QStringLiteral("ШС1. Отключен"));
}

void TestT04Form::testPeriodHint_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("hint");
    QTest::newRow("a day") << 86400 << "(24 ч. /1440 мин.)";
    // The hint shows the seconds divided by 3600 and by 60, with a decimal comma: 30 seconds are
    // 0.00833 hours and half a minute.
    QTest::newRow("half a minute") << 30 << "(0,00833333333333333 ч. /0,5 мин.)";
    QTest::newRow("none") << 0 << "(0 ч. /0 мин.)";
}

void TestT04Form::testPeriodHint() {
    QFETCH(int, seconds);
    QFETCH(QString, hint);
    Rig r;
    // Setting an unchanged value signals nothing, so the field is first moved to a different one.
    // The row with 86400 comes from 30 and the others come from 86400.
    r.spin("EditTestTL")->setValue(seconds == 86400 ? 30 : 86400);
    r.spin("EditTestTL")->setValue(seconds);
    QCOMPARE(r.spin("EditTestTL")->toolTip(), hint);
}

void TestT04Form::channelsToFormOnCraftedImages() {
    Rig r;
    // A reference to the form's own image: the records are changed behind the widgets' back, and
    // nothing shows until imageToForm() runs.
    T04Image& img = r.form->image();
    // Record 1 hidden (bit 7), a full Phone and Apn without terminators, bytes beyond the
    // groups' items, a remote Ethernet record, a SIM2 GPRS record.
    img.record(1).setKind(0x91);
    ChannelRecord& gsm = img.record(2);
    gsm.setKind(0x12);
    // Twenty digits with no zero byte after them. Ten must end up in PGSM2 and the next ten in
    // PGSMT, neither field running on into its neighbour.
    for (int i = 10; i < 30; ++i)
        gsm.setByte(i, '9');
    gsm.setProtocol(0x0E); // protocol 14: no such item
    // Attempts of 255 and an interval of 65535 lie above what the fields accept. The fields have
    // to settle on their upper bounds, 250 and 7200.
    gsm.setAttempts(255);
    gsm.setTestInterval(65535);
    // The high digit 2 is the attached system that the form later reports as 0x20 and shows as
    // item 4 of DevRadioGroup.
    gsm.setFlags(0x21);
    ChannelRecord& gprs = img.record(3);
    gprs.setKind(0x25);
    // Fills 65 bytes without a terminator; the edit has to stop after 64 characters.
    for (int i = 52; i < 117; ++i)
        gprs.setByte(i, 'a');
    // No item exists for VPN protocol 7 or for the DHCP value 9 further down. Both groups are
    // expected at item 0.
    gprs.setVpnProtocol(7);
    // The lowest byte is the first part of the address, so 0x04030201 reads 1.2.3.4.
    gprs.setTargetIp(0x04030201);
    ChannelRecord& eth = img.record(4);
    eth.setKind(0x31);
    eth.setDhcp(9);
    // Has to be shown as an unsigned number, 4294967295; taken as signed it would read -1.
    eth.setFactoryNumber(0xFFFFFFFF);
    img.record(5).setKind(0x70);
    img.record(5).setFactoryNumber(42);
    img.record(6).setKind(0x45); // another program's kind: nothing
    // Texts with zeros inside: the edits get the field's non-zero bytes in order.
    ChannelRecord& gsm2 = img.record(7);
    gsm2.setKind(0x13);
    // The literal is split because \0 followed by 2 and 3 would be read as one octal escape. The
    // explicit length of 10 is needed too, since a QByteArray made from a plain literal ends at
    // the first zero byte.
    gsm2.setPhone(QByteArray("0501\0"
                             "23456",
                             10));
    // Repeats the out-of-range values of record 2. Both records feed the same protocol, attempts
    // and interval fields, so the expected results hold whichever of them is put on the form last.
    gsm2.setProtocol(0x0E);
    gsm2.setAttempts(255);
    gsm2.setTestInterval(65535);
    ChannelRecord& vpn = img.record(8);
    vpn.setKind(0x21);
    // The text is 11 bytes long and the twelfth is the literal's own terminator. Dropping the zero
    // bytes must join the pieces into "internet".
    vpn.setApn(QByteArray("\0in\0\0ternet", 12));
    r.form->imageToForm();
    QCOMPARE(r.edit("PGSM3")->text(), QStringLiteral("050123456"));
    QCOMPARE(r.edit("EditApn1")->text(), QStringLiteral("internet"));
    // The list follows the record order. Missing from it are the hidden record 1, whose code 0x91
    // is 0x11 with bit 7 set, the remote record 5 and the foreign record 6.
    QCOMPARE(r.listCodes(), QList<int>({0x12, 0x25, 0x31, 0x13, 0x21}));
    QCOMPARE(r.edit("PGSM2")->text(), QStringLiteral("9999999999"));
    QCOMPARE(r.edit("PGSMT")->text(), QStringLiteral("9999999999"));
    QCOMPARE(r.radio("GroupProtGSM")->itemIndex(), -1); // left as it was: no item
    QCOMPARE(r.spin("CountCallGSM")->value(), 250.0);
    QCOMPARE(r.spin("EditTestGSM")->value(), 7200.0);
    QCOMPARE(r.edit("EditApn2")->text(), QString(64, QLatin1Char('a')));
    QCOMPARE(r.edit("EditIP4")->text(), QStringLiteral("1.2.3.4"));
    QCOMPARE(r.radio("ProtVPN")->itemIndex(), 0);
    QCOMPARE(r.radio("DHCP_OnOff")->itemIndex(), 0);
    QCOMPARE(r.edit("EditMAC")->text(), QStringLiteral("4294967295"));
    // Set by record 5, of kind 0x70, which describes remote configuration and is not a channel for
    // sending.
    QVERIFY(r.box("ConfEtherCheck")->isChecked());
    QCOMPARE(r.edit("ConfEtherMAC")->text(), QStringLiteral("42"));
    // Channels 0x13 and 0x25 need the second card, so the form must go back to two SIM cards.
    QCOMPARE(r.radio("SimCount")->itemIndex(), 0);
    // The attached system from the first GSM or GPRS record: a communicator with Мирдан-СЦ.
    QCOMPARE(int(img.attachedSystem), 0x20);
    QCOMPARE(r.radio("Device")->itemIndex(), 0);
    QCOMPARE(r.radio("DevRadioGroup")->itemIndex(), 4);
    QVERIFY(r.box("GSMBox")->isChecked() && r.box("GPRSBox")->isChecked() &&
            r.box("EtherBox")->isChecked());
    QVERIFY(r.prompter.boxes.isEmpty());
    // The kind boxes are attached again: clearing one asks about the list.
    r.click(r.box("GSMBox"));
    QCOMPARE(r.prompter.boxes.size(), 1);
}

void TestT04Form::loadedProtocols_data() {
    QTest::addColumn<int>("protocol"); // record 1's Protocol byte
    QTest::addColumn<QString>("over"); // what the form held before the read
    QTest::addColumn<int>("index");    // GroupProtGSM afterwards
    QTest::addColumn<bool>("contactId");
    // Protocols 1, 2 and 4 cannot be chosen: a loaded one goes back to 0.
    QTest::newRow("Ворнек-01") << 0x00 << "" << 0 << false;
    QTest::newRow("DTMF") << 0x01 << "" << 0 << false;
    QTest::newRow("Ворнек-02") << 0x02 << "" << 0 << false;
    QTest::newRow("Contact ID") << 0x03 << "" << 3 << true;
    QTest::newRow("Ворнек-03") << 0x04 << "" << 0 << false;
    // The byte carries two things: its low digit is the protocol and its high digit the module and
    // system. 0x85 is protocol 5 with module КВЛ.
    QTest::newRow("Ворнек-04, КВЛ") << 0x85 << "" << 5 << false;
    // The form's earlier choices leave the records' protocol as it is.
    QTest::newRow("Ворнек-04, КВЛ, over Contact ID") << 0x85 << "Contact ID" << 5 << false;
    QTest::newRow("Ворнек-01 over Contact ID") << 0x00 << "Contact ID" << 0 << false;
    QTest::newRow("Contact ID over Мирдан-СЦ") << 0x03 << "Мирдан-СЦ" << 3 << true;
    QTest::newRow("Contact ID, КВЛ, over Мирдан-С") << 0x83 << "Мирдан-С" << 3 << true;
    QTest::newRow("Ворнек-04 over Салвер F") << 0x05 << "Салвер F" << 5 << false;
    // The high digit E means system 2, which fixes the protocol at Contact ID; the byte agrees
    // with it, and the refusal left over from the earlier system 3 must not apply.
    QTest::newRow("Contact ID, Салвер F, over Мирдан-С") << 0xE3 << "Мирдан-С" << 3 << true;
    QTest::newRow("Ворнек-04, Салвер, over Салвер F") << 0xD5 << "Салвер F" << 5 << false;
}

void TestT04Form::loadedProtocols() {
    QFETCH(int, protocol);
    QFETCH(QString, over);
    QFETCH(int, index);
    QFETCH(bool, contactId);
    Rig r;
    // The earlier state is produced through the widgets, as a user would leave it, so all the
    // form's own rules have run before the new image arrives.
    if (over == QStringLiteral("Contact ID")) {
        r.click(r.box("CId_A"));
    } else if (!over.isEmpty()) {
        r.choose(r.radio("Device"), 0);
        r.choose(r.radio("ModRadioGroup"), 2);
        r.choose(r.radio("DevRadioGroup"), over == QStringLiteral("Салвер F")   ? 2
                                           : over == QStringLiteral("Мирдан-С") ? 3
                                                                                : 4);
    }
    // A read: the image filled afresh, then put on the form.
    r.form->image().clearRecords();
    // Records and panel block are both emptied, so nothing of the earlier choices can reach the
    // form through the image. What is left of them can come just from the widgets.
    r.form->image().panel.fill(0);
    r.form->image().record(1).setKind(0x11);
    r.form->image().record(1).setProtocol(static_cast<quint8>(protocol));
    r.form->imageToForm();
    QCOMPARE(r.radio("GroupProtGSM")->itemIndex(), index);
    QCOMPARE(r.box("CId_A")->isChecked(), contactId);
    QCOMPARE(r.box("CId_AE")->isChecked(), contactId);
    // Decodes the high digit as the form should: 8 is module 1, while C to E are module 2 with the
    // system counted from C. For 0xD5 the digit is D, which gives module 2 and system 1.
    const int nibble = protocol >> 4;
    const bool ln485 = nibble >= 0xC && nibble <= 0xE;
    QCOMPARE(r.radio("ModRadioGroup")->itemIndex(), nibble == 8 ? 1 : ln485 ? 2 : 0);
    QCOMPARE(r.radio("DevRadioGroup")->itemIndex(), ln485 ? nibble - 0xC : 0);
    // Digit E is system 2, the one that locks the protocol group.
    QCOMPARE(r.radio("GroupProtGSM")->isEnabled(), nibble != 0xE);
    QVERIFY(r.c<QGroupBox>("MirdanBox")->isHidden());
}

void TestT04Form::itemWrFromTheChannelPage() {
    Rig r;
    r.form->pageConfig()->setCurrentIndex(1);
    // The item is disabled until a device has answered, and a disabled action ignores trigger(),
    // so the test enables it by hand.
    r.form->itemWr()->setEnabled(true);
    r.form->itemWr()->trigger();
    QCOMPARE(r.transfer.itemWr, 1);
    // The write starts on the general page and stops at its first check there.
    QCOMPARE(r.prompter.boxes.size(), 1);
    // No device number has been entered, so the first check on the general page fails and the page
    // has to be switched for the user to see the field.
    QCOMPARE(r.prompter.boxes[0].text, QStringLiteral("Проверьте номер устройства!"));
    QCOMPARE(r.form->pageConfig()->currentIndex(), 0);
}

namespace {
// The smallest form that writes: a device number and one GSM channel.
void fillOneChannel(Rig& r) {
    r.type("EditAccount", QStringLiteral("0001"));
    r.type("PGSM1", QStringLiteral("0501234567"));
    r.makeList({0x11});
}

// Puts the keyboard into a number field on its page and types the text, which stays in the
// field until editing ends.
void typeInto(Rig& r, const char* spin, int page, const char* sheet, const QString& text) {
    // The page and the sheet come first, because a widget on a hidden page cannot take the focus
    // at once. A null sheet means that the field is on the general page.
    r.form->pageConfig()->setCurrentIndex(page);
    if (sheet)
        r.pageCh()->setCurrentWidget(r.sheet(sheet));
    SpinEdit* s = r.spin(spin);
    s->setFocus();
    // Selects the old number so that the typed digits replace it instead of being added to it.
    s->selectAll();
    QTest::keyClicks(s, text);
}

// Opens the editor of a system-event cell and leaves the text in it.
QLineEdit* openCell(Rig& r, int col, int row, const QString& text) {
    StringGrid* g = r.grid("SysGrid");
    r.form->pageConfig()->setCurrentIndex(0);
    // Qt's setCurrentCell takes the row first, unlike cells() of this grid.
    g->setCurrentCell(row, col); // a cell made current opens its editor
    // If the cell was current already, no change takes place and no editor opens, so it is opened
    // explicitly here.
    if (!g->indexWidget(g->model()->index(row, col)))
        g->editItem(g->item(row, col));
    // The result is null if no line edit is open in the cell, and the caller checks for that. The
    // text is set but not committed, which is the state the test needs.
    auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(g->model()->index(row, col)));
    if (editor)
        editor->setText(text);
    return editor;
}
} // namespace

void TestT04Form::commandsTakeWhatIsBeingTyped_data() {
    // What is still being typed when a command starts (a number past its bound in a field
    // that keeps the focus, a cell whose editor is open) is what the command works with.
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    // The position counts data bytes from the start of the records; those from 1755 on belong to
    // the panel block.
    QTest::addColumn<int>("frame");
    QTest::addColumn<QByteArray>("data");
    // Record 1: Attempts at byte 5, TestPeriod at 6 and 7; panel byte 15 after the records.
    QTest::newRow("save, call attempts past 250") << true << "CountCallGSM"
                                                  << "300" << 5 << QByteArray::fromHex("FA");
    // The period is stored in steps of five seconds, low byte first: 90000 is cut to 86400, a
    // fifth of that is 17280 or 0x4380, and the bytes are 80 43.
    QTest::newRow("write, test period past 86400") << false << "EditTestTL"
                                                   << "90000" << 6 << QByteArray::fromHex("8043");
    // An allowed value that is still being typed counts as well: 3600 divided by 5 is 720 or
    // 0x02D0, stored as D0 02.
    QTest::newRow("save, test period under way") << true << "EditTestTL"
                                                 << "3600" << 6 << QByteArray::fromHex("D002");
    QTest::newRow("write, switch-off time past 60")
        << false << "DelaySiren"
        << "75" << 1755 + 1 << QByteArray::fromHex("3C");
    QTest::newRow("save, an open system-event cell")
        << true << "SysGrid"
        << "5F" << 1755 + 15 << QByteArray::fromHex("5F");
}

void TestT04Form::commandsTakeWhatIsBeingTyped() {
    QFETCH(bool, save);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, frame);
    QFETCH(QByteArray, data);
    Rig r;
    // Factory settings, a device number and one channel give a form that passes the checks of save
    // and write, so any box that appears below would be a failure.
    r.form->itemDefault()->trigger();
    fillOneChannel(r);
    if (field == QStringLiteral("SysGrid")) {
        QVERIFY(openCell(r, 1, 1, typed));
    } else if (field == QStringLiteral("CountCallGSM")) {
        typeInto(r, "CountCallGSM", 1, "SheetGSM", typed);
    } else {
        typeInto(r, qPrintable(field), 0, nullptr, typed);
    }
    QByteArray bytes;
    if (save) {
        QTemporaryDir dir;
        // Six bytes precede the frames in the file. Skipping them lets one position formula serve
        // both the file and the write list.
        bytes = r.save(dir).mid(6);
    } else {
        r.write();
        bytes = r.form->writeList().toByteArray();
    }
    QCOMPARE(r.prompter.boxes.size(), 0);
    // Save and write produce the same amount: 1795 frames of six bytes, 1755 for the records and
    // 40 for the panel block.
    QCOMPARE(bytes.size(), 1795 * 6);
    QByteArray got;
    // The data byte is at offset 3 of its frame. For position 6 and two bytes this reads offsets
    // 39 and 45.
    for (int k = 0; k < data.size(); ++k)
        got += bytes[(frame + k) * 6 + 3];
    QCOMPARE(got.toHex(' '), data.toHex(' '));
}

void TestT04Form::partsKeepTheirRoomWithTheWriteButton() {
    // Once a device has answered, the write button and the gauge take their row on the general
    // page: the tallest state of the page (the communicator with a gas-alarm system) still has
    // room for every part, none drawn over another.
    Rig r;
    const QSize size = r.form->size();
    r.choose(r.radio("Device"), 0);
    r.choose(r.radio("ModRadioGroup"), 2);
    r.choose(r.radio("DevRadioGroup"), 3);
    // Stands in for a device that has answered. The gauge is shown separately because the fullest
    // layout has both it and the button.
    r.form->enableUi();
    r.form->gauge()->show();
    QApplication::processEvents();
    QCOMPARE(r.form->size(), size);
    // Listed from top to bottom, since the loop compares each part with the next one.
    const QList<QWidget*> column{r.grid("SysGrid"), r.radio("ModRadioGroup"),
                                 r.radio("DevRadioGroup"), r.form->wrBtn()};
    // QRect::bottom() is the last pixel row inside the rectangle, so parts that touch still pass:
    // one from 10 with height 20 ends at 29 and the next may start at 30.
    for (int i = 0; i + 1 < column.size(); ++i)
        QVERIFY2(column[i]->geometry().bottom() < column[i + 1]->geometry().top(),
                 qPrintable(column[i]->objectName() + QStringLiteral(" over ") +
                            column[i + 1]->objectName()));
    const QRect mirdan = r.c<QWidget>("MirdanBox")->geometry();
    QVERIFY(mirdan.bottom() < r.form->wrBtn()->geometry().top());
    // Not overlapping is not enough: a layout short of room could also have squeezed the box below
    // the height its content needs.
    QVERIFY(mirdan.height() >= r.c<QWidget>("MirdanBox")->minimumSizeHint().height());
}

namespace {
// The communicator with a module and, behind "Модуль ЛН-485", a system.
void chooseCommunicator(Rig& r, int module, int system = 0) {
    r.choose(r.radio("Device"), 0);
    r.choose(r.radio("ModRadioGroup"), module);
    // Systems can be chosen behind module 2 alone, so for other modules the argument is left
    // unused.
    if (module == 2)
        r.choose(r.radio("DevRadioGroup"), system);
}
} // namespace

void TestT04Form::systemRulesEndWithTheSystem_data() {
    // A system's rules (Contact ID refused under a gas-alarm system, the protocol fixed at
    // Contact ID under "Салвер" вер. F) hold only while the communicator has "Модуль ЛН-485"
    // and that system.
    QTest::addColumn<int>("system");   // chosen first, behind ЛН-485
    QTest::addColumn<QString>("then"); // "panel", "module <n>", "system <n>", "factory"
    QTest::addColumn<int>("systemAfter");
    QTest::addColumn<bool>("contactIdAllowed");
    QTest::newRow("Мирдан-С, then the panel") << 3 << "panel" << 0 << true;
    QTest::newRow("Мирдан-СЦ, then the panel") << 4 << "panel" << 0 << true;
    QTest::newRow("Салвер F, then the panel") << 2 << "panel" << 0 << true;
    QTest::newRow("Мирдан-С, then no module") << 3 << "module 0" << 0 << true;
    QTest::newRow("Мирдан-СЦ, then КВЛ") << 4 << "module 1" << 0 << true;
    QTest::newRow("Салвер F, then КВЛ") << 2 << "module 1" << 0 << true;
    QTest::newRow("Мирдан-С, then Таврис") << 3 << "system 0" << 0 << true;
    QTest::newRow("Салвер F, then Салвер") << 2 << "system 1" << 1 << true;
    QTest::newRow("Салвер F, then Мирдан-С") << 2 << "system 3" << 3 << false;
    QTest::newRow("Салвер F, then Мирдан-СЦ") << 2 << "system 4" << 4 << false;
    // Factory settings end a system's rules just as a change of device or module does, and put the
    // system back to item 0.
    QTest::newRow("Мирдан-С, factory settings") << 3 << "factory" << 0 << true;
    QTest::newRow("Салвер F, factory settings") << 2 << "factory" << 0 << true;
}

void TestT04Form::systemRulesEndWithTheSystem() {
    QFETCH(int, system);
    QFETCH(QString, then);
    QFETCH(int, systemAfter);
    QFETCH(bool, contactIdAllowed);
    Rig r;
    chooseCommunicator(r, 2, system);
    QCOMPARE(r.radio("GroupProtGSM")->isEnabled(), system != 2);
    // Takes the number after the space, so "system 3" gives 3. For "panel" and "factory" there is
    // no such part and the result is 0, which those branches do not use.
    const int n = then.section(QLatin1Char(' '), 1).toInt();
    if (then == QStringLiteral("panel"))
        r.choose(r.radio("Device"), 1);
    else if (then.startsWith(QStringLiteral("module")))
        r.choose(r.radio("ModRadioGroup"), n);
    else if (then.startsWith(QStringLiteral("system")))
        r.choose(r.radio("DevRadioGroup"), n);
    else
        r.form->itemDefault()->trigger();
    QCOMPARE(r.radio("DevRadioGroup")->itemIndex(), systemAfter);
    QVERIFY(r.radio("GroupProtGSM")->isEnabled());
    // The box shows for system 3 alone, so it must be hidden after every other way out.
    QCOMPARE(r.c<QGroupBox>("MirdanBox")->isHidden(), systemAfter != 3);
    // "GSM Ворнек-CId" chosen on the protocol page.
    r.choose(r.radio("GroupProtGSM"), 0);
    // Item 0 was chosen just before because system 2 may have left the group at item 3 already,
    // and choosing the same item again would test nothing.
    r.choose(r.radio("GroupProtGSM"), 3);
    QCOMPARE(r.radio("GroupProtGSM")->itemIndex(), contactIdAllowed ? 3 : 0);
    QCOMPARE(r.box("CId_A")->isChecked(), contactIdAllowed);
    QCOMPARE(r.box("CId_AE")->isChecked(), contactIdAllowed);
    QVERIFY(r.prompter.boxes.isEmpty());
}

void TestT04Form::panelAfterTheCommunicator_data() {
    QTest::addColumn<int>("module");
    QTest::addColumn<int>("system");
    QTest::newRow("КВЛ") << 1 << 0;
    QTest::newRow("ЛН-485 Таврис") << 2 << 0;
    QTest::newRow("ЛН-485 Салвер F") << 2 << 2;
    QTest::newRow("ЛН-485 Мирдан-С") << 2 << 3;
    QTest::newRow("ЛН-485 Мирдан-СЦ") << 2 << 4;
}

void TestT04Form::panelAfterTheCommunicator() {
    // Back on the panel after a visit to the communicator with a module: the panel's own
    // "Системное" codes, no module or system, and Contact ID can be chosen.
    QFETCH(int, module);
    QFETCH(int, system);
    Rig r;
    // Supplies the device number and the channel that the save at the end requires. It comes
    // before the visit to the communicator, so the input also has to survive the two changes of
    // device.
    fillOneChannel(r);
    chooseCommunicator(r, module, system);
    r.choose(r.radio("Device"), 1);
    StringGrid* g = r.grid("SysGrid");
    QCOMPARE(g->cells(0, 11), QStringLiteral("Системное"));
    QCOMPARE(g->cells(1, 11), QStringLiteral("7A"));
    QCOMPARE(g->cells(2, 11), QStringLiteral("8A"));
    QCOMPARE(r.radio("ModRadioGroup")->itemIndex(), 0);
    QCOMPARE(r.radio("DevRadioGroup")->itemIndex(), 0);
    QVERIFY(r.grid("ZoneGrid")->isVisible());
    QVERIFY(r.c<QGroupBox>("MirdanBox")->isHidden());
    r.choose(r.radio("GroupProtGSM"), 0);
    r.choose(r.radio("GroupProtGSM"), 3);
    QCOMPARE(r.radio("GroupProtGSM")->itemIndex(), 3);
    QVERIFY(r.box("CId_A")->isChecked() && r.box("CId_AE")->isChecked());
    QTemporaryDir dir;
    const QByteArray file = r.save(dir);
    QCOMPARE(r.prompter.boxes.size(), 0);
    // Six leading bytes and 1795 frames of six bytes make 10776.
    QCOMPARE(file.size(), 10776);
    // Record 1: no test number, no system (byte 4); no module, Contact ID (byte 116).
    QCOMPARE(dataOf(file, 4), quint8(0x00));
    QCOMPARE(dataOf(file, 116), quint8(0x03));
    // The panel block: sounder mode 5, "Системное" 7A and 8A in bytes 24 and 34.
    QCOMPARE(dataOf(file, 1755 + 2), quint8(0x05));
    QCOMPARE(dataOf(file, 1755 + 24), quint8(0x7A));
    QCOMPARE(dataOf(file, 1755 + 34), quint8(0x8A));
}

void TestT04Form::clearedContactIdKeepsTheProtocol_data() {
    // Contact ID is on, then another protocol is chosen: the program clears both "Авто
    // ContactId" boxes, and that leaves the chosen protocol as it is.
    QTest::addColumn<QString>("device"); // "panel", "КВЛ", "Мирдан-С" (chosen after Contact ID)
    QTest::addColumn<QString>("contactIdBy");
    QTest::addColumn<int>("protocol");
    QTest::addColumn<int>("byte116"); // record 1's Protocol byte as saved
    QTest::newRow("panel, CId_A, then Ворнек-04") << "panel"
                                                  << "CId_A" << 5 << 0x05;
    QTest::newRow("panel, Ворнек-CId, then Ворнек-04") << "panel"
                                                       << "protocol" << 5 << 0x05;
    // The high digit of the expected byte is the module: 0x85 is КВЛ with protocol 5, and 0x80 in
    // the next row is КВЛ with protocol 0.
    QTest::newRow("КВЛ, CId_AE, then Ворнек-04") << "КВЛ"
                                                 << "CId_AE" << 5 << 0x85;
    QTest::newRow("КВЛ, CId_A, then Ворнек-01") << "КВЛ"
                                                << "CId_A" << 0 << 0x80;
    // 0xF5 combines protocol 5 with digit F, system 3 counted from C.
    QTest::newRow("Мирдан-С, Contact ID from before, then Ворнек-04") << "Мирдан-С"
                                                                      << "CId_A" << 5 << 0xF5;
}

void TestT04Form::clearedContactIdKeepsTheProtocol() {
    QFETCH(QString, device);
    QFETCH(QString, contactIdBy);
    QFETCH(int, protocol);
    QFETCH(int, byte116);
    Rig r;
    fillOneChannel(r);
    if (device == QStringLiteral("КВЛ"))
        chooseCommunicator(r, 1);
    else if (device == QStringLiteral("Мирдан-С"))
        chooseCommunicator(r, 2, 0);
    // Contact ID is switched on either through the protocol group or through one of the boxes,
    // because the later clearing of the boxes must behave the same for both.
    if (contactIdBy == QStringLiteral("protocol"))
        r.choose(r.radio("GroupProtGSM"), 3);
    else
        r.click(r.box(qPrintable(contactIdBy)));
    QCOMPARE(r.radio("GroupProtGSM")->itemIndex(), 3);
    // System 3 refuses Contact ID, so the communicator was entered with system 0 and the system is
    // changed here, once Contact ID is on.
    if (device == QStringLiteral("Мирдан-С"))
        r.choose(r.radio("DevRadioGroup"), 3);
    r.choose(r.radio("GroupProtGSM"), protocol);
    QCOMPARE(r.radio("GroupProtGSM")->itemIndex(), protocol);
    // Clearing these boxes runs their own handlers. The protocol has to be read after a full
    // choice, since a handler that reset it to 0 would undo what was just chosen.
    QVERIFY(!r.box("CId_A")->isChecked());
    QVERIFY(!r.box("CId_AE")->isChecked());
    QTemporaryDir dir;
    const QByteArray file = r.save(dir);
    QCOMPARE(r.prompter.boxes.size(), 0);
    // The saved byte proves that the image agrees with the widgets, including the module and
    // system in the high digit.
    QCOMPARE(dataOf(file, 116), quint8(byte116));
}

// Creates the application object that the widgets need and runs the slots. The moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestT04Form)
#include "test_t04_form.moc"
