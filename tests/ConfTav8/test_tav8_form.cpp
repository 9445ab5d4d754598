// The eight-zone panel configurator through its real window (offscreen): the write list and
// the saved file byte for byte, the rules of the three pages, the load and bad files.
#include "tav8fixture.h"
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

using Pairs = QList<QPair<int, int>>;
using support::hex;
using support::readFile;
using support::writeFile;

// CRC-16 (polynomial 0x1021, start 0, no reflection), written out here so the expected bytes
// do not come from the code under test.
quint16 crc(const QByteArray& b) {
    // The register starts at 0, and each byte is folded into its high half before eight shifts.
    // The cast to quint8 stops a byte of 0x80 or more, such as 0xD2, from being sign-extended
    // where char is signed.
    quint16 c = 0;
    for (const char ch : b) {
        c ^= quint16(quint8(ch) << 8);
        // When the top bit is about to be shifted out, the polynomial is folded in. The cast back
        // to 16 bits drops the carry that the int arithmetic would otherwise keep.
        for (int i = 0; i < 8; ++i)
            c = (c & 0x8000) ? quint16((c << 1) ^ 0x1021) : quint16(c << 1);
    }
    return c;
}

// Builds one six-byte record: the mark 0x3B, the address low byte first, the data byte, then the
// CRC of those four bytes high byte first. The address and the CRC thus have opposite byte orders.
// Address 671 is 0x029F, so with data 1 the record starts 3B 9F 02 01.
QByteArray frameBytes(int addr, int data) {
    QByteArray f;
    f.append(char(0x3B)).append(char(addr & 0xFF)).append(char(addr >> 8)).append(char(data));
    // The CRC is taken before its own two bytes are appended, so it covers the mark, the address
    // and the data.
    const quint16 c = crc(f);
    f.append(char(c >> 8)).append(char(c & 0xFF));
    return f;
}

// The records of the factory settings with nothing connected, worked out from the address
// map: (address, data) in send order.
Pairs factoryPairs(const Pairs& conditions = {}) {
    // These 33 pairs take indexes 0 to 32. The tests address records by position, so adding or
    // moving a pair here shifts the fixed indexes used below: 33, 48, 176, 191 and 206.
    Pairs p = {{3, 0x02},     {14, 2},       {87, 0x99},    {296, 0x01},   {297, 0x00},
               {298, 0x00},   {299, 0x00},   {41, 0x80},    {42, 0x43},    {671, 1},
               {248, 255},    {80, 0x71},    {88, 0x81},    {81, 0x72},    {89, 0x82},
               {82, 0x73},    {90, 0x83},    {83, 0x00},    {91, 0x00},    {84, 0x75},
               {92, 0x85},    {86, 0x77},    {94, 0x87},    {85, 0x79},    {93, 0x89},
               {0x181, 0x41}, {0x161, 0x42}, {0x151, 0x43}, {0x185, 0x44}, {0x165, 0x45},
               {0x155, 0x46}, {0x189, 0x47}, {0x169, 0x48}};
    // Connection flags of the expanders, at 640 plus the number, in records 33 to 47. 255 means
    // not connected and 1 means connected. The panel itself is module 0 and has no flag, hence the
    // start at 641.
    for (int a = 641; a <= 655; ++a)
        p << qMakePair(a, 255);
    // Zone bytes at 512 + 8 * module + zone - 1, in records 48 to 175, with the panel's eight
    // zones first. 0x84 is on and normally closed, 0x04 on and normally open, 0x00 off. Zones of
    // expanders that are not connected are sent as 0x84 too.
    for (int a = 512; a <= 639; ++a)
        p << qMakePair(a, 0x84);
    // Connection flags of the output modules at 656 plus the number, in records 176 to 190, with
    // 255 for an absent one.
    for (int a = 656; a <= 670; ++a)
        p << qMakePair(a, 255);
    // Logic bytes of the output modules at 1008 plus the number, in records 191 to 205. An absent
    // module has 3, a connected one normally 1 for AND or 2 for OR.
    for (int a = 1008; a <= 1022; ++a)
        p << qMakePair(a, 3);
    // The condition blocks start at record 206, after the flags that declare their modules. With
    // no modules the next loop's records take that place.
    p << conditions;
    // Sensitivities of the panel's eight zones. The grid shows 1000 for the byte 200, so the byte
    // is the shown number divided by 5. The total is 33 + 15 + 128 + 15 + 15 + 8 = 214 records.
    for (int a = 16; a <= 23; ++a)
        p << qMakePair(a, 200);
    return p;
}

// Replaces the data of the first pair with this address and keeps its place, so the send order
// stays that of factoryPairs.
void setData(Pairs& p, int addr, int data) {
    for (auto& e : p)
        if (e.first == addr) {
            e.second = data;
            return;
        }
    // QFAIL records the failure and leaves this helper only; the calling test runs on with its
    // list unchanged.
    QFAIL("address not in the list");
}

// Joins the frames in list order. A configuration file is the six signature bytes followed by this
// body, with no count or padding between them.
QByteArray bodyOf(const Pairs& p) {
    QByteArray b;
    for (const auto& e : p)
        b += frameBytes(e.first, e.second);
    return b;
}

// The last byte, 0x38, is the digit 8. The bad file cases replace just this byte to get a
// signature that must be refused.
const QByteArray Signature = hex("D2C0C2D0C838"); // "ТАВРИ8" in code page 1251

// Compares whole frames, CRC included, against independently built ones and reports the first
// record that differs.
void compareList(const WriteList& w, const Pairs& expected) {
    // A wrong count returns from here at once, so the loop below cannot index past the end of the
    // expected list.
    QCOMPARE(w.count(), int(expected.size()));
    for (int i = 0; i < w.count(); ++i) {
        const QByteArray got = w.at(i).toByteArray();
        const QByteArray want = frameBytes(expected[i].first, expected[i].second);
        // A hand-made message is used because the record number is needed to find the address at
        // fault; a bare byte comparison would not show it.
        if (got != want)
            QFAIL(qPrintable(QStringLiteral("record %1: %2, expected %3")
                                 .arg(i)
                                 .arg(QString::fromLatin1(got.toHex(' ')))
                                 .arg(QString::fromLatin1(want.toHex(' ')))));
    }
}

// DB-03 connected with zone 2 off and zone 5 normally open; ГРН-02 with AND and the
// condition 00_01 in slot 0 and 03_08 in slot 3 (slots 1 and 2 free).
void buildExpanderAndModule(Tav8Fixture& f) {
    // The steps depend on their order: DB-03 must be connected before 03_08 can be accepted as a
    // condition, and ГРН-02 must be ticked and shown before conditions can be added to it.
    f.page(TA_Form::PageDV);
    Tav8Fixture::tick(f.listDV(), 2, true);
    // The fixture's click takes the column, which is the zone, and then the row. Row 1 switches a
    // zone on or off and row 3 changes its detector type.
    f.click(f.dvZoneGrid(), 2, 1);
    f.click(f.dvZoneGrid(), 5, 3);
    f.page(TA_Form::PageGRN);
    Tav8Fixture::tick(f.listGRN(), 2, true);
    f.logGroup()->setItemIndex(0);
    // Four conditions fill slots 0 to 3 in turn. The two in the middle exist just to be deleted,
    // because additions take the first free slot and could not leave gaps by themselves.
    for (const char* r : {"00_01", "00_02", "00_03", "03_08"})
        f.addRef(QString::fromLatin1(r));
    for (int slot : {1, 2}) {
        // setCurrentCell takes the row first, unlike cells(), which takes the column first. Slots
        // 1 and 2 are columns 1 and 2 of row 0.
        f.grnGrid()->setCurrentCell(0, slot);
        f.press("DelBtn");
    }
}

} // namespace

// Each test builds its own form through Tav8Fixture, drives it with clicks or files, and then
// checks up to three views of the same state: the grids, the model and the write list. Dialogs are
// answered from queues in the prompter, so an answer must be queued before the action that asks
// for it.
class TestTav8Form : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and data row; a failure here skips that test
    // instead of letting its file operations fail one by one.
    void init() { QVERIFY(m_dir.isValid()); }

    void startsWithTheFactorySettings();
    void offlineExitLeavesThePort();
    void factoryFileByteForByte();
    void writeListWithExpanderAndModule();
    void setDefaultsCascade_data();
    void setDefaultsCascade();
    void setDefaultsResetsThePanelEntry();
    void panelZoneRules();
    void otherMouseButtonsChangeNothing();
    void zoneGridHelp_data();
    void zoneGridHelp();
    void expanderPage();
    void expanderAllOnAllOff();
    void outputModulePage();
    void newlyTickedModuleShowsItsOwnCondition();
    void outputModuleAllOn();
    void comboContents();
    void addReference_data();
    void addReference();
    void seventeenthAddAndDelete();

    void roundTrip();
    void roundTripDifferences();
    void loadRebuildsListsAndTicks();
    void loadCascadeInFileOrder();
    void loadSlotZeroAndUndeclaredBlock();
    void loadKeepsStoredLogic();
    void loadShowsLogicOfTheBlock_data();
    void loadShowsLogicOfTheBlock();
    void loadClampsPeriod();
    void badFilesChangeNothing_data();
    void badFilesChangeNothing();

private:
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    // Saves through the menu handler and returns the bytes read back from disk, so the comparison
    // covers what was really written and not a buffer in memory.
    QByteArray save(Tav8Fixture& f, const char* name) const {
        // The path is queued first because itemSaveClick asks for a file name while it runs.
        f.prompter.saveAnswers.push_back(path(name));
        f.form->itemSaveClick();
        return readFile(path(name));
    }
    // One directory serves the whole run and is removed with the test object. Files stay between
    // tests, so a test must write a file itself before it loads it.
    QTemporaryDir m_dir;
};

// Checks the state right after creation, before any input. The other tests take it as their
// starting point.
void TestTav8Form::startsWithTheFactorySettings() {
    Tav8Fixture f;
    QVERIFY(f.created);
    QVERIFY(f.shown);
    QCOMPARE(f.form->windowTitle(), QStringLiteral("Конфигуратор Таврис-08 (вер.01.08.12)"));
    QCOMPARE(f.form->pageConfig()->count(), 3);
    QCOMPARE(f.form->pageConfig()->tabText(0), QStringLiteral("Общие установки"));
    QCOMPARE(f.form->pageConfig()->tabText(1), QStringLiteral("Подключение ДВ"));
    QCOMPARE(f.form->pageConfig()->tabText(2), QStringLiteral("Подключение ГРН"));
    QCOMPARE(f.form->pageConfig()->currentIndex(), 0);
    QCOMPARE(f.sysGrid()->cells(1, 0), QStringLiteral("Нарушен"));
    QCOMPARE(f.sysGrid()->cells(0, 6), QStringLiteral("RS-485"));
    QCOMPARE(f.zoneGrid()->cells(8, 0), QStringLiteral("ШС8"));
    QCOMPARE(f.zoneGrid()->cells(0, 3), QStringLiteral("Извещ"));
    for (int z = 1; z <= 8; ++z) {
        // cells() takes the column and then the row, so the zone comes first here.
        QCOMPARE(f.zoneGrid()->cells(z, 1), QStringLiteral("+"));
        QCOMPARE(f.zoneGrid()->cells(z, 2), QStringLiteral("1000"));
        QCOMPARE(f.zoneGrid()->cells(z, 3), QStringLiteral("З"));
    }
    // Row 4 stays empty (CheckTLF was already off), row 5 follows CheckGSM.
    QCOMPARE(f.sysGrid()->cells(1, 4), QString());
    QCOMPARE(f.sysGrid()->cells(1, 5), QStringLiteral("75"));
    QCOMPARE(f.sysGrid()->cells(2, 5), QStringLiteral("85"));
    // The identifiers are hexadecimal: list row 9 is DB-10 with 0A. Row k of this list is expander
    // k + 1.
    QCOMPARE(f.listDV()->item(0)->text(), QStringLiteral("DB-01 /идентификатор 01/"));
    QCOMPARE(f.listDV()->item(9)->text(), QStringLiteral("DB-10 /идентификатор 0A/"));
    QCOMPARE(f.listDV()->item(14)->text(), QStringLiteral("DB-15 /идентификатор 0F/"));
    // In the output module list the row equals the module number, so row 0 is an unnamed entry.
    // The identifiers start at hexadecimal 10: module 10 has 1A.
    QCOMPARE(f.listGRN()->item(0)->text(), QString());
    QCOMPARE(f.listGRN()->item(1)->text(), QStringLiteral("ГРН-01 /идентификатор 11/"));
    QCOMPARE(f.listGRN()->item(10)->text(), QStringLiteral("ГРН-10 /идентификатор 1A/"));
    QCOMPARE(f.listGRN()->item(14)->text(), QStringLiteral("ГРН-14 /идентификатор 1E/"));
    QVERIFY(f.dvZoneGrid()->isHidden());
    QVERIFY(f.get<QLabel>("NameDV")->isHidden());
    QVERIFY(f.grnPnl()->isHidden());
    // This text lasts until the output module page is first entered, when the box is refilled and
    // its text becomes empty.
    QCOMPARE(f.combo()->currentText(), QStringLiteral("15_08"));
    auto* period = f.get<SpinEdit>("PeriodTestEdit");
    QCOMPARE(period->minimum(), 0.0);
    QCOMPARE(period->maximum(), 5460.0);
    QCOMPARE(period->singleStep(), 10.0);
    auto* rst = f.get<SpinEdit>("RstSensorEdit");
    QCOMPARE(rst->maximum(), 1275.0);
    QCOMPARE(rst->singleStep(), 5.0);
    // The entry holds the module number, a mask of zones that are on and a mask of normally closed
    // zones. Zone z is bit z - 1, so 0xFF twice is everything on and normally closed.
    QCOMPARE(f.form->model().panel(), (ModuleEntry{0, 0xFF, 0xFF}));
}

void TestTav8Form::offlineExitLeavesThePort() {
    // Started without a link, the form asks at once whether to go on offline, which is why one box
    // is already recorded after construction.
    Tav8Fixture f(nullptr, false);
    QVERIFY(f.created);
    QCOMPARE(f.prompter.boxes.size(), 1);
    QCOMPARE(f.prompter.boxes[0].text,
             QStringLiteral("Нет доступного Com-порта. Работа в автономном режиме. Продолжить?"));
    QCOMPARE(f.form->statusText(), QStringLiteral("Автономный"));
    // Offline, "Записать" builds the list and sends nothing.
    f.form->itemWrClick();
    QCOMPARE(f.form->writeList().count(), 214);
    QVERIFY(f.port.sent.isEmpty());
    // The count is taken just before closing, so the final comparison shows that leaving the
    // offline form does not touch the port, whatever was done to it earlier.
    const int closes = f.port.closeCalls;
    // Closing asks for confirmation, so the answer has to be waiting before close() is called.
    f.prompter.answer(MsgResult::Yes);
    f.form->close();
    QVERIFY(f.form->closeConfirmed());
    QCOMPARE(f.prompter.boxes.last().text,
             QStringLiteral("Вы действительно хотите завершить программу?"));
    QCOMPARE(f.port.closeCalls, closes);
}

// Pins the saved file in three ways: frames computed here, whole frames as literals, and the list
// built by the write button. A mistake shared by the form and the helpers would still be caught by
// the literals.
void TestTav8Form::factoryFileByteForByte() {
    Tav8Fixture f;
    // Spot checks of the hand-made frames against values computed elsewhere.
    QCOMPARE(frameBytes(3, 2), hex("3B0300024BE4"));
    QCOMPARE(frameBytes(671, 1), hex("3B9F020110BD"));

    const QByteArray file = save(f, "Tv8_factory.vsg");
    QCOMPARE(f.prompter.saveDialogs.size(), 1);
    QCOMPARE(f.prompter.saveDialogs[0].fileName, QStringLiteral("Tv8_"));
    QCOMPARE(f.prompter.saveDialogs[0].filter,
             QStringLiteral("Файлы конфигурации ППК|*.vsg|Все файлы|*.*"));
    // 6 signature bytes and 214 records of 6 bytes give 6 + 1284 = 1290.
    QCOMPARE(file.size(), 1290);
    QCOMPARE(file, Signature + bodyOf(factoryPairs()));
    // A few whole frames as literals.
    const auto rec = [&](int i) { return file.mid(6 + 6 * i, 6); };
    // The indexes chosen are mostly the edges of the address ranges: 33 is 641, 48 is 512, 175 is
    // 639, 176 is 656, 205 is 1022, 206 is 16 and 213 is 23. A range that is one short or moved
    // shows up here.
    QCOMPARE(rec(0), hex("3B0300024BE4"));
    QCOMPARE(rec(1), hex("3B0E000209B5"));
    QCOMPARE(rec(2), hex("3B570099FB38"));
    QCOMPARE(rec(3), hex("3B2801013E81"));
    QCOMPARE(rec(7), hex("3B290080BB29"));
    QCOMPARE(rec(8), hex("3B2A00430B56"));
    QCOMPARE(rec(10), hex("3BF800FF66F5"));
    QCOMPARE(rec(32), hex("3B690148CDF1"));
    QCOMPARE(rec(33), hex("3B8102FF460E"));
    QCOMPARE(rec(48), hex("3B0002848598"));
    QCOMPARE(rec(175), hex("3B7F028471A1"));
    QCOMPARE(rec(176), hex("3B9002FF325D"));
    QCOMPARE(rec(205), hex("3BFE0303AF95"));
    QCOMPARE(rec(206), hex("3B1000C829D1"));
    QCOMPARE(rec(213), hex("3B1700C8AC41"));
    QVERIFY(f.prompter.boxes.isEmpty());
    // The write button builds the same list (nothing goes out without a link).
    f.form->itemWrClick();
    compareList(f.form->writeList(), factoryPairs());
}

// Starts from the factory list and changes just the bytes that one expander and one output module
// should affect, so a side effect on another record fails too.
void TestTav8Form::writeListWithExpanderAndModule() {
    Tav8Fixture f;
    buildExpanderAndModule(f);
    QVERIFY(f.prompter.boxes.isEmpty());
    QCOMPARE(f.grnGrid()->cells(0, 0), QStringLiteral("00_01"));
    QCOMPARE(f.grnGrid()->cells(1, 0), QString());
    QCOMPARE(f.grnGrid()->cells(3, 0), QStringLiteral("03_08"));

    // The block of module n starts at 768 + 16 * n, so ГРН-02 has 800 to 815. A condition is sent
    // as 8 * module + zone - 1: 00_01 is 0 and 03_08 is 3 * 8 + 7 = 31 = 0x1F. The two gaps are
    // closed up, so the second condition lands at 801, and unused places are 255.
    Pairs cond = {{800, 0x00}, {801, 0x1F}};
    for (int a = 802; a <= 815; ++a)
        cond << qMakePair(a, 255);
    Pairs want = factoryPairs(cond);
    setData(want, 643, 1);
    // Zone 2 is off and gives 0x00 at index 1; zone 5 is on but normally open and gives 0x04 at
    // index 4. DB-03 starts at 512 + 8 * 3 = 536.
    const int db3[8] = {0x84, 0x00, 0x84, 0x84, 0x04, 0x84, 0x84, 0x84};
    for (int i = 0; i < 8; ++i)
        setData(want, 536 + i, db3[i]);
    setData(want, 658, 1);
    // Picking AND, the first item, is stored and sent as 1, in place of the 3 of an absent module.
    setData(want, 1010, 1);
    // The 214 fixed records and one block of 16. The sensitivities now follow the block, from
    // record 222 on.
    QCOMPARE(int(want.size()), 230);

    f.form->itemWrClick();
    QCOMPARE(f.form->pageConfig()->currentIndex(), 0); // "Записать" shows the general page
    compareList(f.form->writeList(), want);
    // Record 35 is 33 + 2, the flag of DB-03 at 643; records 72 and 73 are 48 + 24 and 48 + 25,
    // its zones 1 and 2.
    QCOMPARE(f.form->writeList().at(35).toByteArray(), hex("3B83020126BF"));
    QCOMPARE(f.form->writeList().at(72).toByteArray(), hex("3B1802846F5A"));
    QCOMPARE(f.form->writeList().at(73).toByteArray(), hex("3B1902008966"));
    QCOMPARE(f.form->writeList().at(206).toByteArray(), hex("3B200300E163"));
    QCOMPARE(f.form->writeList().at(207).toByteArray(), hex("3B21031F358D"));
    QCOMPARE(f.form->writeList().at(221).toByteArray(), hex("3B2F03FFD3A2"));
}

void TestTav8Form::setDefaultsCascade_data() {
    QTest::addColumn<int>("mode");      // ModeGroup before
    QTest::addColumn<bool>("tlf");      // CheckTLF before
    QTest::addColumn<bool>("gsm");      // CheckGSM before
    QTest::addColumn<QString>("row4");  // typed into row 4 afterwards
    QTest::addColumn<QString>("row5");  // typed into row 5 afterwards
    QTest::addColumn<QString>("want4"); // row 4 column 1 after the factory settings
    QTest::addColumn<QString>("want5");
    // QString() stands for a row that is not typed into. It is a null string, which the test tells
    // apart from text to type.
    QTest::newRow("communicator off")
        << 1 << false << false << QString() << QString() << QString() << QStringLiteral("75");
    // Both boxes already have their factory state here, so the reset changes neither and the typed
    // codes survive. The rows follow a change of their box, not the reset as such.
    QTest::newRow("typed with CheckTLF off is kept")
        << 0 << false << true << QStringLiteral("11") << QStringLiteral("22")
        << QStringLiteral("11") << QStringLiteral("22");
    // Here both boxes change: CheckTLF goes off and empties row 4, CheckGSM goes on and puts 75 in
    // row 5, so both typed codes are lost.
    QTest::newRow("CheckTLF on is switched off")
        << 0 << true << false << QStringLiteral("11") << QStringLiteral("22") << QString()
        << QStringLiteral("75");
}

void TestTav8Form::setDefaultsCascade() {
    QFETCH(int, mode);
    QFETCH(bool, tlf);
    QFETCH(bool, gsm);
    QFETCH(QString, row4);
    QFETCH(QString, row5);
    QFETCH(QString, want4);
    QFETCH(QString, want5);
    Tav8Fixture f;
    f.get<RadioGroup>("ModeGroup")->setItemIndex(mode);
    // Mode 1 disables the communicator group. The reset has to bring the mode back to 0 and enable
    // the group again.
    if (mode == 1)
        QVERIFY(!f.get<QGroupBox>("GroupKS")->isEnabled());
    f.get<QCheckBox>("CheckTLF")->setChecked(tlf);
    f.get<QCheckBox>("CheckGSM")->setChecked(gsm);
    // The codes are typed after the boxes are set, since changing a box rewrites its row and would
    // wipe them.
    if (!row4.isNull())
        f.sysGrid()->setCells(1, 4, row4);
    if (!row5.isNull())
        f.sysGrid()->setCells(1, 5, row5);
    f.get<QLineEdit>("CodeTestEdit")->setText(QStringLiteral("AB"));
    f.form->itemDefault()->trigger();
    QCOMPARE(f.get<RadioGroup>("ModeGroup")->itemIndex(), 0);
    QVERIFY(f.get<QGroupBox>("GroupKS")->isEnabled());
    QVERIFY(!f.get<QCheckBox>("CheckTLF")->isChecked());
    QVERIFY(f.get<QCheckBox>("CheckGSM")->isChecked());
    QVERIFY(!f.get<QCheckBox>("CheckGPRS")->isChecked());
    QCOMPARE(f.sysGrid()->cells(1, 4), want4);
    QCOMPARE(f.sysGrid()->cells(1, 5), want5);
    QCOMPARE(f.get<QLineEdit>("CodeTestEdit")->text(), QStringLiteral("99"));
}

// The factory settings treat the two kinds of module differently: the panel's zones go back to on
// and normally closed, while a connected expander keeps what the user set.
void TestTav8Form::setDefaultsResetsThePanelEntry() {
    Tav8Fixture f;
    f.click(f.zoneGrid(), 3, 1); // zone 3 off
    f.click(f.zoneGrid(), 4, 3); // zone 4 normally open
    f.page(TA_Form::PageDV);
    Tav8Fixture::tick(f.listDV(), 6, true);
    f.click(f.dvZoneGrid(), 1, 1); // DB-07 zone 1 off
    f.form->itemDefaultClick();
    // The panel's grid and what is written agree: all on, normally closed.
    QCOMPARE(f.zoneGrid()->cells(3, 1), QStringLiteral("+"));
    QCOMPARE(f.zoneGrid()->cells(4, 3), QStringLiteral("З"));
    QCOMPARE(f.form->model().panel(), (ModuleEntry{0, 0xFF, 0xFF}));
    const WriteList w = f.built();
    // Records 48 + 2 and 48 + 3 are the panel's zones 3 and 4, at addresses 514 and 515.
    QCOMPARE(int(w.at(48 + 2).Data), 0x84);
    QCOMPARE(int(w.at(48 + 3).Data), 0x84);
    // The expander shown keeps its zones, and its grid shows them.
    QCOMPARE(int(w.at(48 + 7 * 8).Data), 0x00);
    // An off zone is drawn as one blank in the expander grid but as an empty cell in the panel
    // grid, so the two must be compared with different strings.
    QCOMPARE(f.dvZoneGrid()->cells(1, 1), QStringLiteral(" "));
    QCOMPARE(f.dvZoneGrid()->cells(1, 2), QStringLiteral("1000"));
    QCOMPARE(f.dvZoneGrid()->cells(2, 1), QStringLiteral("+"));
}

// Follows one zone through off, on and the two detector types, checking after each step that the
// grid, the conditions and the byte to be sent agree.
void TestTav8Form::panelZoneRules() {
    Tav8Fixture f;
    f.page(TA_Form::PageGRN);
    Tav8Fixture::tick(f.listGRN(), 1, true);
    f.addRef(QStringLiteral("00_03"));
    f.addRef(QStringLiteral("00_04"));
    Tav8Fixture::tick(f.listGRN(), 5, true);
    // A second module with the same condition shows that switching the zone off clears it from the
    // modules that are not on display as well.
    f.addRef(QStringLiteral("00_03"));
    // Row 1 is selected again so that the panel on display belongs to a module that is about to
    // lose a condition; otherwise the redraw could not be seen.
    f.listGRN()->setCurrentRow(1);
    QCOMPARE(f.grnGrid()->cells(0, 0), QStringLiteral("00_03"));

    // Off: rows 1 and 3 empty, the zone leaves both conditions, the panel shown is redrawn.
    f.click(f.zoneGrid(), 3, 1);
    QCOMPARE(f.zoneGrid()->cells(3, 1), QString());
    QCOMPARE(f.zoneGrid()->cells(3, 2), QStringLiteral("1000"));
    QCOMPARE(f.zoneGrid()->cells(3, 3), QString());
    QVERIFY(f.form->model().grn(1)->Refs[0].isFree());
    QVERIFY(f.form->model().grn(5)->Refs[0].isFree());
    // Freeing slot 0 does not move slot 1: gaps stay in the model and close up when the block is
    // written.
    QCOMPARE(f.form->model().grn(1)->Refs[1], (ZoneRef{0, 4}));
    QCOMPARE(f.grnGrid()->cells(0, 0), QString());
    QCOMPARE(f.grnGrid()->cells(1, 0), QStringLiteral("00_04"));
    QCOMPARE(int(f.built().at(48 + 2).Data), 0x00);
    // Row 3 of an off zone and row 2 change nothing.
    f.click(f.zoneGrid(), 3, 3);
    f.click(f.zoneGrid(), 5, 2);
    QCOMPARE(f.zoneGrid()->cells(3, 3), QString());
    QCOMPARE(f.zoneGrid()->cells(5, 2), QStringLiteral("1000"));
    // On again: "Р", written normally open; the references do not come back.
    f.click(f.zoneGrid(), 3, 1);
    // A panel zone switched on again is normally open, so its byte goes from 0x00 to 0x04 and not
    // back to the 0x84 it had at first.
    QCOMPARE(f.zoneGrid()->cells(3, 1), QStringLiteral("+"));
    QCOMPARE(f.zoneGrid()->cells(3, 3), QStringLiteral("Р"));
    QCOMPARE(int(f.built().at(48 + 2).Data), 0x04);
    QVERIFY(f.form->model().grn(1)->Refs[0].isFree());
    // Row 3 alternates.
    f.click(f.zoneGrid(), 3, 3);
    QCOMPARE(f.zoneGrid()->cells(3, 3), QStringLiteral("З"));
    QCOMPARE(int(f.built().at(48 + 2).Data), 0x84);
    f.click(f.zoneGrid(), 3, 3);
    QCOMPARE(int(f.built().at(48 + 2).Data), 0x04);
}

// Left clicks change zones, so right and middle clicks at the same places must leave the whole
// form as it was.
void TestTav8Form::otherMouseButtonsChangeNothing() {
    Tav8Fixture f;
    f.page(TA_Form::PageDV);
    Tav8Fixture::tick(f.listDV(), 0, true);
    f.page(TA_Form::PageGRN);
    Tav8Fixture::tick(f.listGRN(), 1, true);
    f.addRef(QStringLiteral("00_01"));
    f.addRef(QStringLiteral("01_03"));
    QVERIFY(f.prompter.boxes.isEmpty());
    // The snapshot is a list of texts describing the form. Element 9 is the text of the combo box,
    // which some tests put back before comparing.
    const QStringList before = f.snapshot();
    // Right and middle clicks on the zones' states and detector types and on the condition.
    const std::pair<int, StringGrid*> grids[] = {{TA_Form::PageGeneral, f.zoneGrid()},
                                                 {TA_Form::PageDV, f.dvZoneGrid()},
                                                 {TA_Form::PageGRN, f.grnGrid()}};
    for (const Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton})
        for (const auto& [page, g] : grids) {
            f.page(page);
            // A click sent to a hidden grid would change nothing and prove nothing, so the grid
            // must be visible first.
            QVERIFY(g->isVisible());
            for (int row : {0, 1, 3})
                for (int col : {0, 1, 3})
                    if (row < g->rowCount())
                        QTest::mouseClick(g->viewport(), b, {}, g->cellCenter(col, row));
        }
    f.page(TA_Form::PageGRN);
    f.combo()->setEditText(before[9]); // entering the page refills the combo box
    QCOMPARE(f.snapshot(), before);
    QCOMPARE(f.form->model().grn(1)->Refs[0], (ZoneRef{0, 1}));
    QCOMPARE(f.form->model().grn(1)->Refs[1], (ZoneRef{1, 3}));
}

// The test switches zone 6 off first, which is why the rows for zone 6 expect the texts of an off
// zone. An empty text means that the help line is cleared, not left alone.
void TestTav8Form::zoneGridHelp_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::newRow("on") << 2 << 1 << QStringLiteral("ШС2. Включен.");
    QTest::newRow("off") << 6 << 1 << QStringLiteral("ШС6. Отлючен.");
    // The detector cell of an off panel zone is empty, yet the help names the normally open type,
    // the one the zone has when it is switched on again.
    QTest::newRow("off, detector")
        << 6 << 3 << QStringLiteral("ШС6. Включены извещатели с НР выходом");
    QTest::newRow("normally closed")
        << 8 << 3 << QStringLiteral("ШС8. Включены извещатели с НЗ выходом");
    QTest::newRow("sensitivity") << 2 << 2 << QString();
    QTest::newRow("header") << 2 << 0 << QString();
    QTest::newRow("outside") << -1 << -1 << QString();
}

void TestTav8Form::zoneGridHelp() {
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, text);
    Tav8Fixture f;
    f.click(f.zoneGrid(), 6, 1);
    // The marker text tells a line that was cleared from one that was never touched.
    f.form->setHelpText(QStringLiteral("x"));
    // The signal is emitted directly, so the case with column and row -1 can be tried without
    // moving a real pointer outside the cells.
    emit f.zoneGrid()->mouseMoveCell(col, row);
    QCOMPARE(f.help(), text);
    // The expander grid while it is hidden says nothing.
    f.form->setHelpText(QStringLiteral("x"));
    emit f.dvZoneGrid()->mouseMoveCell(col, row);
    QCOMPARE(f.help(), QStringLiteral("x"));
}

// Follows one expander through connecting, editing, leaving, returning and disconnecting, with an
// output module that refers to it.
void TestTav8Form::expanderPage() {
    Tav8Fixture f;
    f.page(TA_Form::PageGRN);
    Tav8Fixture::tick(f.listGRN(), 3, true);
    f.page(TA_Form::PageDV);
    Tav8Fixture::tick(f.listDV(), 4, true);
    QVERIFY(!f.dvZoneGrid()->isHidden());
    QCOMPARE(f.get<QLabel>("NameDV")->text(), QStringLiteral("DB-05 /идентификатор 05/"));
    for (int z = 1; z <= 8; ++z) {
        QCOMPARE(f.dvZoneGrid()->cells(z, 1), QStringLiteral("+"));
        QCOMPARE(f.dvZoneGrid()->cells(z, 3), QStringLiteral("З"));
    }
    f.click(f.dvZoneGrid(), 4, 1);
    f.click(f.dvZoneGrid(), 6, 3);
    // Zone 4 off clears bit 3 of the first mask, 0xFF - 0x08 = 0xF7; zone 6 normally open clears
    // bit 5 of the second, 0xFF - 0x20 = 0xDF. Switching zone 4 off leaves its detector bit set.
    QCOMPARE(*f.form->model().module(5), (ModuleEntry{5, 0xF7, 0xDF}));
    f.page(TA_Form::PageGRN);
    f.listGRN()->setCurrentRow(3);
    f.addRef(QStringLiteral("05_01"));
    f.addRef(QStringLiteral("00_01"));
    f.addRef(QStringLiteral("05_04")); // off: refused
    QCOMPARE(f.prompter.boxes.size(), 1);

    // Another item and back: the grid is drawn from the entry, off zones as one blank.
    f.page(TA_Form::PageDV);
    Tav8Fixture::tick(f.listDV(), 0, true);
    // Going to DB-01 and back forces a redraw from the model. Without it the cells could still
    // hold what the clicks had put there.
    f.listDV()->setCurrentRow(4);
    QCOMPARE(f.dvZoneGrid()->cells(4, 1), QStringLiteral(" "));
    QCOMPARE(f.dvZoneGrid()->cells(4, 3), QStringLiteral(" "));
    QCOMPARE(f.dvZoneGrid()->cells(6, 3), QStringLiteral("Р"));
    // Unticking hides the grid, empties the help line, forgets the entry and its references.
    f.form->setHelpText(QStringLiteral("x"));
    Tav8Fixture::tick(f.listDV(), 4, false);
    QVERIFY(f.dvZoneGrid()->isHidden());
    QVERIFY(f.get<QLabel>("NameDV")->isHidden());
    QCOMPARE(f.help(), QString());
    QVERIFY(!f.form->model().hasModule(5));
    QVERIFY(f.form->model().grn(3)->Refs[0].isFree());
    // Only the reference to the expander is freed; the panel zone in the next slot stays in slot
    // 1.
    QCOMPARE(f.form->model().grn(3)->Refs[1], (ZoneRef{0, 1}));
    // Ticked again: all zones on and normally closed.
    Tav8Fixture::tick(f.listDV(), 4, true);
    QCOMPARE(*f.form->model().module(5), (ModuleEntry{5, 0xFF, 0xFF}));
    QCOMPARE(f.dvZoneGrid()->cells(4, 1), QStringLiteral("+"));
    // Selecting an unticked item hides the grid.
    f.listDV()->setCurrentRow(9);
    QVERIFY(f.dvZoneGrid()->isHidden());
    // Order of the entries: as ticked.
    QCOMPARE(int(f.form->model().modules()[1].Id), 1);
    QCOMPARE(int(f.form->model().modules()[2].Id), 5);
}

// Connecting everything resets even an expander that was already connected, but keeps conditions
// that refer to it. Disconnecting everything frees those conditions.
void TestTav8Form::expanderAllOnAllOff() {
    Tav8Fixture f;
    f.page(TA_Form::PageDV);
    Tav8Fixture::tick(f.listDV(), 1, true);
    f.click(f.dvZoneGrid(), 7, 1);
    f.page(TA_Form::PageGRN);
    Tav8Fixture::tick(f.listGRN(), 1, true);
    f.addRef(QStringLiteral("02_01"));
    f.addRef(QStringLiteral("00_02"));

    f.page(TA_Form::PageDV);
    f.press("OnAllDV");
    for (int k = 0; k < 15; ++k)
        QVERIFY(f.listDV()->checked(k));
    QCOMPARE(f.listDV()->currentRow(), 0);
    QVERIFY(!f.dvZoneGrid()->isHidden());
    QCOMPARE(f.get<QLabel>("NameDV")->text(), QStringLiteral("DB-01 /идентификатор 01/"));
    // Zone 7 had been switched off, so the full mask shows that the old entry was replaced by a
    // fresh one.
    QCOMPARE(*f.form->model().module(2), (ModuleEntry{2, 0xFF, 0xFF}));
    // The 15 expanders and the panel, which has its own entry and stays when all expanders are
    // removed.
    QCOMPARE(int(f.form->model().modules().size()), 16);
    QCOMPARE(f.form->model().grn(1)->Refs[0], (ZoneRef{2, 1}));

    f.press("OffAllDV");
    for (int k = 0; k < 15; ++k)
        QVERIFY(!f.listDV()->checked(k));
    QCOMPARE(f.listDV()->currentRow(), -1);
    QVERIFY(f.dvZoneGrid()->isHidden());
    QCOMPARE(int(f.form->model().modules().size()), 1);
    QVERIFY(f.form->model().grn(1)->Refs[0].isFree());
    QCOMPARE(f.form->model().grn(1)->Refs[1], (ZoneRef{0, 2}));
    // 641..655 all 255 again.
    const WriteList w = f.built();
    // Records 33 to 47 are the connection flags at 641 to 655.
    for (int i = 33; i < 48; ++i)
        QCOMPARE(int(w.at(i).Data), 255);
}

// Covers ticking, the logic choice and unticking of output modules, and what happens when nothing
// is selected.
void TestTav8Form::outputModulePage() {
    Tav8Fixture f;
    f.page(TA_Form::PageGRN);
    // Item 0 cannot be ticked.
    Tav8Fixture::tick(f.listGRN(), 0, true);
    QVERIFY(!f.listGRN()->checked(0));
    QVERIFY(f.form->model().grns().empty());
    QVERIFY(f.grnPnl()->isHidden());

    Tav8Fixture::tick(f.listGRN(), 3, true);
    QVERIFY(!f.grnPnl()->isHidden());
    QCOMPARE(f.get<QLabel>("NameGRN")->text(), QStringLiteral("ГРН-03 /идентификатор 13/"));
    QCOMPARE(f.help(), QStringLiteral("Подключен ГРН-03 /идентификатор 13/"));
    // The stored logic is the index of the chosen item plus one: 1 for AND, 2 for OR.
    QCOMPARE(int(f.form->model().grn(3)->Logic), 1);
    // Picking OR stores it; the next module ticked takes the logic shown.
    f.logGroup()->setItemIndex(1);
    QCOMPARE(int(f.form->model().grn(3)->Logic), 2);
    Tav8Fixture::tick(f.listGRN(), 9, true);
    QCOMPARE(int(f.form->model().grn(9)->Logic), 2);
    QCOMPARE(f.logGroup()->itemIndex(), 1);
    // Selecting an unticked module hides the panel and empties the help line.
    f.listGRN()->setCurrentRow(4);
    QVERIFY(f.grnPnl()->isHidden());
    QCOMPARE(f.help(), QString());
    // Unticking removes the entry.
    Tav8Fixture::tick(f.listGRN(), 9, false);
    QVERIFY(f.grnPnl()->isHidden());
    QVERIFY(!f.form->model().hasGrn(9));
    // Records 176 + n and 191 + n are the connection flag and the logic of module n. Module 9 was
    // unticked and is back at 255; module 3 has 1 and 2.
    QCOMPARE(int(f.built().at(176 + 9).Data), 255);
    QCOMPARE(int(f.built().at(176 + 3).Data), 1);
    QCOMPARE(int(f.built().at(191 + 3).Data), 2);
    // Without a selection nothing is added and nothing is asked.
    f.listGRN()->setCurrentRow(-1);
    f.addRef(QStringLiteral("00_01"));
    QVERIFY(f.prompter.boxes.isEmpty());
    QVERIFY(f.form->model().grn(3)->Refs[0].isFree());
}

// When a second module is ticked, the panel must be drawn from its own empty entry and not keep
// the cells of the module shown before.
void TestTav8Form::newlyTickedModuleShowsItsOwnCondition() {
    Tav8Fixture f;
    f.page(TA_Form::PageGRN);
    Tav8Fixture::tick(f.listGRN(), 2, true);
    f.addRef(QStringLiteral("00_05"));
    f.addRef(QStringLiteral("00_06"));
    QCOMPARE(f.grnGrid()->cells(1, 0), QStringLiteral("00_06"));
    Tav8Fixture::tick(f.listGRN(), 7, true);
    QVERIFY(!f.grnPnl()->isHidden());
    // Slot i is column i % 8 of row i / 8, so slot 8 is the first cell of the second row.
    for (int i = 0; i < 16; ++i)
        QCOMPARE(f.grnGrid()->cells(i % 8, i / 8), QString());
    // Deleting in the new module's panel touches the new module only.
    f.grnGrid()->setCurrentCell(0, 0);
    f.press("DelBtn");
    // Had the panel still been tied to ГРН-02, the deletion would have cleared this slot.
    QCOMPARE(f.form->model().grn(2)->Refs[0], (ZoneRef{0, 5}));
}

// Connecting all modules gives each of the 14 a fresh entry with the logic shown at that moment,
// so the condition of the one already connected is dropped.
void TestTav8Form::outputModuleAllOn() {
    Tav8Fixture f;
    f.page(TA_Form::PageGRN);
    Tav8Fixture::tick(f.listGRN(), 4, true);
    f.addRef(QStringLiteral("00_01"));
    f.logGroup()->setItemIndex(1);
    f.press("OnAllGRN");
    QVERIFY(!f.listGRN()->checked(0));
    for (int n = 1; n <= 14; ++n) {
        QVERIFY(f.listGRN()->checked(n));
        QCOMPARE(int(f.form->model().grn(n)->Logic), 2);
        QVERIFY(f.form->model().grn(n)->Refs[0].isFree());
    }
    // The selection goes to row 0, which is not a module that can be ticked, and so the panel is
    // hidden although all modules are connected.
    QCOMPARE(f.listGRN()->currentRow(), 0);
    QVERIFY(f.grnPnl()->isHidden());
    QCOMPARE(f.help(), QString());
    QCOMPARE(f.built().count(), 214 + 16 * 14);
    f.listGRN()->setCurrentRow(5);
    f.press("OffAllGRN");
    for (int n = 0; n <= 14; ++n)
        QVERIFY(!f.listGRN()->checked(n));
    QVERIFY(f.form->model().grns().empty());
    QVERIFY(f.grnPnl()->isHidden());
    // Unlike the button that removes all expanders, this one leaves the selection where it was.
    QCOMPARE(f.listGRN()->currentRow(), 5);
}

void TestTav8Form::comboContents() {
    Tav8Fixture f;
    // Off zones are left out of the list, so with zones 2 and 5 off six of the panel's eight
    // remain.
    f.click(f.zoneGrid(), 2, 1);
    f.click(f.zoneGrid(), 5, 1);
    f.page(TA_Form::PageGRN);
    QStringList items;
    for (int i = 0; i < f.combo()->count(); ++i)
        items << f.combo()->itemText(i);
    QCOMPARE(items, (QStringList{QStringLiteral("00_01"), QStringLiteral("00_03"),
                                 QStringLiteral("00_04"), QStringLiteral("00_06"),
                                 QStringLiteral("00_07"), QStringLiteral("00_08")}));
    QCOMPARE(f.combo()->maxVisibleItems(), 7);
    QCOMPARE(f.combo()->currentText(), QString());
    // Five characters are just enough for a reference such as 12_01.
    QCOMPARE(f.combo()->lineEdit()->maxLength(), 5);
    // Refilled on every entry: an expander adds its zones after the panel's.
    f.page(TA_Form::PageDV);
    Tav8Fixture::tick(f.listDV(), 11, true);
    f.page(TA_Form::PageGRN);
    // Six panel zones and the eight zones of DB-12, which are all on when it has just been
    // connected.
    QCOMPARE(f.combo()->count(), 14);
    QCOMPARE(f.combo()->itemText(5), QStringLiteral("00_08"));
    QCOMPARE(f.combo()->itemText(6), QStringLiteral("12_01"));
    QCOMPARE(f.combo()->maxVisibleItems(), 9);
}

// The test prepares the panel with zone 2 off, DB-03 connected and ГРН-06 selected, and the
// expected answers rest on that. Text that cannot be read as a reference gives the integer message
// under the program's caption; a readable reference that cannot be used gives the page's own
// message.
void TestTav8Form::addReference_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("box"); // empty: no box
    QTest::addColumn<QString>("caption");
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<QString>("cell"); // slot 0 afterwards
    const QString grn = QStringLiteral("Описание условия вкл ГРН");
    const QString app = QStringLiteral("Таврис-08");
    auto bad = [](const char* t) {
        return QStringLiteral("'%1' - недопустимое целое значение").arg(QString::fromLatin1(t));
    };
    QTest::newRow("panel zone") << QStringLiteral("00_01") << QString() << QString() << 0u
                                << QStringLiteral("00_01");
    QTest::newRow("expander zone")
        << QStringLiteral("03_07") << QString() << QString() << 0u << QStringLiteral("03_07");
    // The zone may be typed with one digit after the full module number; the cell shows it with
    // two.
    QTest::newRow("shown as the reference")
        << QStringLiteral("03_7") << QString() << QString() << 0u << QStringLiteral("03_07");
    QTest::newRow("empty") << QString() << QStringLiteral("Не опреленен номер ШС!") << grn
                           << 0x40030u << QString();
    // The reverse, a one-digit module number, is refused as unreadable.
    QTest::newRow("3_1") << QStringLiteral("3_1") << bad("3_1") << app << 0x10u << QString();
    // Well formed, but no zone that can switch a module: the page's own message.
    QTest::newRow("15_08, DB-15 absent")
        << QStringLiteral("15_08") << QStringLiteral("ШС 15_08 не подключен") << grn << 0x40030u
        << QString();
    QTest::newRow("zone off") << QStringLiteral("00_02") << QStringLiteral("ШС 00_02 не подключен")
                              << grn << 0x40030u << QString();
    // A zone outside 1 to 8 does not exist, whether or not its module is connected. A zone that
    // exists but is off, or belongs to an absent expander, is reported as not connected instead.
    QTest::newRow("zone 9") << QStringLiteral("03_09") << QStringLiteral("ШС 03_09 не существует")
                            << grn << 0x40030u << QString();
    QTest::newRow("zone 0") << QStringLiteral("00_00") << QStringLiteral("ШС 00_00 не существует")
                            << grn << 0x40030u << QString();
    QTest::newRow("module 31") << QStringLiteral("31_07")
                               << QStringLiteral("ШС 31_07 не существует") << grn << 0x40030u
                               << QString();
    QTest::newRow("blanks") << QStringLiteral("  _  ") << bad("  _  ") << app << 0x10u << QString();
}

void TestTav8Form::addReference() {
    QFETCH(QString, text);
    QFETCH(QString, box);
    QFETCH(QString, caption);
    QFETCH(quint32, flags);
    QFETCH(QString, cell);
    Tav8Fixture f;
    f.click(f.zoneGrid(), 2, 1);
    f.page(TA_Form::PageDV);
    Tav8Fixture::tick(f.listDV(), 2, true);
    f.page(TA_Form::PageGRN);
    Tav8Fixture::tick(f.listGRN(), 6, true);
    // Taken after the page is set up, so the comparison below sees just the effect of the attempt.
    const QStringList before = f.snapshot();
    f.addRef(text);
    if (box.isEmpty()) {
        QVERIFY(f.prompter.boxes.isEmpty());
    } else {
        QCOMPARE(f.prompter.boxes.size(), 1);
        QCOMPARE(f.prompter.boxes[0].text, box);
        QCOMPARE(f.prompter.boxes[0].caption, caption);
        QCOMPARE(f.prompter.boxes[0].flags, flags);
        f.combo()->setEditText(before[9]); // the typed text is the only difference
        // A refused reference must change nothing else: no slot is used and no other control
        // moves.
        QCOMPARE(f.snapshot(), before);
    }
    QCOMPARE(f.grnGrid()->cells(0, 0), cell);
}

// A condition has 16 slots. The next addition is refused with a box and leaves the form unchanged.
void TestTav8Form::seventeenthAddAndDelete() {
    Tav8Fixture f;
    f.page(TA_Form::PageGRN);
    Tav8Fixture::tick(f.listGRN(), 14, true);
    // i % 8 + 1 runs through zones 1 to 8 twice, so the same zone is accepted more than once in a
    // condition.
    for (int i = 0; i < 16; ++i)
        f.addRef(QStringLiteral("00_0%1").arg(i % 8 + 1));
    QVERIFY(f.prompter.boxes.isEmpty());
    QCOMPARE(f.grnGrid()->cells(7, 1), QStringLiteral("00_08"));
    const QStringList full = f.snapshot();
    f.addRef(QStringLiteral("00_01"));
    QCOMPARE(f.prompter.boxes.size(), 1);
    QCOMPARE(f.prompter.boxes[0].text, QStringLiteral("Больше добавлять ШС нельзя!"));
    QCOMPARE(f.prompter.boxes[0].caption, QStringLiteral("Описание условия вкл ГРН"));
    QCOMPARE(f.prompter.boxes[0].flags, 0x40030u);
    f.combo()->setEditText(full[9]); // the typed text is the only difference
    QCOMPARE(f.snapshot(), full);
    // Deleting slot 10 (column 2, row 1) leaves a gap the next addition fills.
    f.grnGrid()->setCurrentCell(1, 2);
    f.press("DelBtn");
    QCOMPARE(f.grnGrid()->cells(2, 1), QString());
    QVERIFY(f.form->model().grn(14)->Refs[10].isFree());
    // Slot 11 holds zone 11 % 8 + 1 = 4 and has not moved into the gap.
    QCOMPARE(f.form->model().grn(14)->Refs[11], (ZoneRef{0, 4}));
    f.addRef(QStringLiteral("00_07"));
    QCOMPARE(f.grnGrid()->cells(2, 1), QStringLiteral("00_07"));
    QCOMPARE(f.form->model().grn(14)->Refs[10], (ZoneRef{0, 7}));
    QCOMPARE(f.prompter.boxes.size(), 1);
    // The block at 768 + 16 * 14 = 992 carries the sixteen bytes in slot order.
    const WriteList w = f.built();
    QCOMPARE(int(w.at(206).address()), 992);
    // 00_07 is sent as 0 * 8 + 7 - 1 = 6, and 00_08 in the last slot as 7.
    QCOMPARE(int(w.at(206 + 10).Data), 6);
    QCOMPARE(int(w.at(206 + 15).Data), 7);
}

// Saves a form with many settings changed, loads the file into a form in a different state and
// saves again. Equal files show that the load restores everything that a file holds.
void TestTav8Form::roundTrip() {
    QByteArray first;
    {
        Tav8Fixture f;
        buildExpanderAndModule(f);
        f.page(TA_Form::PageDV);
        Tav8Fixture::tick(f.listDV(), 12, true);
        f.click(f.dvZoneGrid(), 8, 3);
        f.page(TA_Form::PageGRN);
        Tav8Fixture::tick(f.listGRN(), 11, true);
        f.logGroup()->setItemIndex(1);
        f.addRef(QStringLiteral("13_08"));
        f.page(TA_Form::PageGeneral);
        f.click(f.zoneGrid(), 1, 1);
        f.click(f.zoneGrid(), 8, 3);
        f.get<RadioGroup>("BellGroup")->setItemIndex(1);
        f.get<QCheckBox>("CheckGPRS")->setChecked(true);
        // The period and the reset time are set to their largest values, where a conversion that
        // overflowed its bytes would show.
        f.get<SpinEdit>("PeriodTestEdit")->setValue(5460);
        f.get<SpinEdit>("RstSensorEdit")->setValue(1275);
        f.sysGrid()->setCells(2, 7, QStringLiteral("A5"));
        first = save(f, "first.vsg");
        // The signature is as long as one record, hence the 1. Two connected output modules add 2
        // * 16 = 32 records to the 214.
        QCOMPARE(first.size(), 6 * (1 + 214 + 32));
    }
    Tav8Fixture f;
    // A different form: the load replaces the lists and sets every control it holds.
    f.page(TA_Form::PageDV);
    // With everything connected, anything the file does not mention has to be removed by the load,
    // not just added to.
    f.press("OnAllDV");
    f.page(TA_Form::PageGRN);
    f.press("OnAllGRN");
    f.form->loadFile(path("first.vsg"));
    QVERIFY(f.prompter.boxes.isEmpty());
    QCOMPARE(save(f, "second.vsg"), first);
    // The lists as they were built.
    const Tav8Model& m = f.form->model();
    QCOMPARE(int(m.modules().size()), 3);
    // An off zone is stored as 0, so its detector bit comes back clear (it counts only while
    // the zone is on).
    QCOMPARE(*m.module(3), (ModuleEntry{3, 0xFD, 0xED}));
    QCOMPARE(*m.module(13), (ModuleEntry{13, 0xFF, 0x7F}));
    // Zone 1 is off and zone 8 normally open, so bit 0 is clear in both masks and bit 7 in the
    // second.
    QCOMPARE(m.panel(), (ModuleEntry{0, 0xFE, 0x7E}));
    QCOMPARE(int(m.grns().size()), 2);
    QCOMPARE(int(m.grn(11)->Logic), 2);
    // The ticks match the lists, the panel's grid matches its entry.
    for (int k = 0; k < 15; ++k)
        QCOMPARE(f.listDV()->checked(k), k == 2 || k == 12);
    for (int n = 0; n < 15; ++n)
        QCOMPARE(f.listGRN()->checked(n), n == 2 || n == 11);
    QCOMPARE(f.zoneGrid()->cells(1, 1), QString());
    QCOMPARE(f.zoneGrid()->cells(8, 3), QStringLiteral("Р"));
    // The row that was selected before the load stays selected, but its expander is gone, so its
    // grid must be hidden.
    QCOMPARE(f.listDV()->currentRow(), 0);
    QVERIFY(f.dvZoneGrid()->isHidden()); // DB-01 is not connected
}

// Some input does not come back as it was typed. The values are brought to a fixed form by the
// first save, so a second save after the load gives the same bytes.
void TestTav8Form::roundTripDifferences() {
    Tav8Fixture f;
    buildExpanderAndModule(f); // slots 1 and 2 of ГРН-02 are gaps
    f.get<QLineEdit>("CodeTestEdit")->setText(QStringLiteral("zz"));
    f.sysGrid()->setCells(1, 1, QStringLiteral("7"));
    f.sysGrid()->setCells(2, 1, QStringLiteral("1FF"));
    f.sysGrid()->setCells(1, 2, QStringLiteral(" 74"));
    f.zoneGrid()->setSensitivity(3, QString());
    f.dvZoneGrid()->setSensitivity(1, QStringLiteral("777"));
    const QByteArray first = save(f, "diff.vsg");
    f.form->loadFile(path("diff.vsg"));
    // Text that is not hexadecimal is sent as 99 decimal, which is 0x63 and is shown as 63. The
    // factory text 99 is a different value, 0x99.
    QCOMPARE(f.get<QLineEdit>("CodeTestEdit")->text(), QStringLiteral("63"));
    QCOMPARE(f.sysGrid()->cells(1, 1), QStringLiteral("07"));
    // Just the low byte of 0x1FF is kept.
    QCOMPARE(f.sysGrid()->cells(2, 1), QStringLiteral("FF"));
    // The leading blank makes the code unreadable, and in this grid that gives 0, not a fallback
    // like the one for CodeTestEdit.
    QCOMPARE(f.sysGrid()->cells(1, 2), QStringLiteral("00"));
    QCOMPARE(f.zoneGrid()->sensitivity(3), QStringLiteral("1000"));  // sent as 200
    QCOMPARE(f.dvZoneGrid()->sensitivity(1), QStringLiteral("777")); // not written, kept
    // The gaps come back closed up.
    QCOMPARE(f.form->model().grn(2)->Refs[0], (ZoneRef{0, 1}));
    // 03_08 was in slot 3 before the save and is in slot 1 now, because the written block has no
    // gaps.
    QCOMPARE(f.form->model().grn(2)->Refs[1], (ZoneRef{3, 8}));
    QVERIFY(f.form->model().grn(2)->Refs[2].isFree());
    QCOMPARE(save(f, "diff2.vsg"), first);
}

// Loading replaces the lists of modules instead of merging into them, and ticks, grids and hidden
// panels follow.
void TestTav8Form::loadRebuildsListsAndTicks() {
    Tav8Fixture f;
    const QByteArray factory = save(f, "factory.vsg");
    f.page(TA_Form::PageDV);
    Tav8Fixture::tick(f.listDV(), 4, true);
    f.page(TA_Form::PageGRN);
    Tav8Fixture::tick(f.listGRN(), 4, true);
    f.addRef(QStringLiteral("05_02"));
    QVERIFY(!f.grnPnl()->isHidden());
    f.click(f.zoneGrid(), 4, 1);
    f.form->loadFile(path("factory.vsg"));
    QVERIFY(!f.listDV()->checked(4));
    QVERIFY(!f.listGRN()->checked(4));
    QVERIFY(f.dvZoneGrid()->isHidden());
    QVERIFY(f.grnPnl()->isHidden());
    QCOMPARE(f.form->model().modules().size(), size_t(1));
    QVERIFY(f.form->model().grns().empty());
    QCOMPARE(f.zoneGrid()->cells(4, 1), QStringLiteral("+"));
    QCOMPARE(f.zoneGrid()->cells(4, 3), QStringLiteral("З"));
    QCOMPARE(save(f, "again.vsg"), factory);

    // A file with only the signature empties the lists; the panel's grid shows its zones off.
    QVERIFY(writeFile(path("empty.vsg"), Signature));
    f.form->loadFile(path("empty.vsg"));
    // The load clears the panel's masks and lets the zone records set them. With no records they
    // stay 0, which differs from the factory state of 0xFF.
    QCOMPARE(f.form->model().panel(), (ModuleEntry{0, 0, 0}));
    QCOMPARE(f.zoneGrid()->cells(1, 1), QString());
    QCOMPARE(int(f.built().at(48).Data), 0x00);
    QCOMPARE(f.get<QLineEdit>("CodeTestEdit")->text(), QStringLiteral("99")); // not in it
}

// Records are applied one after another, and setting one control can change others. The result
// therefore depends on their order in the file and on the state of the form before the load.
void TestTav8Form::loadCascadeInFileOrder() {
    Tav8Fixture f;
    // The communicator starts switched off, so record 671 makes a real change and sets off the
    // cascade.
    f.get<RadioGroup>("ModeGroup")->setItemIndex(1);
    Pairs p = factoryPairs();
    // Addresses 83 and 91 hold the two codes of row 4. They come after 671 in the list, so they
    // overwrite whatever the cascade put in that row.
    setData(p, 83, 0x12);
    setData(p, 91, 0x34);
    QVERIFY(writeFile(path("cascade.vsg"), Signature + bodyOf(p)));
    f.form->loadFile(path("cascade.vsg"));
    // 3 sets only GSM, then 671 switches the communicator on, which checks all three boxes;
    // the codes of rows 4 and 5 come later from the file.
    QCOMPARE(f.get<RadioGroup>("ModeGroup")->itemIndex(), 0);
    QVERIFY(f.get<QCheckBox>("CheckTLF")->isChecked());
    QVERIFY(f.get<QCheckBox>("CheckGSM")->isChecked());
    QVERIFY(f.get<QCheckBox>("CheckGPRS")->isChecked());
    QCOMPARE(f.sysGrid()->cells(1, 4), QStringLiteral("12"));
    QCOMPARE(f.sysGrid()->cells(2, 4), QStringLiteral("34"));
    QCOMPARE(f.sysGrid()->cells(1, 5), QStringLiteral("75"));
    // The file had 0x02 for GSM alone. With all three boxes checked the form now sends 0x07, so
    // this load does not reproduce its file.
    QCOMPARE(int(f.built().at(0).Data), 0x07);
}

// A file can declare output module 0, which the user cannot tick, and can hold a block for a
// module it does not declare. The first is kept, the second ignored.
void TestTav8Form::loadSlotZeroAndUndeclaredBlock() {
    Tav8Fixture f;
    Pairs cond0, cond4;
    for (int i = 0; i < 16; ++i) {
        // 0x09 is 1 * 8 + 1, that is module 1, zone 2. The other 15 places are free.
        cond0 << qMakePair(768 + i, i == 0 ? 0x09 : 255); // 01_02
        cond4 << qMakePair(832 + i, 0x00);                // ГРН-04 was not declared
    }
    Pairs p = factoryPairs(cond0 + cond4);
    // Declares module 0 with OR logic and connects DB-01, to which the condition refers. Address
    // 660 stays 255, so ГРН-04 remains undeclared.
    setData(p, 656, 1);
    setData(p, 1008, 2);
    setData(p, 641, 1);
    QVERIFY(writeFile(path("slot0.vsg"), Signature + bodyOf(p)));
    f.form->loadFile(path("slot0.vsg"));
    QVERIFY(f.listGRN()->checked(0));
    QVERIFY(!f.listGRN()->checked(4));
    QCOMPARE(int(f.form->model().grns().size()), 1);
    QCOMPARE(f.form->model().grn(0)->Refs[0], (ZoneRef{1, 2}));
    QCOMPARE(f.logGroup()->itemIndex(), 1);
    // Written back as it came: 656 = 1, 1008 = 2 and the block at 768.
    const WriteList w = f.built();
    // One block of 16 on top of the 214 records; the undeclared block is not written back.
    QCOMPARE(w.count(), 230);
    QCOMPARE(int(w.at(176).Data), 1);
    QCOMPARE(int(w.at(191).Data), 2);
    QCOMPARE(int(w.at(206).address()), 768);
    QCOMPARE(int(w.at(206).Data), 0x09);
    // The tick of item 0 cannot be taken away by the user either way.
    f.page(TA_Form::PageGRN);
    Tav8Fixture::tick(f.listGRN(), 0, false);
    QVERIFY(f.listGRN()->checked(0));
    QVERIFY(f.form->model().hasGrn(0));
}

// The logic group has two items, but the byte in a file can hold other values. Showing a module
// must not write the item shown back into its entry.
void TestTav8Form::loadKeepsStoredLogic() {
    Tav8Fixture f;
    f.page(TA_Form::PageGRN);
    Tav8Fixture::tick(f.listGRN(), 1, true); // module 1 selected and shown during the load
    Pairs cond;
    for (int g : {1, 2})
        for (int i = 0; i < 16; ++i)
            cond << qMakePair(768 + 16 * g + i, 255);
    Pairs p = factoryPairs(cond);
    setData(p, 657, 1);
    setData(p, 658, 1);
    setData(p, 1009, 3);
    setData(p, 1010, 1);
    QVERIFY(writeFile(path("logic.vsg"), Signature + bodyOf(p)));
    f.form->loadFile(path("logic.vsg"));
    // If showing had stored the index plus one, this would be 2.
    QCOMPARE(int(f.form->model().grn(1)->Logic), 3);
    QCOMPARE(int(f.form->model().grn(2)->Logic), 1);
    QCOMPARE(f.logGroup()->itemIndex(), 1); // module 1 shown: 3 shows OR
    QVERIFY(!f.grnPnl()->isHidden());
    QCOMPARE(int(f.built().at(191 + 1).Data), 3);
}

// The data rows give the three faces of one byte: what the group shows, what the model keeps and
// what is sent. 0x55 shows item 1, is kept as 0x55 and is sent as 0x55 & 3 = 1.
void TestTav8Form::loadShowsLogicOfTheBlock_data() {
    QTest::addColumn<int>("logic"); // the byte at 1013 (ГРН-05)
    QTest::addColumn<int>("shown"); // LogGroup index after the load: the byte minus one,
                                    // within the two items as 3 shows item 1
    QTest::addColumn<int>("sent");  // 1013 written back: the two low bits
    QTest::newRow("AND") << 1 << 0 << 1;
    QTest::newRow("OR") << 2 << 1 << 2;
    QTest::newRow("3") << 3 << 1 << 3;
    // 0 minus one is -1, so no item is chosen.
    QTest::newRow("0") << 0 << -1 << 0;
    // 4 is 100 in binary; its two low bits are 0, so 0 is sent although OR is shown.
    QTest::newRow("4") << 4 << 1 << 0;
    QTest::newRow("5") << 5 << 1 << 1;
    QTest::newRow("0x55") << 0x55 << 1 << 1;
    QTest::newRow("0xFF") << 0xFF << 1 << 3;
}

void TestTav8Form::loadShowsLogicOfTheBlock() {
    QFETCH(int, logic);
    QFETCH(int, shown);
    QFETCH(int, sent);
    Tav8Fixture f;
    // No module selected: nothing redraws LogGroup after the condition block showed it.
    f.logGroup()->setItemIndex(shown == 0 ? 1 : 0);
    Pairs cond;
    // 848 is 768 + 16 * 5, the block of ГРН-05, whose flag is at 661 and logic at 1013.
    for (int i = 0; i < 16; ++i)
        cond << qMakePair(848 + i, 255);
    Pairs p = factoryPairs(cond);
    setData(p, 661, 1);
    setData(p, 1013, logic);
    QVERIFY(writeFile(path("shown.vsg"), Signature + bodyOf(p)));
    f.form->loadFile(path("shown.vsg"));
    QVERIFY(f.prompter.boxes.isEmpty());
    QVERIFY(f.listGRN()->checked(5));
    QCOMPARE(f.logGroup()->itemIndex(), shown);
    QCOMPARE(int(f.form->model().grn(5)->Logic), logic); // showing stored nothing
    QCOMPARE(int(f.built().at(191 + 5).Data), sent);
    // A module ticked now takes the logic shown.
    f.page(TA_Form::PageGRN);
    Tav8Fixture::tick(f.listGRN(), 7, true);
    // The index plus one, so with no item chosen the new module gets -1 + 1 = 0.
    QCOMPARE(int(f.form->model().grn(7)->Logic), shown + 1);
    QCOMPARE(int(f.form->model().grn(5)->Logic), logic);
}

// The period is stored as the shown value times 12, low byte at 41 and high byte at 42. The
// factory bytes 0x80 and 0x43 make 17280, which is 1440 * 12.
void TestTav8Form::loadClampsPeriod() {
    Tav8Fixture f;
    Pairs p = factoryPairs();
    // 0xFFFF is 65535, or 5461.25 after division by 12, just over the maximum of 5460.
    setData(p, 41, 0xFF);
    setData(p, 42, 0xFF);
    QVERIFY(writeFile(path("period.vsg"), Signature + bodyOf(p)));
    f.form->loadFile(path("period.vsg"));
    QCOMPARE(f.get<SpinEdit>("PeriodTestEdit")->value(), 5460.0);
    const WriteList w = f.built();
    QCOMPARE(int(w.at(7).Data), 0xF0); // 5460 * 12 = 65520 = 0xFFF0
    QCOMPARE(int(w.at(8).Data), 0xFF);
}

// Rows with a text must give exactly that message. An empty text means that the wording is not
// fixed and the test just asks for some message.
void TestTav8Form::badFilesChangeNothing_data() {
    QTest::addColumn<QByteArray>("bytes"); // empty with "dir": a directory
    QTest::addColumn<bool>("dir");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    const QString fmt = QStringLiteral("Нарушен формат файла конфигурации!");
    const QString cap = QStringLiteral("Загрузка конфигурации");
    const QByteArray body = bodyOf(factoryPairs());
    QTest::newRow("four-zone panel file") << (hex("D2C0C2D0C834") + body) << false << fmt << cap;
    QTest::newRow("last signature byte") << (hex("D2C0C2D0C839") + body) << false << fmt << cap;
    // Five bytes after whole records leave a length that is not a multiple of 6. The signature and
    // the records before them are correct, so the length alone must cause the refusal.
    QTest::newRow("odd length") << (Signature + body + QByteArray(5, '\x3B')) << false << QString()
                                << cap;
    QTest::newRow("shorter than a record") << hex("D2C0C2") << false << QString() << cap;
    QTest::newRow("empty") << QByteArray() << false << QString() << cap;
    QTest::newRow("directory") << QByteArray() << true << QString() << cap;
    // 1800 bytes is a whole number of records, so this file passes the length rule and fails on
    // its signature.
    QByteArray noise(6 * 300, '\0');
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator rng(8);
    for (char& c : noise)
        c = char(rng.bounded(256));
    QTest::newRow("random bytes") << noise << false << fmt << cap;
}

// A refused file must leave the form and the model as they were, so the load has to check the file
// before it clears anything.
void TestTav8Form::badFilesChangeNothing() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, dir);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    Tav8Fixture f;
    // A form with modules, gaps and an open panel is used, since an empty one could not show that
    // something had been lost.
    buildExpanderAndModule(f);
    f.listGRN()->setCurrentRow(2);
    const QStringList before = f.snapshot();
    // A copy of the model is kept beside the snapshot to catch changes that do not appear in the
    // controls.
    const Tav8Model model = f.form->model();
    QString p = path("bad.vsg");
    if (dir) {
        p = path("bad_dir.vsg");
        QVERIFY(QDir().mkpath(p));
    } else {
        QVERIFY(writeFile(p, bytes));
    }
    f.prompter.openAnswers.push_back(p);
    // Goes through the menu handler, so the file dialog and its filter are checked together with
    // the load.
    f.form->itemLoadClick();
    QCOMPARE(f.prompter.openDialogs.size(), 1);
    QCOMPARE(f.prompter.openDialogs[0].filter,
             QStringLiteral("Файлы конфигурации Таврис-08|*8_*.vsg|Все файлы|*.*"));
    QCOMPARE(f.prompter.boxes.size(), 1);
    if (!text.isEmpty())
        QCOMPARE(f.prompter.boxes[0].text, text);
    else
        QVERIFY(!f.prompter.boxes[0].text.isEmpty());
    QCOMPARE(f.prompter.boxes[0].caption, caption);
    QCOMPARE(f.prompter.boxes[0].flags, 0x40010u);
    QVERIFY(f.form->model() == model);
    QCOMPARE(f.snapshot(), before);
}

QTEST_MAIN(TestTav8Form)
#include "test_tav8_form.moc"
