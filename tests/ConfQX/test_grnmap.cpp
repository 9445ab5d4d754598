// The GRN module's address map without the form: the write list, the encodings of every field,
// the checks and the decoding of loaded records.
#include "cfgfile.h"
#include "grnexpected.h"
#include "grnmap.h"
#include "grnprofile.h"
#include <QtTest>
#include <functional>

// The test tables carry values as QVariant, so the type must be registered, at global scope and
// before its first use as a column; decode_data() stores an expected GrnSettings in each row and
// decode() fetches it.
Q_DECLARE_METATYPE(GrnSettings)

namespace {

// Records written as "address:data" pairs in hexadecimal, separated by blanks: "0:00 1:FF".
std::vector<DevFrame> records(const QString& text) {
    // Each part must contain a colon, since both halves are indexed without a check. A half that
    // is not hexadecimal silently becomes 0. The address keeps 16 bits, so "109:13" stays distinct
    // from "9:13".
    std::vector<DevFrame> out;
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& p : parts) {
        const QStringList ad = p.split(QLatin1Char(':'));
        out.push_back(DevFrame::make(CmdWrite, static_cast<quint16>(ad[0].toUInt(nullptr, 16)),
                                     static_cast<quint8>(ad[1].toUInt(nullptr, 16))));
    }
    return out;
}

// Data byte of the record for `addr` in a built list (-1 when it is missing).
int dataAt(const WriteList& list, quint16 addr) {
    // The first match wins. The marker -1 lies outside the byte range 0 to 255, so a missing
    // record cannot pass for an expected byte.
    for (const DevFrame& f : list.records())
        if (f.address() == addr)
            return f.Data;
    return -1;
}

// Common starting point of the tests that build a write list. Each of them changes just the fields
// under test, so the other records keep their factory bytes.
GrnSettings module11() {
    GrnSettings s = grn::factorySettings();
    s.account = QStringLiteral("11");
    return s;
}

} // namespace

// Qt Test runs the private slots and calls a test once per row of the function with the same name
// plus "_data", so both names must change together. The encoding tests go from settings through
// buildWriteList() to records; the decoding tests go from records through decodeRecord() back to
// settings. The class has no fields and each test makes its own settings, so the tests do not
// depend on their order.
class TestGrnMap : public QObject {
    Q_OBJECT
private slots:
    void factoryWriteListByteForByte();
    void moduleNumberList();
    void moduleByte_data();
    void moduleByte();
    void seconds_data();
    void seconds();
    void supplyLimits_data();
    void supplyLimits();
    void codes_data();
    void codes();
    void blocking_data();
    void blocking();
    void checks_data();
    void checks();
    void decode_data();
    void decode();
    void decodeWalksAnyRecordList();
};

void TestGrnMap::factoryWriteListByteForByte() {
    GrnSettings s = module11();
    WriteList list;
    // The settings are passed as a changeable object because building may rewrite cells above
    // their limit, as seconds() shows. Factory values are within the limits, hence the comparison
    // with a fresh copy at the end.
    grn::buildWriteList(s, list);
    const QByteArray file = grnFactoryFile11();
    // 234 bytes are 6 leading bytes plus 228 for the 38 records, that is 6 per record.
    QCOMPARE(file.size(), 234);
    QCOMPARE(list.count(), 38);
    // The list is compared without the 6 leading bytes first, so a failure here points to the
    // records, while a failure in the next comparison alone points to what encodeConfigFile() puts
    // before them.
    QCOMPARE(list.toByteArray().toHex(' '), file.mid(6).toHex(' '));
    QCOMPARE(encodeConfigFile(grnProfile().signature, list).toHex(' '), file.toHex(' '));
    // Building changed nothing on the form.
    QCOMPARE(s, module11());
}

void TestGrnMap::moduleNumberList() {
    // The order counts as well as the content. 10 and 1F are not in the list, which is why
    // decode_data() expects those two bytes to select no module.
    QCOMPARE(grn::moduleNumbers(),
             QStringList({QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"),
                          QStringLiteral("14"), QStringLiteral("15"), QStringLiteral("16"),
                          QStringLiteral("17"), QStringLiteral("18"), QStringLiteral("19"),
                          QStringLiteral("1A"), QStringLiteral("1B"), QStringLiteral("1C"),
                          QStringLiteral("1D"), QStringLiteral("1E")}));
}

void TestGrnMap::moduleByte_data() {
    QTest::addColumn<QString>("account");
    QTest::addColumn<int>("data");
    // The text is read as hexadecimal, not decimal: "19" gives 0x19, which is 25.
    QTest::newRow("11") << QStringLiteral("11") << 0x11;
    QTest::newRow("19") << QStringLiteral("19") << 0x19;
    QTest::newRow("1A") << QStringLiteral("1A") << 0x1A;
    QTest::newRow("1E") << QStringLiteral("1E") << 0x1E;
}

void TestGrnMap::moduleByte() {
    QFETCH(QString, account);
    QFETCH(int, data);
    GrnSettings s = module11();
    s.account = account;
    WriteList list;
    grn::buildWriteList(s, list);
    // The position is checked too: the module number must be the first record, followed by address
    // 10 with 0 whatever the module.
    QCOMPARE(list.at(0).address(), quint16(9));
    QCOMPARE(int(list.at(0).Data), data);
    QCOMPARE(list.at(1).address(), quint16(10));
    QCOMPARE(int(list.at(1).Data), 0);
}

// Delay (address 2) and on-time (address 6) of relay 3.
void TestGrnMap::seconds_data() {
    // The two "After" columns hold the cell texts expected once the list is built, because the
    // builder writes the limit back into a cell that exceeds it.
    QTest::addColumn<QString>("use");
    QTest::addColumn<QString>("delay");
    QTest::addColumn<QString>("onTime");
    QTest::addColumn<int>("delayByte");
    QTest::addColumn<int>("onTimeByte");
    QTest::addColumn<QString>("delayAfter");
    QTest::addColumn<QString>("onTimeAfter");
    const QString P = QStringLiteral("+"), M = QStringLiteral("-"), E;
    auto s = [](const char* t) { return QString::fromUtf8(t); };
    QTest::newRow("zero") << P << s("0") << s("0") << 0 << 0 << s("0") << s("0");
    // One unit is 5 seconds and the remainder is dropped: 7 / 5 gives 1, 4 / 5 gives 0 and 9 / 5
    // gives 1. The cell keeps the typed text.
    QTest::newRow("7 s is 1") << P << s("7") << s("7") << 1 << 1 << s("7") << s("7");
    QTest::newRow("4 s is 0") << P << s("4") << s("9") << 0 << 1 << s("4") << s("9");
    QTest::newRow("empty is 0") << P << E << E << 0 << 0 << E << E;
    // Trimming affects the number that is read, not the cell: "  25" gives 5 and keeps its blanks.
    QTest::newRow("blanks trimmed")
        << P << s("  25") << s("30  ") << 5 << 6 << s("  25") << s("30  ");
    QTest::newRow("not a number") << P << s("1 3") << s("x") << 0 << 0 << s("1 3") << s("x");
    // The limits differ because 255 as a delay means "not in use". The largest delay is therefore
    // 254 * 5 = 1270, while an on-time may use 255 * 5 = 1275.
    QTest::newRow("at the limits")
        << P << s("1270") << s("1275") << 254 << 255 << s("1270") << s("1275");
    QTest::newRow("1271/1276 rewritten")
        << P << s("1271") << s("1276") << 254 << 255 << s("1270") << s("1275");
    // 1274 is above the delay limit, so that cell becomes "1270". As an on-time it is allowed:
    // 1274 / 5 gives 254 and the text stays, although decoding 254 would show 1270.
    QTest::newRow("1274 below on-time limit")
        << P << s("1274") << s("1274") << 254 << 254 << s("1270") << s("1274");
    QTest::newRow("1300 rewritten")
        << P << s("1300") << s("1300") << 254 << 255 << s("1270") << s("1275");
    QTest::newRow("9999 rewritten")
        << P << s("9999") << s("9999") << 254 << 255 << s("1270") << s("1275");
    QTest::newRow("negative counts as 0")
        << P << s("-5") << s("-10") << 0 << 0 << s("-5") << s("-10");
    // A relay not in use: 255 for the delay, which is not read (nor rewritten); the on-time is
    // written whatever column 1 holds.
    QTest::newRow("not in use") << M << E << E << 255 << 0 << E << E;
    QTest::newRow("not in use, cells kept")
        << M << s("1300") << s("50") << 255 << 10 << s("1300") << s("50");
    QTest::newRow("not in use, on-time limit")
        << M << E << s("2000") << 255 << 255 << E << s("1275");
    // Column 1 is compared without trimming, so " -" leaves the relay in use and its delay is
    // encoded as 10 / 5 = 2.
    QTest::newRow("only exact - is not in use")
        << s(" -") << s("10") << s("10") << 2 << 2 << s("10") << s("10");
    QTest::newRow("empty use column") << E << s("5") << s("5") << 1 << 1 << s("5") << s("5");
}

void TestGrnMap::seconds() {
    QFETCH(QString, use);
    QFETCH(QString, delay);
    QFETCH(QString, onTime);
    QFETCH(int, delayByte);
    QFETCH(int, onTimeByte);
    QFETCH(QString, delayAfter);
    QFETCH(QString, onTimeAfter);
    GrnSettings s = module11();
    // Index 2 is relay 3. Delays sit at the address equal to the index, on-times at 4 plus the
    // index.
    s.relays[2].use = use;
    s.relays[2].delay = delay;
    s.relays[2].onTime = onTime;
    WriteList list;
    grn::buildWriteList(s, list);
    // A relay that is not in use still gets its records, so the count does not depend on the row.
    QCOMPARE(list.count(), 38);
    QCOMPARE(dataAt(list, 2), delayByte);
    QCOMPARE(dataAt(list, 6), onTimeByte);
    QCOMPARE(s.relays[2].delay, delayAfter);
    QCOMPARE(s.relays[2].onTime, onTimeAfter);
    // The other relays are untouched.
    for (int r : {0, 1, 3}) {
        QCOMPARE(dataAt(list, static_cast<quint16>(r)), 0);
        QCOMPARE(dataAt(list, static_cast<quint16>(4 + r)), 0);
    }
}

void TestGrnMap::supplyLimits_data() {
    QTest::addColumn<double>("umax");
    QTest::addColumn<double>("umin");
    QTest::addColumn<QByteArray>("bytes13to14and11to12");
    // Limits are sent in hundredths of a volt, low byte first, the upper limit before the lower:
    // 2000 is 0x07D0, sent as D0 07, and 1000 is 0x03E8, sent as E8 03.
    QTest::newRow("factory 20.0/10.0") << 20.0 << 10.0 << QByteArray::fromHex("D007E803");
    // As a double, 8.2 lies slightly below 8.2, so cutting off the fraction could give 819
    // (0x0333). Rounding gives the expected 820.
    QTest::newRow("8.2 is 0x0334") << 8.2 << 8.2 << QByteArray::fromHex("34033403");
    QTest::newRow("13.8 is 0x0564") << 13.8 << 0.0 << QByteArray::fromHex("64050000");
    // The lower limit is above the upper one here and is still encoded as given; comparing the two
    // is the job of grn::check().
    QTest::newRow("35.0 and 38.0") << 35.0 << 38.0 << QByteArray::fromHex("AC0DD80E");
    QTest::newRow("0.1") << 0.1 << 0.1 << QByteArray::fromHex("0A000A00");
    // Halves go to the even neighbour: 12.5 -> 12, 37.5 -> 38, 62.5 -> 62.
    QTest::newRow("half to even") << 0.125 << 0.375 << QByteArray::fromHex("0C002600");
    // Eighths are exact in binary, so these inputs are true halves of a hundredth and not near
    // misses. 87.5 goes up to 88 (0x58), the even neighbour.
    QTest::newRow("half to even 2") << 0.625 << 0.875 << QByteArray::fromHex("3E005800");
}

void TestGrnMap::supplyLimits() {
    QFETCH(double, umax);
    QFETCH(double, umin);
    QFETCH(QByteArray, bytes13to14and11to12);
    GrnSettings s = module11();
    s.umaxCentis = grn::voltsToCentis(umax);
    s.uminCentis = grn::voltsToCentis(umin);
    WriteList list;
    grn::buildWriteList(s, list);
    // Records 11 to 14 of the send order: address 13, 14, then 11, 12.
    QByteArray got;
    for (int i = 10; i < 14; ++i)
        got.append(static_cast<char>(list.at(i).Data));
    // The data alone cannot prove the order: where both limits are equal, as with 8.2 and 8.2,
    // swapped pairs would give the same bytes.
    QCOMPARE(list.at(10).address(), quint16(13));
    QCOMPARE(list.at(11).address(), quint16(14));
    QCOMPARE(list.at(12).address(), quint16(11));
    QCOMPARE(list.at(13).address(), quint16(12));
    QCOMPARE(got.toHex(' '), bytes13to14and11to12.toHex(' '));
}

// The three codes of relay 2: fault (column 7) at 36, restored (column 6) at 37, switch-on
// (column 5) at 43.
void TestGrnMap::codes_data() {
    // One text goes into all three code cells. A valid text must give the same byte three times,
    // while a rejected one must give three different factory codes, which shows that each cell
    // falls back to its own.
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("faultByte");
    QTest::addColumn<int>("restoredByte");
    QTest::addColumn<int>("switchOnByte");
    auto s = [](const char* t) { return QString::fromUtf8(t); };
    QTest::newRow("upper hex") << s("AB") << 0xAB << 0xAB << 0xAB;
    QTest::newRow("lower hex") << s("c0") << 0xC0 << 0xC0 << 0xC0;
    QTest::newRow("digits") << s("99") << 0x99 << 0x99 << 0x99;
    QTest::newRow("one digit") << s("5") << 0x05 << 0x05 << 0x05;
    QTest::newRow("blanks trimmed") << s(" 7 ") << 0x07 << 0x07 << 0x07;
    QTest::newRow("00") << s("00") << 0x00 << 0x00 << 0x00;
    // 0x123 is a valid number, so it is cut to its low byte 0x23 and does not bring back the
    // factory code.
    QTest::newRow("wider than a byte") << s("123") << 0x23 << 0x23 << 0x23;
    // Not a hexadecimal number: the relay's factory codes.
    QTest::newRow("empty") << QString() << 0x32 << 0x22 << 0x12;
    QTest::newRow("blanks only") << s("  ") << 0x32 << 0x22 << 0x12;
    QTest::newRow("letter beyond F") << s("G1") << 0x32 << 0x22 << 0x12;
    QTest::newRow("ZZ") << s("ZZ") << 0x32 << 0x22 << 0x12;
    QTest::newRow("inner blank") << s("1 2") << 0x32 << 0x22 << 0x12;
    QTest::newRow("dollar") << s("$1") << 0x32 << 0x22 << 0x12;
    QTest::newRow("sign") << s("-1") << 0x32 << 0x22 << 0x12;
    // These letters look like the Latin A and B, which would give 0xAB. The row depends on the
    // helper reading the source text as UTF-8.
    QTest::newRow("cyrillic") << s("АВ") << 0x32 << 0x22 << 0x12;
    // Nine digits need 33 bits, so the conversion itself fails and the factory codes apply; the
    // value is not cut to 0x89 the way "123" is cut to 0x23.
    QTest::newRow("beyond 32 bits") << s("123456789") << 0x32 << 0x22 << 0x12;
}

void TestGrnMap::codes() {
    QFETCH(QString, cell);
    QFETCH(int, faultByte);
    QFETCH(int, restoredByte);
    QFETCH(int, switchOnByte);
    GrnSettings s = module11();
    s.relays[1].fault = cell;
    s.relays[1].restored = cell;
    s.relays[1].switchOn = cell;
    WriteList list;
    grn::buildWriteList(s, list);
    // Fault and restored codes alternate from address 34, two per relay, and the switch-on codes
    // follow one per relay from 42. With relay index 1 this gives 34 + 2 = 36, 35 + 2 = 37 and 42
    // + 1 = 43.
    QCOMPARE(dataAt(list, 36), faultByte);
    QCOMPARE(dataAt(list, 37), restoredByte);
    QCOMPARE(dataAt(list, 43), switchOnByte);
    // Relay 1 keeps its own codes.
    QCOMPARE(dataAt(list, 34), 0x31);
    QCOMPARE(dataAt(list, 35), 0x21);
    QCOMPARE(dataAt(list, 42), 0x11);
}

void TestGrnMap::blocking_data() {
    QTest::addColumn<QStringList>("column4");
    QTest::addColumn<int>("bits");
    auto l = [](const char* a, const char* b, const char* c, const char* d) {
        return QStringList{QString::fromUtf8(a), QString::fromUtf8(b), QString::fromUtf8(c),
                           QString::fromUtf8(d)};
    };
    // Relay 1 is bit 0 and relay 4 is bit 3, so relays 2 and 4 give 2 + 8 = 0x0A.
    QTest::newRow("none") << l("-", "-", "-", "-") << 0x00;
    QTest::newRow("relay 1") << l("+", "-", "-", "-") << 0x01;
    QTest::newRow("relays 2 and 4") << l("-", "+", "-", "+") << 0x0A;
    QTest::newRow("relay 3") << l("", "", "+", "") << 0x04;
    QTest::newRow("all") << l("+", "+", "+", "+") << 0x0F;
    // The cell must be exactly "+". Blanks are not trimmed here, unlike in the delay, on-time and
    // code cells.
    QTest::newRow("only exact +") << l(" +", "+ ", "++", "да") << 0x00;
}

void TestGrnMap::blocking() {
    QFETCH(QStringList, column4);
    QFETCH(int, bits);
    GrnSettings s = module11();
    for (int r = 0; r < 4; ++r)
        s.relays[static_cast<size_t>(r)].block = column4[r];
    WriteList list;
    grn::buildWriteList(s, list);
    // The blocking byte is the last of the 38 records, although its address 8 is lower than that
    // of the first one.
    QCOMPARE(list.at(37).address(), quint16(8));
    QCOMPARE(int(list.at(37).Data), bits);
}

void TestGrnMap::checks_data() {
    QTest::addColumn<QString>("account");
    QTest::addColumn<int>("umin");
    QTest::addColumn<int>("umax");
    QTest::addColumn<int>("result");
    // The results travel through the table as int, which Qt already knows, so grn::Check needs no
    // metatype declaration.
    const int ok = int(grn::Check::Ok), number = int(grn::Check::ModuleNumber),
              supply = int(grn::Check::Supply);
    QTest::newRow("factory with module") << QStringLiteral("11") << 1000 << 2000 << ok;
    QTest::newRow("no module") << QString() << 1000 << 2000 << number;
    QTest::newRow("one character") << QStringLiteral("1") << 1000 << 2000 << number;
    // Both checks would fail in this row; the module number must be the one reported.
    QTest::newRow("number before supply") << QString() << 2000 << 1000 << number;
    QTest::newRow("equal limits pass") << QStringLiteral("1E") << 1200 << 1200 << ok;
    QTest::newRow("lower above upper") << QStringLiteral("1E") << 1210 << 1200 << supply;
    // The limits are compared as whole hundredths, so 13.81 V against 13.80 V is already an error,
    // with no tolerance.
    QTest::newRow("one hundredth above") << QStringLiteral("15") << 1381 << 1380 << supply;
    QTest::newRow("both zero") << QStringLiteral("15") << 0 << 0 << ok;
}

void TestGrnMap::checks() {
    QFETCH(QString, account);
    QFETCH(int, umin);
    QFETCH(int, umax);
    QFETCH(int, result);
    GrnSettings s = grn::factorySettings();
    s.account = account;
    s.uminCentis = umin;
    s.umaxCentis = umax;
    QCOMPARE(int(grn::check(s)), result);
}

void TestGrnMap::decode_data() {
    QTest::addColumn<QString>("recs");
    QTest::addColumn<GrnSettings>("expected");
    // Each entry is the number of records one decodeRecord() call takes, so the row also fixes how
    // records are grouped.
    QTest::addColumn<QList<int>>("steps");

    GrnSettings base = grn::factorySettings();
    // This must match the starting account in decode(), or the rows that leave the module alone
    // would fail. It is not empty, so that clearing it can be seen.
    base.account = QStringLiteral("12");
    // Applies the change to a copy of the base, so a row names just the fields that must differ
    // and decode() checks that the rest stayed as they were.
    auto with = [&base](const std::function<void(GrnSettings&)>& change) {
        GrnSettings s = base;
        change(s);
        return s;
    };
    auto s = [](const char* t) { return QString::fromUtf8(t); };

    QTest::newRow("module 1E") << s("9:1E")
                               << with([](GrnSettings& x) { x.account = QStringLiteral("1E"); })
                               << QList<int>{1};
    QTest::newRow("module 11") << s("9:11")
                               << with([](GrnSettings& x) { x.account = QStringLiteral("11"); })
                               << QList<int>{1};
    // A number outside 11 to 1E clears the earlier selection; the previous module 12 must not
    // remain.
    QTest::newRow("module 10 selects none")
        << s("9:10") << with([](GrnSettings& x) { x.account.clear(); }) << QList<int>{1};
    QTest::newRow("module 1F selects none")
        << s("9:1F") << with([](GrnSettings& x) { x.account.clear(); }) << QList<int>{1};
    QTest::newRow("module FF selects none")
        << s("9:FF") << with([](GrnSettings& x) { x.account.clear(); }) << QList<int>{1};
    QTest::newRow("module 00 selects none")
        << s("9:00") << with([](GrnSettings& x) { x.account.clear(); }) << QList<int>{1};

    // The four delays are taken in one step. FF marks relay 2 as not in use and empties its delay;
    // the other bytes are multiplied by 5, so FE gives 254 * 5 = 1270.
    QTest::newRow("delays") << s("0:00 1:FF 2:02 3:FE") << with([](GrnSettings& x) {
        x.relays[0].delay = QStringLiteral("0");
        x.relays[1].use = QStringLiteral("-");
        x.relays[1].delay.clear();
        x.relays[2].delay = QStringLiteral("10");
        x.relays[3].delay = QStringLiteral("1270");
    }) << QList<int>{4};
    // The first group takes all four relays out of use. The second must restore the use column as
    // well as set the delays, because the expected settings keep the factory use values.
    QTest::newRow("delay puts relay back in use")
        << s("0:FF 1:FF 2:FF 3:FF 0:01 1:02 2:03 3:04") << with([](GrnSettings& x) {
               x.relays[0].delay = QStringLiteral("5");
               x.relays[1].delay = QStringLiteral("10");
               x.relays[2].delay = QStringLiteral("15");
               x.relays[3].delay = QStringLiteral("20");
           })
        << QList<int>{4, 4};
    QTest::newRow("delays cut short") << s("0:01 1:02") << with([](GrnSettings& x) {
        x.relays[0].delay = QStringLiteral("5");
        x.relays[1].delay = QStringLiteral("10");
    }) << QList<int>{2};
    // Address 0 opens a group and the next three records belong to relays 2 to 4 whatever their
    // addresses. So 9:13 is a delay of 19 * 5 = 95 and not a module number, and 5:FF takes relay 4
    // out of use. 9:14 comes after the group and is read as the module.
    QTest::newRow("group taken by position")
        << s("0:01 4D:02 9:13 5:FF 9:14") << with([](GrnSettings& x) {
               x.relays[0].delay = QStringLiteral("5");
               x.relays[1].delay = QStringLiteral("10");
               x.relays[2].delay = QStringLiteral("95");
               x.relays[3].use = QStringLiteral("-");
               x.relays[3].delay.clear();
               x.account = QStringLiteral("14");
           })
        << QList<int>{4, 1};
    // For an on-time FF is an ordinary value, 255 * 5 = 1275, and leaves the use column alone.
    QTest::newRow("on-times") << s("4:FF 5:01 6:00 7:FE") << with([](GrnSettings& x) {
        x.relays[0].onTime = QStringLiteral("1275");
        x.relays[1].onTime = QStringLiteral("5");
        x.relays[2].onTime = QStringLiteral("0");
        x.relays[3].onTime = QStringLiteral("1270");
    }) << QList<int>{4};
    QTest::newRow("on-times cut short")
        << s("4:03") << with([](GrnSettings& x) { x.relays[0].onTime = QStringLiteral("15"); })
        << QList<int>{1};
    QTest::newRow("blocking 1 and 3") << s("8:05") << with([](GrnSettings& x) {
        x.relays[0].block = QStringLiteral("+");
        x.relays[2].block = QStringLiteral("+");
    }) << QList<int>{1};
    // Bits 4 to 7 belong to no relay, so F0 must read like a byte of 0.
    QTest::newRow("blocking high bits ignored") << s("8:F0") << base << QList<int>{1};
    QTest::newRow("blocking all") << s("8:0F") << with([](GrnSettings& x) {
        for (GrnRelay& r : x.relays)
            r.block = QStringLiteral("+");
    }) << QList<int>{1};
    QTest::newRow("lower limit 13.81")
        << s("B:65 C:05") << with([](GrnSettings& x) { x.uminCentis = 1381; }) << QList<int>{2};
    // The record after address 0x0D supplies the high byte even though its address is 0x63: 0x0564
    // is 1380.
    QTest::newRow("upper limit, next record by position")
        << s("D:64 63:05") << with([](GrnSettings& x) { x.umaxCentis = 1380; }) << QList<int>{2};
    // Without a following record there is no high byte. The limit stays unchanged and the single
    // record is still counted as taken.
    QTest::newRow("upper limit as the last record")
        << s("9:15 D:64") << with([](GrnSettings& x) { x.account = QStringLiteral("15"); })
        << QList<int>{1, 1};
    QTest::newRow("lower limit as the last record") << s("B:10") << base << QList<int>{1};
    // Codes come back as two upper-case digits with a leading zero, so 0C gives "0C" and 05 gives
    // "05".
    QTest::newRow("codes of relay 1") << s("22:AB 23:0C 2A:05") << with([](GrnSettings& x) {
        x.relays[0].fault = QStringLiteral("AB");
        x.relays[0].restored = QStringLiteral("0C");
        x.relays[0].switchOn = QStringLiteral("05");
    }) << QList<int>{1, 1, 1};
    QTest::newRow("codes of relay 4") << s("28:FF 29:00 2D:1F") << with([](GrnSettings& x) {
        x.relays[3].fault = QStringLiteral("FF");
        x.relays[3].restored = QStringLiteral("00");
        x.relays[3].switchOn = QStringLiteral("1F");
    }) << QList<int>{1, 1, 1};
    // Addresses 1, 5, 0C and 0E have a meaning inside a group but are skipped when met on their
    // own. 109 and 100 share their low byte with the module number and the first delay, so the
    // full 16-bit address has to be compared.
    QTest::newRow("skipped addresses")
        << s("A:05 20:01 21:02 2E:03 36:04 1:07 5:09 C:01 E:02 37:01 FF:01 109:13 100:00") << base
        << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    QTest::newRow("nothing") << QString() << base << QList<int>{};
}

void TestGrnMap::decode() {
    QFETCH(QString, recs);
    QFETCH(GrnSettings, expected);
    QFETCH(QList<int>, steps);
    const std::vector<DevFrame> list = records(recs);
    GrnSettings s = grn::factorySettings();
    s.account = QStringLiteral("12");
    QList<int> taken;
    int pos = 0;
    while (pos < static_cast<int>(list.size())) {
        const int k = grn::decodeRecord(list, pos, s);
        // Both conditions are tested before the position moves, since QVERIFY leaves the function
        // on failure: a result below 1 would loop forever, and one too large would step past the
        // end.
        QVERIFY(k >= 1);
        QVERIFY(pos + k <= static_cast<int>(list.size()));
        taken << k;
        pos += k;
    }
    // Comparing the steps catches a wrong grouping that happens to end in the same settings.
    QCOMPARE(taken, steps);
    QCOMPARE(s.account, expected.account);
    QCOMPARE(s.umaxCentis, expected.umaxCentis);
    QCOMPARE(s.uminCentis, expected.uminCentis);
    for (int r = 0; r < 4; ++r) {
        const GrnRelay& got = s.relays[static_cast<size_t>(r)];
        const GrnRelay& want = expected.relays[static_cast<size_t>(r)];
        // Comparing field by field makes a failure name the field that differs, which one
        // comparison of the whole structure would not.
        QCOMPARE(got.use, want.use);
        QCOMPARE(got.delay, want.delay);
        QCOMPARE(got.onTime, want.onTime);
        QCOMPARE(got.block, want.block);
        QCOMPARE(got.switchOn, want.switchOn);
        QCOMPARE(got.restored, want.restored);
        QCOMPARE(got.fault, want.fault);
    }
}

// Any position and any list, also one the walk would never produce, stays inside the list.
void TestGrnMap::decodeWalksAnyRecordList() {
    for (int n = 0; n < 6; ++n) {
        // Addresses 0 to 63 include every group start and the gaps between them. With the changing
        // list length, a group of four also meets the end of the list after one, two or three
        // records.
        for (int a = 0; a < 64; ++a) {
            std::vector<DevFrame> list;
            list.push_back(DevFrame::make(CmdWrite, static_cast<quint16>(a), 0xFF));
            for (int i = 1; i < n; ++i)
                list.push_back(DevFrame::make(CmdWrite, static_cast<quint16>(a + i), 0x01));
            // The range starts before the first record and ends at n. Outside 0 to n - 1 just a
            // result of at least 1 is required, so that a calling loop still moves on; inside, the
            // step must also fit the list.
            for (int pos = -1; pos <= n; ++pos) {
                GrnSettings s = grn::factorySettings();
                const int k = grn::decodeRecord(list, pos, s);
                QVERIFY(k >= 1);
                if (pos >= 0 && pos < n)
                    QVERIFY(pos + k <= n);
            }
        }
    }
}

// This main needs no display, as it creates a QCoreApplication. The moc include below it is
// required because the Q_OBJECT class is defined in a .cpp file, and it must stay after the class.
QTEST_GUILESS_MAIN(TestGrnMap)
#include "test_grnmap.moc"
