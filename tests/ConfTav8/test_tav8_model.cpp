// The expander and output-module lists and the decoding of a loaded file, without a window.
#include "modulemodel.h"
#include "tav8map.h"
#include <QtTest>

// Checks the module model, the file decoder and the write list built from both by comparing whole
// model states, returned counts and decoded operations with worked values. Model tests apply
// connect, switch and reference calls to a fresh Tav8Model, so no test depends on another. Decoder
// tests build address and data records in memory, pass them to Tav8Map::Decoder and inspect the
// resulting model and its list of operations for the form. Record order matters there: expanders
// and output modules have to be declared before the zone, logic and condition bytes that refer to
// them. ZoneRef is registered as a metatype because test tables carry it as a column.
Q_DECLARE_METATYPE(ZoneRef)

namespace {

using Tav8Map::LoadOp;

// The casts keep brace initialisation from rejecting the int arguments as narrowing. They also cut
// values to eight bits without a check, so callers pass small numbers.
ZoneRef ref(int m, int z) {
    return ZoneRef{quint8(m), quint8(z)};
}

// Records of a file body from (address, data) pairs; command and CRC do not matter to a load.
std::vector<DevFrame> frames(std::initializer_list<std::pair<int, int>> pairs) {
    std::vector<DevFrame> out;
    for (const auto& p : pairs)
        out.push_back(DevFrame::make(CmdWrite, quint16(p.first), quint8(p.second)));
    return out;
}

// A run of records from addr on with the given data.
void run(std::vector<DevFrame>& out, int addr, const QList<int>& data) {
    for (int i = 0; i < data.size(); ++i)
        out.push_back(DevFrame::make(CmdWrite, quint16(addr + i), quint8(data[i])));
}

// The panel with zone 5 off, expander 3 with zone 2 off, output module 2 connected.
Tav8Model addFixture() {
    Tav8Model m;
    // With these calls panel zone 5 and expander 3 zone 2 are the two switched-off zones that the
    // addRef rows rely on.
    m.switchZoneOff(0, 5);
    // Connecting has to come before the zone is switched off, because connectExpander() sets an
    // entry back to all zones on.
    m.connectExpander(3);
    m.switchZoneOff(3, 2);
    m.connectGrn(2, 1);
    return m;
}

} // namespace

// Qt Test runs the private slots in declaration order. A slot whose name ends in _data is not a
// test itself: it fills the table for the slot of the same name, which then runs once per row.
// Renaming one of a pair without the other breaks that link.
class TestTav8Model : public QObject {
    Q_OBJECT
private slots:
    void refText_data();
    void refText();
    void parseRef_data();
    void parseRef();

    void zoneOffLeavesEveryCondition();
    void zoneOnAgainIsNormallyOpenAndNotRestored();
    void retickingExpanderForgetsItsZones();
    void tickingExistingEntryReusesIt();
    void allOnAndAllOff();
    void panelResetByFactorySettings();
    void zoneChoices_data();
    void zoneChoices();

    void addRef_data();
    void addRef();
    void seventeenthAddIsRefusedAndGapsFillFirst();
    void grnTickUntickAndAllOn();

    void writeListCounts();

    void decode_data();
    void decode();
    void decodeLists();
    void decodeCutGroups_data();
    void decodeCutGroups();
    void conditionByteReachesModule31();
};

// Both numbers are padded to two digits. The last row shows that the text conversion does not
// limit the module to the 0..15 that can be connected.
void TestTav8Model::refText_data() {
    QTest::addColumn<ZoneRef>("r");
    QTest::addColumn<QString>("text");
    QTest::newRow("panel zone 1") << ref(0, 1) << QStringLiteral("00_01");
    QTest::newRow("DB-15 zone 8") << ref(15, 8) << QStringLiteral("15_08");
    QTest::newRow("DB-03 zone 8") << ref(3, 8) << QStringLiteral("03_08");
    QTest::newRow("from a file, module 31") << ref(31, 1) << QStringLiteral("31_01");
}

void TestTav8Model::refText() {
    QFETCH(ZoneRef, r);
    QFETCH(QString, text);
    QCOMPARE(zoneRefText(r), text);
}

void TestTav8Model::parseRef_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("module");
    QTest::addColumn<int>("zone");
    // The accepted form is two decimal digits for the module, one character that is skipped, then
    // one or two decimal digits for the zone. Only the form is judged here; the range is checked
    // by addRef(), which tells NoSuchZone from BadText.
    QTest::newRow("00_01") << QStringLiteral("00_01") << true << 0 << 1;
    QTest::newRow("15_08") << QStringLiteral("15_08") << true << 15 << 8;
    QTest::newRow("short zone") << QStringLiteral("00_1") << true << 0 << 1;
    QTest::newRow("third char not looked at") << QStringLiteral("02x03") << true << 2 << 3;
    // The module takes the first two characters, here "3_", so a one-digit module fails instead of
    // being read as 3.
    QTest::newRow("3_1") << QStringLiteral("3_1") << false << 0 << 0;
    QTest::newRow("empty") << QString() << false << 0 << 0;
    QTest::newRow("no zone") << QStringLiteral("00_") << false << 0 << 0;
    QTest::newRow("hex module") << QStringLiteral("0A_01") << false << 0 << 0;
    // This row and its neighbours require plain digits: a sign, a blank or a hex prefix must not
    // get through as part of a number.
    QTest::newRow("sign") << QStringLiteral("+1_01") << false << 0 << 0;
    QTest::newRow("blank") << QStringLiteral(" 1_01") << false << 0 << 0;
    QTest::newRow("dollar") << QStringLiteral("$1_01") << false << 0 << 0;
    QTest::newRow("zone with letter") << QStringLiteral("00_0A") << false << 0 << 0;
    QTest::newRow("too long") << QStringLiteral("00_011") << false << 0 << 0;
}

void TestTav8Model::parseRef() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    const auto r = parseZoneRef(text);
    QCOMPARE(r.has_value(), ok);
    // On a refused text the optional is empty and must not be dereferenced; the zeros in those
    // rows are only fillers.
    if (ok) {
        QFETCH(int, module);
        QFETCH(int, zone);
        QCOMPARE(int(r->Module), module);
        QCOMPARE(int(r->Zone), zone);
    }
}

void TestTav8Model::zoneOffLeavesEveryCondition() {
    Tav8Model m;
    m.connectExpander(4);
    m.connectGrn(1, 1);
    m.connectGrn(7, 2);
    // The five adds leave module 1 with 00_03, 04_03, 00_03 and module 7 with 00_02, 00_03. That
    // covers a duplicate, the same zone number on another module, and a second output module.
    QCOMPARE(m.addRef(1, QStringLiteral("00_03")), Tav8Model::AddResult::Added);
    QCOMPARE(m.addRef(1, QStringLiteral("04_03")), Tav8Model::AddResult::Added);
    QCOMPARE(m.addRef(1, QStringLiteral("00_03")), Tav8Model::AddResult::Added);
    QCOMPARE(m.addRef(7, QStringLiteral("00_02")), Tav8Model::AddResult::Added);
    QCOMPARE(m.addRef(7, QStringLiteral("00_03")), Tav8Model::AddResult::Added);

    QCOMPARE(m.switchZoneOff(0, 3), 3); // both slots of module 1 and one of module 7
    QVERIFY(m.grn(1)->Refs[0].isFree());
    QCOMPARE(m.grn(1)->Refs[1], ref(4, 3)); // the same zone of another module stays
    QVERIFY(m.grn(1)->Refs[2].isFree());
    QCOMPARE(m.grn(7)->Refs[0], ref(0, 2));
    QVERIFY(m.grn(7)->Refs[1].isFree()); // a gap, not moved up
    QVERIFY(!m.zoneOn(0, 3));
}

// Switching a zone off and on is not a round trip: the detector type changes to normally open and
// the references dropped on the way stay dropped.
void TestTav8Model::zoneOnAgainIsNormallyOpenAndNotRestored() {
    Tav8Model m;
    m.connectGrn(3, 1);
    QCOMPARE(m.addRef(3, QStringLiteral("00_06")), Tav8Model::AddResult::Added);
    m.switchZoneOff(0, 6);
    QVERIFY(m.panel().zoneNc(6)); // off leaves the detector bit alone
    m.switchZoneOn(0, 6);
    QVERIFY(m.zoneOn(0, 6));
    QVERIFY(!m.panel().zoneNc(6)); // shown as "Р", so written as normally open
    QVERIFY(m.grn(3)->Refs[0].isFree());
    // In the zone byte, 0x04 marks the zone as on and 0x80 as normally closed. On and normally
    // open therefore gives 0x04, where on and normally closed would give 0x84.
    QCOMPARE(Tav8Map::zoneByte(m.panel().zoneOn(6), m.panel().zoneNc(6)), quint8(0x04));
}

void TestTav8Model::retickingExpanderForgetsItsZones() {
    Tav8Model m;
    m.connectExpander(2);
    m.switchZoneOff(2, 1);
    // Changes the detector mask as well as the on mask, so the check after reconnecting proves
    // that both return to 0xFF.
    m.setZoneNc(2, 4, false);
    m.connectGrn(5, 1);
    QCOMPARE(m.addRef(5, QStringLiteral("02_04")), Tav8Model::AddResult::Added);
    QCOMPARE(m.addRef(5, QStringLiteral("00_04")), Tav8Model::AddResult::Added);

    // The return value counts cleared condition slots, not removed expanders. Only 02_04 belongs
    // to expander 2, hence 1.
    QCOMPARE(m.disconnectExpander(2), 1);
    QVERIFY(!m.hasModule(2));
    QVERIFY(m.grn(5)->Refs[0].isFree());
    QCOMPARE(m.grn(5)->Refs[1], ref(0, 4)); // the panel's zone stays
    m.connectExpander(2);
    QCOMPARE(*m.module(2), (ModuleEntry{2, 0xFF, 0xFF}));
    QVERIFY(m.grn(5)->Refs[0].isFree());
    // Unticking an expander without an entry removes nothing.
    QCOMPARE(m.disconnectExpander(9), 0);
    // The panel counts as an entry, so the panel and expander 2 make two.
    QCOMPARE(int(m.modules().size()), 2);
}

void TestTav8Model::tickingExistingEntryReusesIt() {
    Tav8Model m;
    m.connectExpander(6);
    // Expander 1 goes in after 6 and stays behind it: single connects append, and the list is not
    // sorted by id.
    m.connectExpander(1);
    m.switchZoneOff(6, 8);
    m.connectExpander(6); // ticked again while its entry exists: one entry, reset, in place
    QCOMPARE(int(m.modules().size()), 3);
    QCOMPARE(m.modules()[1], (ModuleEntry{6, 0xFF, 0xFF}));
    QCOMPARE(int(m.modules()[2].Id), 1);
    // Ids outside 1..15 never make an entry.
    m.connectExpander(0);
    m.connectExpander(16);
    QCOMPARE(int(m.modules().size()), 3);
}

// The bulk calls differ in what they do to conditions: connecting all keeps the references,
// disconnecting all clears those that name an expander.
void TestTav8Model::allOnAndAllOff() {
    Tav8Model m;
    m.connectExpander(9);
    m.switchZoneOff(9, 2);
    m.connectGrn(1, 2);
    QCOMPARE(m.addRef(1, QStringLiteral("09_01")), Tav8Model::AddResult::Added);
    QCOMPARE(m.addRef(1, QStringLiteral("00_01")), Tav8Model::AddResult::Added);

    m.connectAllExpanders();
    QCOMPARE(int(m.modules().size()), 16);
    // After the bulk connect the position equals the id. Expander 9, which was at position 1 with
    // zone 2 off, is now at position 9 with all zones on.
    for (int id = 0; id <= 15; ++id)
        QCOMPARE(m.modules()[size_t(id)], (ModuleEntry{quint8(id), 0xFF, 0xFF}));
    QCOMPARE(m.grn(1)->Refs[0], ref(9, 1)); // conditions untouched

    // Only 09_01 is cleared and counted; 00_01 names the panel, which is not removed.
    QCOMPARE(m.disconnectAllExpanders(), 1);
    QCOMPARE(int(m.modules().size()), 1);
    QVERIFY(m.grn(1)->Refs[0].isFree());
    QCOMPARE(m.grn(1)->Refs[1], ref(0, 1));
}

void TestTav8Model::panelResetByFactorySettings() {
    Tav8Model m;
    m.switchZoneOff(0, 1);
    m.setZoneNc(0, 2, false);
    m.connectExpander(5);
    m.switchZoneOff(5, 5);
    m.resetPanel();
    QCOMPARE(m.panel(), (ModuleEntry{0, 0xFF, 0xFF}));
    // Zone n uses mask bit n - 1, so zone 5 off clears bit 4: 0xFF becomes 0xEF. The detector mask
    // stays at 0xFF because switching off does not touch it.
    QCOMPARE(*m.module(5), (ModuleEntry{5, 0xEF, 0xFF})); // expanders keep their zones
}

void TestTav8Model::zoneChoices_data() {
    QTest::addColumn<QList<int>>("expanders");
    QTest::addColumn<QList<int>>("panelOff");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("panel with zones 2 and 5 off")
        << QList<int>{} << QList<int>{2, 5}
        << QStringList{QStringLiteral("00_01"), QStringLiteral("00_03"), QStringLiteral("00_04"),
                       QStringLiteral("00_06"), QStringLiteral("00_07"), QStringLiteral("00_08")};
    // Builds the expected text in order: panel zones 3 to 8, then eight zones each for 03, 10 and
    // 12, thirty items in total. The zero padding makes text order agree with numeric order;
    // without it "3" would sort after "10".
    QStringList sorted;
    for (int z = 3; z <= 8; ++z)
        sorted << QStringLiteral("00_0%1").arg(z);
    for (int m : {3, 10, 12})
        for (int z = 1; z <= 8; ++z)
            sorted << QStringLiteral("%1_0%2").arg(m, 2, 10, QLatin1Char('0')).arg(z);
    // Connected out of order: the items are still sorted as text.
    QTest::newRow("expanders in any order") << QList<int>{12, 3, 10} << QList<int>{1, 2} << sorted;
    QTest::newRow("every panel zone off")
        << QList<int>{} << QList<int>{1, 2, 3, 4, 5, 6, 7, 8} << QStringList{};
}

void TestTav8Model::zoneChoices() {
    QFETCH(QList<int>, expanders);
    QFETCH(QList<int>, panelOff);
    QFETCH(QStringList, items);
    Tav8Model m;
    for (int id : expanders)
        m.connectExpander(id);
    // Only the panel has zones switched off here, so a connected expander offers all eight.
    for (int z : panelOff)
        m.switchZoneOff(0, z);
    QCOMPARE(m.zoneChoices(), items);
}

// The rows run against addFixture(), where output module 2 is the only one with an entry. The
// result column is an int so that the enum needs no metatype registration.
void TestTav8Model::addRef_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<ZoneRef>("stored");
    using R = Tav8Model::AddResult;
    QTest::newRow("panel zone") << 2 << QStringLiteral("00_01") << int(R::Added) << ref(0, 1);
    QTest::newRow("expander zone") << 2 << QStringLiteral("03_08") << int(R::Added) << ref(3, 8);
    QTest::newRow("short zone text") << 2 << QStringLiteral("03_1") << int(R::Added) << ref(3, 1);
    QTest::newRow("panel zone off")
        << 2 << QStringLiteral("00_05") << int(R::NotConnected) << ZoneRef{};
    QTest::newRow("expander zone off")
        << 2 << QStringLiteral("03_02") << int(R::NotConnected) << ZoneRef{};
    QTest::newRow("15_08, DB-15 absent")
        << 2 << QStringLiteral("15_08") << int(R::NotConnected) << ZoneRef{};
    // Modules above 15 and zones outside 1..8 are NoSuchZone, while an existing number that is
    // absent or switched off, such as 15_08, is NotConnected. The range check therefore has to
    // come before the lookup.
    QTest::newRow("module 16") << 2 << QStringLiteral("16_01") << int(R::NoSuchZone) << ZoneRef{};
    QTest::newRow("module 99") << 2 << QStringLiteral("99_01") << int(R::NoSuchZone) << ZoneRef{};
    QTest::newRow("zone 0") << 2 << QStringLiteral("00_00") << int(R::NoSuchZone) << ZoneRef{};
    QTest::newRow("zone 9") << 2 << QStringLiteral("00_09") << int(R::NoSuchZone) << ZoneRef{};
    QTest::newRow("zone 99") << 2 << QStringLiteral("00_99") << int(R::NoSuchZone) << ZoneRef{};
    QTest::newRow("3_1") << 2 << QStringLiteral("3_1") << int(R::BadText) << ZoneRef{};
    QTest::newRow("letters") << 2 << QStringLiteral("ab_cd") << int(R::BadText) << ZoneRef{};
    // Read as module 25 and zone 55, which is out of range. Text input thus cannot produce a free
    // slot by way of this string.
    QTest::newRow("free-slot marker")
        << 2 << QStringLiteral("25_55") << int(R::NoSuchZone) << ZoneRef{};
    QTest::newRow("no entry") << 4 << QStringLiteral("00_01") << int(R::NoEntry) << ZoneRef{};
    QTest::newRow("no selection") << -1 << QStringLiteral("00_01") << int(R::NoEntry) << ZoneRef{};
}

void TestTav8Model::addRef() {
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(int, result);
    QFETCH(ZoneRef, stored);
    Tav8Model m = addFixture();
    // A full copy taken before the call lets a refused add be checked against the whole model, not
    // only against the slot it might have written.
    const Tav8Model before = m;
    int slot = -1;
    QCOMPARE(int(m.addRef(index, text, &slot)), result);
    if (result == int(Tav8Model::AddResult::Added)) {
        // The fixture leaves module 2 with an empty condition, so the first free slot is 0.
        QCOMPARE(slot, 0);
        QCOMPARE(m.grn(2)->Refs[0], stored);
    } else {
        QVERIFY(m == before); // nothing changed anywhere
    }
}

void TestTav8Model::seventeenthAddIsRefusedAndGapsFillFirst() {
    Tav8Model m;
    m.connectGrn(4, 1);
    // Slot i receives zone i % 8 + 1, so zones 1 to 8 go in twice: slot 10 holds zone 3, a value
    // checked again after the deletions.
    for (int i = 0; i < 16; ++i) {
        int slot = -1;
        // The same reference twice fills two slots.
        QCOMPARE(m.addRef(4, QStringLiteral("00_0%1").arg(i % 8 + 1), &slot),
                 Tav8Model::AddResult::Added);
        QCOMPARE(slot, i);
    }
    const Tav8Model full = m;
    QCOMPARE(m.addRef(4, QStringLiteral("00_01")), Tav8Model::AddResult::Full);
    QVERIFY(m == full);
    // A bad text on a full list is a bad text: it is read before a slot is looked for.
    QCOMPARE(m.addRef(4, QStringLiteral("3_1")), Tav8Model::AddResult::BadText);

    // The higher slot is freed first, so the adds below show that the lowest gap is filled first,
    // not the one freed first.
    QVERIFY(m.deleteRef(4, 9));
    QVERIFY(m.deleteRef(4, 3));
    QVERIFY(m.grn(4)->Refs[9].isFree());
    QCOMPARE(m.grn(4)->Refs[10], ref(0, 3)); // later slots do not move up
    int slot = -1;
    QCOMPARE(m.addRef(4, QStringLiteral("00_08"), &slot), Tav8Model::AddResult::Added);
    QCOMPARE(slot, 3);
    QCOMPARE(m.addRef(4, QStringLiteral("00_08"), &slot), Tav8Model::AddResult::Added);
    QCOMPARE(slot, 9);
    // A slot outside 0..15 or an output module without an entry returns false instead of indexing
    // the array.
    QVERIFY(!m.deleteRef(4, 16));
    QVERIFY(!m.deleteRef(4, -1));
    QVERIFY(!m.deleteRef(5, 0));
}

void TestTav8Model::grnTickUntickAndAllOn() {
    Tav8Model m;
    m.connectGrn(3, 2);
    QCOMPARE(m.addRef(3, QStringLiteral("00_01")), Tav8Model::AddResult::Added);
    m.connectGrn(3, 1); // ticked again: one entry, its own empty condition
    QCOMPARE(int(m.grns().size()), 1);
    QCOMPARE(int(m.grn(3)->Logic), 1);
    QVERIFY(m.grn(3)->Refs[0].isFree());
    m.disconnectGrn(3);
    QVERIFY(!m.hasGrn(3));
    m.connectGrn(15, 1); // no such item
    QVERIFY(m.grns().empty());

    // Module 6 gets a reference first, so the loop below also proves that connecting all replaces
    // existing entries with empty conditions.
    m.connectGrn(6, 1);
    QCOMPARE(m.addRef(6, QStringLiteral("00_02")), Tav8Model::AddResult::Added);
    m.connectAllGrn(2);
    QCOMPARE(int(m.grns().size()), 14);
    for (int n = 1; n <= 14; ++n) {
        const GrnEntry& g = m.grns()[size_t(n - 1)];
        QCOMPARE(int(g.Index), n); // never item 0
        QCOMPARE(int(g.Logic), 2);
        for (const ZoneRef& r : g.Refs)
            QVERIFY(r.isFree());
    }
}

// The base list has 214 records, and each output module entry adds a condition block of 16. With
// all 14 connected that makes 214 + 224 = 438.
void TestTav8Model::writeListCounts() {
    Tav8Model m;
    Tav8General g;
    WriteList w;
    Tav8Map::buildWriteList(g, m, w);
    QCOMPARE(w.count(), 214);
    m.connectAllGrn(1);
    // The same WriteList object is used again, so it is cleared before each build to count one
    // build alone.
    w.clear();
    Tav8Map::buildWriteList(g, m, w);
    QCOMPARE(w.count(), 214 + 16 * 14);
    // Blocks follow the list order, not the slot order.
    Tav8Model r;
    r.connectGrn(9, 1);
    r.connectGrn(2, 1);
    w.clear();
    Tav8Map::buildWriteList(g, r, w);
    // The condition blocks start at position 206. Module 9 was connected first and fills 206 to
    // 221; module 2 follows from 222. Each block's address still depends on the module number: 768
    // + 144 = 912 and 768 + 32 = 800.
    QCOMPARE(int(w.at(206).address()), 768 + 16 * 9);
    QCOMPARE(int(w.at(222).address()), 768 + 16 * 2);
}

void TestTav8Model::decode_data() {
    QTest::addColumn<QList<int>>("addrData"); // address, data, address, data, ...
    QTest::addColumn<QList<int>>("ops");      // kind, a, b per op
    QTest::addColumn<QStringList>("texts");   // the text of every op
    QTest::addColumn<int>("taken");           // records the first step takes

    // An op is flattened to three ints, so several expected ops can be joined with + and split
    // again by threes in decode(). The enum has to be cast for this.
    auto op = [](LoadOp::Kind k, int a = 0, int b = 0) { return QList<int>{int(k), a, b}; };
    QTest::newRow("channels") << QList<int>{3, 0xFD} << op(LoadOp::Channels, 5)
                              << QStringList{QString()} << 1;
    // The stored byte is multiplied by 5: 255 * 5 = 1275.
    QTest::newRow("sensor reset") << QList<int>{14, 255} << op(LoadOp::RstSensor, 1275)
                                  << QStringList{QString()} << 1;
    // The period goes to the form as the stored count of 5-second units.
    QTest::newRow("period 1440") << QList<int>{41, 0x80, 42, 0x43} << op(LoadOp::Period, 17280)
                                 << QStringList{QString()} << 2;
    // The second frame is taken by position, whatever its address.
    QTest::newRow("period, any second address")
        << QList<int>{41, 0x80, 999, 0x43} << op(LoadOp::Period, 17280) << QStringList{QString()}
        << 2;
    QTest::newRow("period, largest") << QList<int>{41, 0xFF, 42, 0xFF} << op(LoadOp::Period, 65535)
                                     << QStringList{QString()} << 2;
    QTest::newRow("period 2.5 minutes")
        << QList<int>{41, 30, 42, 0} << op(LoadOp::Period, 30) << QStringList{QString()} << 2;
    // The lone low byte is consumed but gives no op, so a cut file does not set a period from half
    // a value.
    QTest::newRow("period without its high byte")
        << QList<int>{41, 0x80} << QList<int>{} << QStringList{} << 1;
    // Codes are passed on as two hex digits with the leading zero kept, so 0x0A is "0A" and not
    // "A".
    QTest::newRow("test code") << QList<int>{87, 0x0A} << op(LoadOp::CodeTest)
                               << QStringList{QStringLiteral("0A")} << 1;
    QTest::newRow("RS-485 alarm") << QList<int>{86, 0x77} << op(LoadOp::SysCode, 6, 1)
                                  << QStringList{QStringLiteral("77")} << 1;
    QTest::newRow("sounder restore") << QList<int>{93, 0x89} << op(LoadOp::SysCode, 7, 2)
                                     << QStringList{QStringLiteral("89")} << 1;
    QTest::newRow("telephone alarm")
        << QList<int>{83, 0} << op(LoadOp::SysCode, 4, 1) << QStringList{QStringLiteral("00")} << 1;
    QTest::newRow("sounder off") << QList<int>{248, 1} << op(LoadOp::Bell, 1)
                                 << QStringList{QString()} << 1;
    QTest::newRow("sounder on") << QList<int>{248, 255} << op(LoadOp::Bell, 0)
                                << QStringList{QString()} << 1;
    // The op value is the reverse of the stored byte: 1 in the file gives 0, and 0 gives 1.
    QTest::newRow("communicator on")
        << QList<int>{671, 1} << op(LoadOp::Mode, 0) << QStringList{QString()} << 1;
    QTest::newRow("communicator off")
        << QList<int>{671, 0} << op(LoadOp::Mode, 1) << QStringList{QString()} << 1;
    // Each byte counts in steps of 5, and results below 1000 are raised to 1000: 199 * 5 = 995
    // gives 1000, while 201 * 5 gives 1005. Zero is separate and gives an empty text.
    QTest::newRow("sensitivities")
        << QList<int>{16, 0, 17, 1, 18, 199, 19, 200, 20, 255, 21, 150, 22, 201, 23, 5}
        << (op(LoadOp::Sensitivity, 1) + op(LoadOp::Sensitivity, 2) + op(LoadOp::Sensitivity, 3) +
            op(LoadOp::Sensitivity, 4) + op(LoadOp::Sensitivity, 5) + op(LoadOp::Sensitivity, 6) +
            op(LoadOp::Sensitivity, 7) + op(LoadOp::Sensitivity, 8))
        << QStringList{QString(),
                       QStringLiteral("1000"),
                       QStringLiteral("1000"),
                       QStringLiteral("1000"),
                       QStringLiteral("1275"),
                       QStringLiteral("1000"),
                       QStringLiteral("1005"),
                       QStringLiteral("1000")}
        << 8;
    QTest::newRow("sensitivities cut after 2")
        << QList<int>{16, 200, 17, 0} << (op(LoadOp::Sensitivity, 1) + op(LoadOp::Sensitivity, 2))
        << QStringList{QStringLiteral("1000"), QString()} << 2;
    // The sensitivity group is recognised by its first address, 16. An address from its middle is
    // still counted as one record taken, so stepping moves on, but it produces nothing.
    QTest::newRow("address 17 alone is passed over")
        << QList<int>{17, 200} << QList<int>{} << QStringList{} << 1;
    QTest::newRow("fixed byte passed over")
        << QList<int>{296, 1} << QList<int>{} << QStringList{} << 1;
    QTest::newRow("condition address inside a block")
        << QList<int>{770, 1} << QList<int>{} << QStringList{} << 1;
}

void TestTav8Model::decode() {
    QFETCH(QList<int>, addrData);
    QFETCH(QList<int>, ops);
    QFETCH(QStringList, texts);
    QFETCH(int, taken);
    std::vector<DevFrame> recs;
    for (int i = 0; i + 1 < addrData.size(); i += 2)
        recs.push_back(DevFrame::make(CmdWrite, quint16(addrData[i]), quint8(addrData[i + 1])));
    Tav8Map::Decoder d;
    QCOMPARE(d.step(recs, 0), taken);
    // QCOMPARE leaves the function on a mismatch, so this size check also keeps the loop below
    // from indexing past the expected lists.
    QCOMPARE(int(d.ops().size()), int(ops.size() / 3));
    for (size_t i = 0; i < d.ops().size(); ++i) {
        const LoadOp& o = d.ops()[i];
        QCOMPARE(int(o.kind), ops[int(i) * 3]);
        QCOMPARE(o.a, ops[int(i) * 3 + 1]);
        QCOMPARE(o.b, ops[int(i) * 3 + 2]);
        QCOMPARE(o.text, texts[int(i)]);
    }
    // Nothing of the lists changes for these addresses.
    QCOMPARE(d.model().panel(), (ModuleEntry{0, 0, 0}));
    QVERIFY(d.model().grns().empty());
}

void TestTav8Model::decodeLists() {
    std::vector<DevFrame> recs;
    // Element i stands for expander i + 1, and 255 means not connected.
    QList<int> expanders(15, 255);
    expanders[2] = 1; // DB-03
    expanders[9] = 7; // DB-10: anything but 255 connects
    run(recs, 641, expanders);
    // Eight bytes per module, with the panel first: zone z of module m is at index m * 8 + z - 1.
    // The fill value 0x84 is on and normally closed.
    QList<int> zones(128, 0x84);
    zones[0] = 0x80;      // panel zone 1: off, its normally closed bit kept
    zones[1] = 0x04;      // panel zone 2: on, normally open
    zones[3 * 8 + 1] = 0; // DB-03 zone 2: off
    zones[3 * 8 + 4] = 0x04;
    zones[5 * 8] = 0; // DB-05 has no entry: nothing
    run(recs, 512, zones);
    QList<int> grnOn(15, 255);
    grnOn[0] = 1; // slot 0: only a file makes it
    grnOn[2] = 1;
    grnOn[7] = 1;
    run(recs, 656, grnOn);
    QList<int> logic(15, 3);
    logic[0] = 2;
    logic[2] = 1;
    logic[7] = 0x55; // stored as it is; the write sends its two low bits
    run(recs, 1008, logic);
    // A condition byte holds the module in its upper five bits and the zone less one in the lower
    // three; 255 is a free slot. So 0x00 is 00_01, and 0x1F is module 3, zone 8.
    QList<int> cond2(16, 255);
    cond2[0] = 0x00;
    cond2[3] = 0x1F;
    run(recs, 768 + 32, cond2);
    QList<int> cond5(16, 0x01); // module 5 was not declared: its block changes nothing
    run(recs, 768 + 80, cond5);
    QList<int> cond0(16, 255);
    // 0x0A is module 1, zone 3. Expander 1 is not connected in this file, yet the reference is
    // kept: decoding does not apply the checks that addRef() makes.
    cond0[15] = 0x0A;
    run(recs, 768, cond0);

    Tav8Map::Decoder d;
    d.decodeAll(recs);
    const Tav8Model& m = d.model();
    QCOMPARE(int(m.modules().size()), 3);
    QCOMPARE(m.modules()[0], (ModuleEntry{0, 0xFE, 0xFD}));
    // Zone 2 is off and its byte also lacks 0x80, which clears bit 1 in both masks. Zone 5 is on
    // but normally open, which clears bit 4 of the detector mask: 0xFF - 0x02 - 0x10 = 0xED.
    QCOMPARE(m.modules()[1], (ModuleEntry{3, 0xFD, 0xED}));
    QCOMPARE(m.modules()[2], (ModuleEntry{10, 0xFF, 0xFF}));
    QCOMPARE(int(m.grns().size()), 3);
    QCOMPARE(int(m.grns()[0].Index), 0); // in the order of the declaring frames
    QCOMPARE(int(m.grns()[0].Logic), 2);
    QCOMPARE(m.grns()[0].Refs[15], ref(1, 3));
    QCOMPARE(int(m.grn(2)->Logic), 1);
    QCOMPARE(m.grn(2)->Refs[0], ref(0, 1));
    QVERIFY(m.grn(2)->Refs[1].isFree());
    QCOMPARE(m.grn(2)->Refs[3], ref(3, 8));
    QCOMPARE(int(m.grn(7)->Logic), 0x55);
    for (const ZoneRef& r : m.grn(7)->Refs)
        QVERIFY(r.isFree());
    QVERIFY(!m.hasGrn(5));
    // The controls: the first expander is drawn after the zone bytes, then each condition
    // block shows its module's logic.
    QCOMPARE(int(d.ops().size()), 3);
    // Operations follow file order, so module 2 is shown before module 0 although it comes later
    // in the list. The block of undeclared module 5 gives no operation.
    QCOMPARE(d.ops()[0].kind, LoadOp::SelectFirstExpander);
    QCOMPARE(d.ops()[1], (LoadOp{LoadOp::ShowLogic, 2, 0, {}}));
    QCOMPARE(d.ops()[2], (LoadOp{LoadOp::ShowLogic, 0, 0, {}}));

    // A module declared without logic frames gets AND.
    Tav8Map::Decoder d2;
    d2.decodeAll(frames({{656, 255}, {657, 1}}));
    QCOMPARE(int(d2.model().grn(1)->Logic), 1);
    // The same expander declared twice has one entry.
    Tav8Map::Decoder d3;
    std::vector<DevFrame> twice;
    run(twice, 641, QList<int>(15, 1));
    run(twice, 641, QList<int>(15, 1));
    d3.decodeAll(twice);
    QCOMPARE(int(d3.model().modules().size()), 16);
}

void TestTav8Model::decodeCutGroups_data() {
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("count"); // frames of the group present in the file
    // Each number is the first address of a group. A count of 1 leaves only the record that opens
    // it, and 5 stops inside it, since even the shortest groups have 15 records.
    for (int g : {641, 512, 656, 1008, 768 + 16})
        for (int c : {1, 5})
            QTest::addRow("%d cut to %d", g, c) << g << c;
}

void TestTav8Model::decodeCutGroups() {
    QFETCH(int, group);
    QFETCH(int, count);
    // Declare modules 1..14 and output module 1 first, so every group has something to do.
    std::vector<DevFrame> recs;
    run(recs, 641, QList<int>(15, 1));
    run(recs, 656, QList<int>(15, 1));
    const int head = int(recs.size());
    QList<int> data(count, 0x02);
    run(recs, group, data);
    Tav8Map::Decoder d;
    // The value returned by step() is the number of records used, so the next start is the old
    // position plus that number: 0, 15, then head at 30.
    QCOMPARE(d.step(recs, 0), 15);
    QCOMPARE(d.step(recs, 15), 15);
    QCOMPARE(d.step(recs, head), count); // takes what exists and stops at the end
    const Tav8Model& m = d.model();
    if (group == 512) {
        // Frames 0..count-1: the panel's zones, bit 2 clear: off.
        QCOMPARE(int(m.panel().ZoneOnMask), 0);
        // Expander 1's zone bytes begin at offset 8, beyond both cut lengths, so its masks keep
        // the zeros that the decoder gave the new entry.
        QCOMPARE(*m.module(1), (ModuleEntry{1, 0, 0}));
    } else if (group == 1008) {
        for (int r = 0; r < 15; ++r)
            QCOMPARE(int(m.grn(r)->Logic), r < count ? 2 : 1);
    } else if (group == 768 + 16) {
        // The filler 0x02 decodes to module 0, zone 3. Slots past the cut stay free.
        for (int i = 0; i < 16; ++i)
            QCOMPARE(m.grn(1)->Refs[size_t(i)], i < count ? ref(0, 3) : ZoneRef{});
    }
    QVERIFY(int(m.modules().size()) <= 16);
    QVERIFY(int(m.grns().size()) <= 15);
}

void TestTav8Model::conditionByteReachesModule31() {
    // A condition byte names module data >> 3, up to 31: it is kept as the file says, written
    // back unchanged, and indexes nothing.
    std::vector<DevFrame> recs;
    QList<int> grnOn(15, 255);
    grnOn[1] = 1;
    run(recs, 656, grnOn);
    QList<int> cond(16, 255);
    cond[0] = 0xFE;
    cond[1] = 0xA0;
    // 784 is 768 + 16, the start of module 1's block. 0xFE gives module 31 and zone 6 + 1 = 7;
    // 0xA0 gives module 20 and zone 1.
    run(recs, 784, cond);
    Tav8Map::Decoder d;
    d.decodeAll(recs);
    QCOMPARE(d.model().grn(1)->Refs[0], ref(31, 7));
    QCOMPARE(d.model().grn(1)->Refs[1], ref(20, 1));
    QCOMPARE(zoneRefText(d.model().grn(1)->Refs[0]), QStringLiteral("31_07"));
    WriteList w;
    Tav8Map::buildWriteList(Tav8General{}, d.model(), w);
    // Module 1 is the only entry, so its block starts at 206 and the first two slots can be
    // compared with the bytes read.
    QCOMPARE(int(w.at(206).Data), 0xFE);
    QCOMPARE(int(w.at(207).Data), 0xA0);
    // zoneOn() has to answer false for a module without an entry and for a zone above 8, since a
    // decoded reference may name a module that is not there.
    QVERIFY(!d.model().zoneOn(31, 7));
    QVERIFY(!d.model().zoneOn(0, 9));
}

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc output
// is included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestTav8Model)
#include "test_tav8_model.moc"
