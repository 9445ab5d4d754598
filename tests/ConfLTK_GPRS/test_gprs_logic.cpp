// The channel order, the codes of the address map and the GPRS page of the LTK-GPRS
// configurator, without the main window.
#include "channelorder.h"
#include "gprsmap.h"
#include "gprspage.h"
#include "inputguards.h"
#include "widgets.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

using Texts = std::array<QString, 3>;
using Ints = std::array<int, 3>;
// QTest::addColumn needs the element type registered as a metatype, and this macro must stand at
// global scope. The aliases are needed as well: the comma in std::array<QString, 3> would split
// the macro's argument in two.
Q_DECLARE_METATYPE(Texts)
Q_DECLARE_METATYPE(Ints)

namespace {
// These texts serve both as the names enabledNames must return and as the combo texts resolve must
// recognise. The comparison is exact, blanks and hyphen included, so a changed character here
// makes the good rows fail.
const QString TL = QStringLiteral("Телефонная линия");
const QString GSM = QStringLiteral("GSM - канал");
const QString GPRS = QStringLiteral("GPRS - канал");
} // namespace

// QtTest runs the slots in the order declared. A slot with a _data partner runs once per row of
// that table, and QFETCH finds the columns by name, so a column's name and type must agree in both
// functions.
class TestGprsLogic : public QObject {
    Q_OBJECT
private slots:
    void enabledTag_data();
    void enabledTag();
    void resolveOrder_data();
    void resolveOrder();
    void positionsFromOrderByte_data();
    void positionsFromOrderByte();
    void gsmProtocolCodes();
    void gsmProtocolItems_data();
    void gsmProtocolItems();
    void networksByte_data();
    void networksByte();
    void areaTable();

    void pageStartState();
    void networkRules_data();
    void networkRules();
    void editChain();
    void loadNetworks_data();
    void loadNetworks();
    void fieldLimits_data();
    void fieldLimits();
    void deviceTextGuard_data();
    void deviceTextGuard();
};

void TestGprsLogic::enabledTag_data() {
    QTest::addColumn<bool>("tl");
    QTest::addColumn<bool>("gsm");
    QTest::addColumn<bool>("gprs");
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("byte");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("all three") << true << true << true << 0x73 << 3 << 0x07
                               << QStringList{TL, GSM, GPRS};
    QTest::newRow("line only") << true << false << false << 0x11 << 1 << 0x01 << QStringList{TL};
    QTest::newRow("gsm and gprs") << false << true << true << 0x62 << 2 << 0x06
                                  << QStringList{GSM, GPRS};
    // A gap in the middle closes up in the names but not in the bits: 0x10 + 0x40 and a count of 2
    // make 0x52, the byte keeps bits 0 and 2 (0x05), and GPRS becomes the second name.
    QTest::newRow("line and gprs")
        << true << false << true << 0x52 << 2 << 0x05 << QStringList{TL, GPRS};
    QTest::newRow("gprs only") << false << false << true << 0x41 << 1 << 0x04 << QStringList{GPRS};
}

void TestGprsLogic::enabledTag() {
    QFETCH(bool, tl);
    QFETCH(bool, gsm);
    QFETCH(bool, gprs);
    QFETCH(int, tag);
    QFETCH(int, count);
    QFETCH(int, byte);
    QFETCH(QStringList, names);
    const int t = ChannelOrder::enabledTag(tl, gsm, gprs);
    QCOMPARE(t, tag);
    QCOMPARE(ChannelOrder::tagCount(t), count);
    // QCOMPARE wants the same type on both sides, and the table holds int, hence the cast of the
    // byte.
    QCOMPARE(int(ChannelOrder::enabledByte(t)), byte);
    QCOMPARE(ChannelOrder::enabledNames(t), names);
}

// What the three order combos resolve to, and the order byte the write stores.
void TestGprsLogic::resolveOrder_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<Texts>("texts");
    QTest::addColumn<int>("failed");
    QTest::addColumn<Ints>("tags");
    QTest::addColumn<int>("order");

    const int all = 0x73;
    // The order byte gives each channel two bits that hold its position: line in bits 0-1, GSM in
    // bits 2-3, GPRS in bits 4-5. Here GSM is first (1 << 2 = 0x04), the line second (0x02) and
    // GPRS third (3 << 4 = 0x30), together 0x36.
    QTest::newRow("gsm, line, gprs") << all << Texts{GSM, TL, GPRS} << 0 << Ints{2, 1, 3} << 0x36;
    QTest::newRow("line, gsm, gprs") << all << Texts{TL, GSM, GPRS} << 0 << Ints{1, 2, 3} << 0x39;
    QTest::newRow("gprs, gsm, line") << all << Texts{GPRS, GSM, TL} << 0 << Ints{3, 2, 1} << 0x1B;
    // GroupCh3 hidden with two channels on: its text does not count.
    QTest::newRow("gprs first, gsm second")
        << 0x62 << Texts{GPRS, GSM, QStringLiteral("junk")} << 0 << Ints{3, 2, 255} << 0x18;
    // Positions beyond the number of enabled channels come back as 255 and add nothing to the
    // order byte, so a single line on position 1 gives plain 0x01.
    QTest::newRow("line only") << 0x11 << Texts{TL, QString(), QString()} << 0 << Ints{1, 255, 255}
                               << 0x01;
    QTest::newRow("gprs only") << 0x41 << Texts{GPRS, QString(), QString()} << 0
                               << Ints{3, 255, 255} << 0x10;
    // The faults the write stops at: position of the first group that names nothing usable.
    QTest::newRow("first empty") << all << Texts{QString(), GSM, GPRS} << 1 << Ints{} << 0;
    // Positions count from 1, which leaves 0 free to mean success. The empty Ints and the order 0
    // in the fault rows are fillers that the test does not look at.
    QTest::newRow("third empty") << all << Texts{TL, GSM, QString()} << 3 << Ints{} << 0;
    // A text must equal a full channel name: the beginning of one is refused here, and in the next
    // row a name with one blank too many.
    QTest::newRow("partial text") << all << Texts{QStringLiteral("GSM"), TL, GPRS} << 1 << Ints{}
                                  << 0;
    QTest::newRow("trailing blank")
        << all << Texts{TL, GSM + QLatin1Char(' '), GPRS} << 2 << Ints{} << 0;
    // A repeated channel is reported at its second appearance, not its first: GSM on positions 1
    // and 2 fails at 2, and in the next row the line on 1 and 3 fails at 3.
    QTest::newRow("same name twice") << all << Texts{GSM, GSM, GPRS} << 2 << Ints{} << 0;
    QTest::newRow("duplicate last") << all << Texts{TL, GSM, TL} << 3 << Ints{} << 0;
    // The name is a known one, but tag 0x62 has only the GSM and GPRS bits set, so the line is
    // refused on position 1.
    QTest::newRow("channel that is off") << 0x62 << Texts{TL, GSM, QString()} << 1 << Ints{} << 0;
}

void TestGprsLogic::resolveOrder() {
    QFETCH(int, tag);
    QFETCH(Texts, texts);
    QFETCH(int, failed);
    QFETCH(Ints, tags);
    QFETCH(int, order);
    const ChannelOrder::Resolution r = ChannelOrder::resolve(tag, texts);
    QCOMPARE(r.failedPosition, failed);
    // After a fault only the position is checked; the tags of a failed resolution are not part of
    // what is tested, and no order byte is built from them.
    if (failed != 0)
        return;
    QCOMPARE(r.tags, tags);
    QCOMPARE(int(ChannelOrder::orderByte(r.tags)), order);
}

void TestGprsLogic::positionsFromOrderByte_data() {
    // The reverse of the order byte: entry n of the result is the channel number (1 line, 2 GSM, 3
    // GPRS) found on position n + 1. An empty position is 0 here, unlike the 255 that resolve
    // uses.
    QTest::addColumn<int>("order");
    QTest::addColumn<Ints>("channels");
    QTest::newRow("0x36") << 0x36 << Ints{2, 1, 3};
    QTest::newRow("0x39") << 0x39 << Ints{1, 2, 3};
    QTest::newRow("0x18 gprs, gsm") << 0x18 << Ints{3, 2, 0};
    QTest::newRow("0x01 line only") << 0x01 << Ints{1, 0, 0};
    QTest::newRow("none") << 0x00 << Ints{0, 0, 0};
    // Several channels on one position: the first channel in channel order takes it.
    QTest::newRow("all on first") << 0x15 << Ints{1, 0, 0};
    // 0x3F puts the three channels on position 3. The line wins as the lowest channel number, and
    // positions 1 and 2 stay empty.
    QTest::newRow("all on third") << 0x3F << Ints{0, 0, 1};
    // 0xD2 is 11 01 00 10 in bit pairs. The top pair is dropped, GPRS (01) is on position 1, GSM
    // (00) has none and the line (10) is on position 2, which gives 3, 1, 0.
    QTest::newRow("high bits ignored") << 0xD2 << Ints{3, 1, 0};
}

void TestGprsLogic::positionsFromOrderByte() {
    QFETCH(int, order);
    QFETCH(Ints, channels);
    QCOMPARE(ChannelOrder::channelsByPosition(static_cast<quint8>(order)), channels);
}

void TestGprsLogic::gsmProtocolCodes() {
    // The index is the item of the group and the value is the stored code. Code 2 is skipped, so
    // from item 2 on the code is one higher than the item.
    const int expected[] = {0, 1, 3, 4, 5};
    for (int item = 0; item < 5; ++item)
        QCOMPARE(int(GprsMap::gsmProtocolCode(item)), expected[item]);
}

void TestGprsLogic::gsmProtocolItems_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("item"); // -1: no item, the group keeps its selection
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("1") << 1 << 1;
    // Code 2 has no item of its own and still has to load: it falls back to item 1, so codes 1 and
    // 2 show the same selection.
    QTest::newRow("2 (never written)") << 2 << 1;
    QTest::newRow("3 contact id") << 3 << 2;
    QTest::newRow("4") << 4 << 3;
    QTest::newRow("5") << 5 << 4;
    QTest::newRow("6") << 6 << -1;
    QTest::newRow("15") << 15 << -1;
}

void TestGprsLogic::gsmProtocolItems() {
    QFETCH(int, code);
    QFETCH(int, item);
    // An unknown code comes back as an empty optional; value_or turns it into the -1 of the table
    // so that one comparison covers both cases.
    QCOMPARE(GprsMap::gsmProtocolItem(code).value_or(-1), item);
}

void TestGprsLogic::networksByte_data() {
    QTest::addColumn<bool>("vpn");
    QTest::addColumn<bool>("pbl");
    QTest::addColumn<bool>("pblFirst");
    QTest::addColumn<int>("byte");
    // Bit 0 stands for VPN, bit 1 for PBL and bit 7 for PBL being first. PBL alone therefore gives
    // 0x02 + 0x80 = 0x82, and both with VPN first give 0x03.
    QTest::newRow("vpn only") << true << false << false << 0x01;
    QTest::newRow("pbl only") << false << true << true << 0x82;
    QTest::newRow("both, vpn first") << true << true << false << 0x03;
    QTest::newRow("both, pbl first") << true << true << true << 0x83;
}

void TestGprsLogic::networksByte() {
    QFETCH(bool, vpn);
    QFETCH(bool, pbl);
    QFETCH(bool, pblFirst);
    QFETCH(int, byte);
    QCOMPARE(int(GprsMap::networksByte(vpn, pbl, pblFirst)), byte);
}

// No area may reach the base of the next one: an edit of maxChars characters and its
// terminator end below the next base in the map.
void TestGprsLogic::areaTable() {
    // The list must stay sorted for upper_bound, and its last entry must lie above every area's
    // base, or the search would return end() and the dereference would be invalid. Here 768 closes
    // the area at 704.
    const QList<int> bases{368, 400, 432, 448, 480, 496, 640, 672, 704, 768};
    for (const auto& a : GprsMap::Areas) {
        const int next = *std::upper_bound(bases.begin(), bases.end(), int(a.base));
        // The terminator sits at base + maxChars in the longest case, so that address itself must
        // be below the next base. An area at 432 followed by 448 can take 15 characters: 432 + 15
        // = 447 still fits, 16 would not.
        QVERIFY2(a.base + a.maxChars < next, a.edit);
        // A read must cover at least as many characters as the edit can have written, or a
        // full-length text would come back cut.
        QVERIFY2(a.readChars >= a.maxChars, a.edit);
    }
    // areaAt finds an area by its exact base and returns its index in the table; an address inside
    // the area, such as 705, gives -1.
    QCOMPARE(GprsMap::areaAt(704), 8);
    QCOMPARE(GprsMap::areaAt(705), -1);
}

// ---- the page ----

namespace {
struct PageState {
    bool vpn, pbl;
    int firstWan;
    bool firstWanEnabled;
};

// Each VPN chain is filled from its gate downwards: name, first address, second address. The
// addresses start out disabled, and editChain relies on all four being enabled after this.
void fillTexts(GprsPage& p) {
    p.editApn1()->setText(QStringLiteral("vpn1"));
    p.editIp1()->setText(QStringLiteral("10.0.0.1"));
    p.editIp2()->setText(QStringLiteral("10.0.0.2"));
    p.editApn2()->setText(QStringLiteral("vpn2"));
    p.editIp3()->setText(QStringLiteral("10.0.1.1"));
    p.editIp4()->setText(QStringLiteral("10.0.1.2"));
    p.editIp()->setText(QStringLiteral("195.1.2.3"));
    p.editApnPbl1()->setText(QStringLiteral("internet"));
    p.editApnPbl2()->setText(QStringLiteral("inet"));
}

// Puts the page into a state of the WAN boxes the way the factory settings would.
void setNetworks(GprsPage& p, bool vpn, bool pbl) {
    // Both boxes go on first because the page refuses to clear the last one that is checked, and
    // because clearing a box empties its texts. Filling while both are on means that afterwards
    // only the network switched off has lost its texts.
    p.checkBoxVpn()->setChecked(true);
    p.checkBoxPbl()->setChecked(true);
    // Starting with PBL first makes a return to index 0 visible: it can only come from the page's
    // rules or from loadNetworks.
    p.firstWan()->setItemIndex(1);
    fillTexts(p);
    // The page's rules also run on setChecked, not just on a click. Asking for both boxes off
    // would leave PBL on, since VPN goes first and the second clearing is refused.
    p.checkBoxVpn()->setChecked(vpn);
    p.checkBoxPbl()->setChecked(pbl);
}
} // namespace

void TestGprsLogic::pageStartState() {
    GprsPage p;
    QVERIFY(p.checkBoxVpn()->isChecked());
    QVERIFY(!p.checkBoxPbl()->isChecked());
    QCOMPARE(p.firstWan()->itemIndex(), 0);
    QVERIFY(!p.firstWan()->isEnabled());
    QVERIFY(!p.protVpn()->isEnabled());
    // The addresses are disabled although VPN is on, because the names that gate them are still
    // empty.
    for (QLineEdit* e : {p.editIp1(), p.editIp2(), p.editIp3(), p.editIp4()})
        QVERIFY(!e->isEnabled());
    QCOMPARE(p.countCallGprs()->value(), 3.0);
    QCOMPARE(p.networksByte(), quint8(0x01));
}

// The rules of the two WAN boxes: state before, the box the user clicks, state after.
void TestGprsLogic::networkRules_data() {
    QTest::addColumn<bool>("vpnBefore");
    QTest::addColumn<bool>("pblBefore");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("vpn");
    QTest::addColumn<bool>("pbl");
    QTest::addColumn<int>("firstWan");
    QTest::addColumn<bool>("firstWanEnabled");
    QTest::addColumn<bool>("vpnTextsKept"); // EditApn1/2 and the four VPN addresses
    QTest::addColumn<bool>("pblTextsKept"); // EditIP and the two PBL names
    QTest::addColumn<bool>("vpnEditsEnabled");
    QTest::addColumn<bool>("pblEditsEnabled");

    // With one network left there is nothing to choose: the selector moves to the remaining one (1
    // for PBL, 0 for VPN) and is disabled, and the cleared network loses both its texts and its
    // enabled edits.
    QTest::newRow("both -> clear vpn") << true << true << "CheckBoxVPN" << false << true << 1
                                       << false << false << true << false << true;
    QTest::newRow("both -> clear pbl") << true << true << "CheckBoxPBL" << true << false << 0
                                       << false << true << false << true << false;
    // A refused click must leave no trace: the box is checked again, and the texts of that network
    // survive, so they may not be emptied before the refusal is decided.
    QTest::newRow("vpn only -> clear vpn (refused)")
        << true << false << "CheckBoxVPN" << true << false << 0 << false << true << false << true
        << false;
    QTest::newRow("pbl only -> clear pbl (refused)")
        << false << true << "CheckBoxPBL" << false << true << 1 << false << false << true << false
        << true;
    // Switching a network on enables its edits but does not bring back texts emptied earlier. The
    // selector becomes enabled and stays on the network that was in use before.
    QTest::newRow("vpn only -> check pbl") << true << false << "CheckBoxPBL" << true << true << 0
                                           << true << true << false << true << true;
    QTest::newRow("pbl only -> check vpn") << false << true << "CheckBoxVPN" << true << true << 1
                                           << true << false << true << true << true;
}

void TestGprsLogic::networkRules() {
    QFETCH(bool, vpnBefore);
    QFETCH(bool, pblBefore);
    QFETCH(QString, box);
    QFETCH(bool, vpn);
    QFETCH(bool, pbl);
    QFETCH(int, firstWan);
    QFETCH(bool, firstWanEnabled);
    QFETCH(bool, vpnTextsKept);
    QFETCH(bool, pblTextsKept);
    QFETCH(bool, vpnEditsEnabled);
    QFETCH(bool, pblEditsEnabled);

    GprsPage p;
    setNetworks(p, vpnBefore, pblBefore);
    // The box is looked up by object name, so the strings in the table must match the names the
    // page gives its boxes; the check below stops the row before a null pointer is used.
    auto* target = p.findChild<QCheckBox*>(box);
    QVERIFY(target);
    target->click();

    QCOMPARE(p.vpnOn(), vpn);
    QCOMPARE(p.pblOn(), pbl);
    QCOMPARE(p.firstWan()->itemIndex(), firstWan);
    QCOMPARE(p.firstWan()->isEnabled(), firstWanEnabled);
    for (QLineEdit* e :
         {p.editApn1(), p.editApn2(), p.editIp1(), p.editIp2(), p.editIp3(), p.editIp4()})
        QCOMPARE(!e->text().isEmpty(), vpnTextsKept);
    for (QLineEdit* e : {p.editIp(), p.editApnPbl1(), p.editApnPbl2()})
        QCOMPARE(!e->text().isEmpty(), pblTextsKept);
    // Only the names are checked for being enabled. The addresses also depend on the text before
    // them, so after VPN is switched on again they can be disabled while the names are enabled.
    QCOMPARE(p.editApn1()->isEnabled(), vpnEditsEnabled);
    QCOMPARE(p.editApn2()->isEnabled(), vpnEditsEnabled);
    for (QLineEdit* e : {p.editIp(), p.editApnPbl1(), p.editApnPbl2()})
        QCOMPARE(e->isEnabled(), pblEditsEnabled);
    // Nothing is demanded when VPN is on, since the start state shows that this group can be
    // disabled then too.
    if (!vpn)
        QVERIFY(!p.protVpn()->isEnabled());
}

void TestGprsLogic::editChain() {
    GprsPage p;
    setNetworks(p, true, true);
    QVERIFY(p.editIp1()->isEnabled() && p.editIp2()->isEnabled());
    QVERIFY(p.editIp3()->isEnabled() && p.editIp4()->isEnabled());

    // Emptying the name of SIM 2's VPN empties and disables both of its addresses; typing it
    // again enables the first address only.
    p.editApn2()->clear();
    QVERIFY(p.editIp3()->text().isEmpty() && p.editIp4()->text().isEmpty());
    QVERIFY(!p.editIp3()->isEnabled() && !p.editIp4()->isEnabled());
    p.editApn2()->setFocus();
    QTest::keyClicks(p.editApn2(), QStringLiteral("a"));
    QCOMPARE(p.editApn2()->text(), QStringLiteral("a"));
    QVERIFY(p.editIp3()->isEnabled());
    QVERIFY(!p.editIp4()->isEnabled());
    // One character is enough to open the next edit, so the chain opens step by step: name, first
    // address, second address.
    QTest::keyClicks(p.editIp3(), QStringLiteral("1"));
    QVERIFY(p.editIp4()->isEnabled());

    // The first address of SIM 1 gates the second.
    p.editIp1()->clear();
    QVERIFY(p.editIp2()->text().isEmpty());
    QVERIFY(!p.editIp2()->isEnabled());
    // The effect runs down the chain only: the emptied edit stays enabled, so it can be filled
    // again, and the name above it keeps its text.
    QVERIFY(p.editIp1()->isEnabled());
    QCOMPARE(p.editApn1()->text(), QStringLiteral("vpn1"));

    // Emptying the public server address empties both public names; they stay enabled.
    p.editIp()->clear();
    QVERIFY(p.editApnPbl1()->text().isEmpty() && p.editApnPbl2()->text().isEmpty());
    QVERIFY(p.editApnPbl1()->isEnabled() && p.editApnPbl2()->isEnabled());
}

// Address 24 starts from both boxes on, so the result does not depend on the form before;
// with both networks used, bit 7 gives the first one.
void TestGprsLogic::loadNetworks_data() {
    QTest::addColumn<bool>("vpnBefore");
    QTest::addColumn<bool>("pblBefore");
    QTest::addColumn<int>("data");
    QTest::addColumn<bool>("vpn");
    QTest::addColumn<bool>("pbl");
    QTest::addColumn<int>("firstWan");
    QTest::addColumn<bool>("vpnTextsKept");
    QTest::addColumn<bool>("pblTextsKept");
    // The PBL texts go because loading clears that box; the VPN texts were already emptied by
    // setNetworks, and loading does not restore them.
    QTest::newRow("vpn only from pbl only")
        << false << true << 0x01 << true << false << 0 << false << false;
    // This row shows why both boxes must be on first: with VPN alone checked, clearing it for 0x82
    // before PBL is on would be refused.
    QTest::newRow("pbl only from vpn only")
        << true << false << 0x82 << false << true << 1 << false << false;
    // With both networks in use the first one comes from bit 7.
    QTest::newRow("both, vpn first, from vpn only")
        << true << false << 0x03 << true << true << 0 << true << false;
    QTest::newRow("both, pbl first, from vpn only")
        << true << false << 0x83 << true << true << 1 << true << false;
    // The selector stands at 1 after setNetworks, so the 0 expected here has to come from the
    // clear bit 7. Neither box is cleared in the end, so both sets of texts survive.
    QTest::newRow("both, vpn first, from both")
        << true << true << 0x03 << true << true << 0 << true << true;
    QTest::newRow("both, pbl first, from both")
        << true << true << 0x83 << true << true << 1 << true << true;
    // No network at all: the rules keep PBL on (VPN was cleared first).
    QTest::newRow("none") << true << true << 0x00 << false << true << 1 << false << true;
}

void TestGprsLogic::loadNetworks() {
    QFETCH(bool, vpnBefore);
    QFETCH(bool, pblBefore);
    QFETCH(int, data);
    QFETCH(bool, vpn);
    QFETCH(bool, pbl);
    QFETCH(int, firstWan);
    QFETCH(bool, vpnTextsKept);
    QFETCH(bool, pblTextsKept);
    GprsPage p;
    setNetworks(p, vpnBefore, pblBefore);
    p.loadNetworks(static_cast<quint8>(data));
    QCOMPARE(p.vpnOn(), vpn);
    QCOMPARE(p.pblOn(), pbl);
    QCOMPARE(p.firstWan()->itemIndex(), firstWan);
    QCOMPARE(!p.editApn1()->text().isEmpty(), vpnTextsKept);
    QCOMPARE(!p.editIp()->text().isEmpty(), pblTextsKept);
}

void TestGprsLogic::fieldLimits_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("limit");
    QTest::newRow("EditApn1") << "EditApn1" << 31;
    QTest::newRow("EditApn2") << "EditApn2" << 31;
    QTest::newRow("EditAPN_PBL1") << "EditAPN_PBL1" << 31;
    QTest::newRow("EditAPN_PBL2") << "EditAPN_PBL2" << 31;
    QTest::newRow("EditIP1") << "EditIP1" << 31;
    // The limit follows the room in the address map, not the kind of field: 32 bytes leave 31
    // characters and 16 leave 15, which is why EditIP1 takes more than the other VPN addresses.
    QTest::newRow("EditIP2") << "EditIP2" << 15;
    QTest::newRow("EditIP3") << "EditIP3" << 15;
    QTest::newRow("EditIP4") << "EditIP4" << 15;
    QTest::newRow("EditIP") << "EditIP" << 31;
}

// Typing past the area stops at its length less the terminator.
void TestGprsLogic::fieldLimits() {
    QFETCH(QString, edit);
    QFETCH(int, limit);
    GprsPage p;
    // Both networks on and filled leaves every edit of the table enabled; on a fresh page the VPN
    // addresses would not take the keys.
    setNetworks(p, true, true);
    auto* e = p.findChild<QLineEdit*>(edit);
    QVERIFY(e);
    e->clear();
    // Emptying an edit may disable those behind it but not the edit itself, which the typing below
    // depends on.
    QVERIFY(e->isEnabled());
    // 40 is more than the longest limit, 31, and a digit is accepted by name and address edits
    // alike, so only the length can stop the input.
    QTest::keyClicks(e, QString(40, QLatin1Char('7')));
    QCOMPARE(e->text().size(), limit);
}

void TestGprsLogic::deviceTextGuard_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::newRow("latin") << "internet.mts.ru" << true;
    QTest::newRow("cyrillic") << QStringLiteral("интернет") << true;
    // A character passes if Windows-1251 has a code for it, which the numero sign does and the
    // Chinese character of the next row does not.
    QTest::newRow("cp1251 sign") << QStringLiteral("a\u2116") << true; // the numero sign
    QTest::newRow("no code") << QStringLiteral("a\u4e2d") << false;
    QTest::newRow("terminator inside") << QStringLiteral("ab\u000fcd") << false;
    QTest::newRow("tab") << QStringLiteral("a\tb") << false;
}

void TestGprsLogic::deviceTextGuard() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QCOMPARE(DeviceTextValidator::acceptable(text), ok);
    // Pasted text goes through the same guard: a refused paste leaves the edit as it was.
    GprsPage p;
    QLineEdit* e = p.editApnPbl1();
    e->setText(QStringLiteral("x"));
    e->end(false);
    // insert replaces any selection and validates the whole result, here x plus the text, which
    // makes it stand in for a paste. Rows must stay within 30 characters, or the limit of 31 would
    // spoil the comparison.
    e->insert(text);
    QCOMPARE(e->text(), ok ? QStringLiteral("x") + text : QStringLiteral("x"));
}

// The page is a widget and needs a QApplication, which this macro creates. The moc include has to
// follow because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestGprsLogic)
#include "test_gprs_logic.moc"
