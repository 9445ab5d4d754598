#include "grnmap.h"
#include "numbers.h"
#include <algorithm>

bool GrnRelay::operator==(const GrnRelay& o) const {
    return use == o.use && delay == o.delay && onTime == o.onTime && block == o.block &&
           switchOn == o.switchOn && restored == o.restored && fault == o.fault;
}

bool GrnSettings::operator==(const GrnSettings& o) const {
    return account == o.account && relays == o.relays && umaxCentis == o.umaxCentis &&
           uminCentis == o.uminCentis;
}

namespace grn {

namespace {

const QString Plus = QStringLiteral("+");
const QString Minus = QStringLiteral("-");

// What one record of the send order carries.
enum class Field {
    Module,   // EditAccount text read as hexadecimal
    Fixed,    // the byte in `arg`
    Delay,    // column 2 of relay `arg`, 255 when column 1 holds "-"
    OnTime,   // column 3 of relay `arg`
    UmaxLo,   // Umax_Edit, bits 0-7
    UmaxHi,   // Umax_Edit, bits 8-15
    UminLo,   // Umin_Edit, bits 0-7
    UminHi,   // Umin_Edit, bits 8-15
    Fault,    // column 7 of relay `arg`
    Restored, // column 6 of relay `arg`
    SwitchOn, // column 5 of relay `arg`
    Blocking, // column 4 of every relay
};

struct SendRow {
    quint16 addr;
    Field field;
    int arg; // relay index 0-3, or the fixed byte
};

// The send order. Each line is one row of the module's address map.
// clang-format off
constexpr SendRow SendOrder[RecordCount] = {
    {9, Field::Module, 0},
    {10, Field::Fixed, 0x00},
    {0, Field::Delay, 0}, {1, Field::Delay, 1}, {2, Field::Delay, 2}, {3, Field::Delay, 3},
    {4, Field::OnTime, 0}, {5, Field::OnTime, 1}, {6, Field::OnTime, 2}, {7, Field::OnTime, 3},
    {13, Field::UmaxLo, 0}, {14, Field::UmaxHi, 0},
    {11, Field::UminLo, 0}, {12, Field::UminHi, 0},
    {34, Field::Fault, 0}, {35, Field::Restored, 0}, {42, Field::SwitchOn, 0},
    {36, Field::Fault, 1}, {37, Field::Restored, 1}, {43, Field::SwitchOn, 1},
    {38, Field::Fault, 2}, {39, Field::Restored, 2}, {44, Field::SwitchOn, 2},
    {40, Field::Fault, 3}, {41, Field::Restored, 3}, {45, Field::SwitchOn, 3},
    {32, Field::Fixed, 0x73},
    {33, Field::Fixed, 0x83},
    {46, Field::Fixed, 0x71},
    {47, Field::Fixed, 0x81},
    {48, Field::Fixed, 0xB1},
    {49, Field::Fixed, 0xB2},
    {50, Field::Fixed, 0x35},
    {51, Field::Fixed, 0x25},
    {53, Field::Fixed, 0xB4}, // address 53 goes before 52
    {52, Field::Fixed, 0xB3},
    {54, Field::Fixed, 0xB5},
    {8, Field::Blocking, 0},
};
// clang-format on

quint8 lowByte(int v) {
    return static_cast<quint8>(v & 0xFF);
}
quint8 highByte(int v) {
    return static_cast<quint8>((v >> 8) & 0xFF);
}

// Fallback codes: the factory codes of relay r (0-based).
quint8 switchOnFallback(int r) {
    return static_cast<quint8>(0x11 + r);
}
quint8 restoredFallback(int r) {
    return static_cast<quint8>(0x21 + r);
}
quint8 faultFallback(int r) {
    return static_cast<quint8>(0x31 + r);
}

quint8 encodeField(const SendRow& row, GrnSettings& s) {
    const size_t r = static_cast<size_t>(std::clamp(row.arg, 0, GrnSettings::RelayCount - 1));
    GrnRelay& relay = s.relays[r];
    switch (row.field) {
    case Field::Module:
        return lowByte(static_cast<int>(hexOr(s.account, 0)));
    case Field::Fixed:
        return static_cast<quint8>(row.arg);
    case Field::Delay:
        return relay.use == Minus ? NotInUse : encodeSeconds(relay.delay, MaxDelay);
    case Field::OnTime:
        return encodeSeconds(relay.onTime, MaxOnTime);
    case Field::UmaxLo:
        return lowByte(s.umaxCentis);
    case Field::UmaxHi:
        return highByte(s.umaxCentis);
    case Field::UminLo:
        return lowByte(s.uminCentis);
    case Field::UminHi:
        return highByte(s.uminCentis);
    case Field::Fault:
        return encodeCode(relay.fault, faultFallback(row.arg));
    case Field::Restored:
        return encodeCode(relay.restored, restoredFallback(row.arg));
    case Field::SwitchOn:
        return encodeCode(relay.switchOn, switchOnFallback(row.arg));
    case Field::Blocking:
        return blockingBits(s);
    }
    return 0;
}

} // namespace

QStringList moduleNumbers() {
    QStringList items;
    for (int n = FirstModule; n <= LastModule; ++n)
        items << hex2(static_cast<quint8>(n));
    return items;
}

GrnSettings factorySettings() {
    GrnSettings s;
    for (int r = 0; r < GrnSettings::RelayCount; ++r) {
        GrnRelay& relay = s.relays[static_cast<size_t>(r)];
        relay.use = Plus;
        relay.delay = QStringLiteral("0");
        relay.onTime = QStringLiteral("0");
        relay.block = Minus;
        relay.switchOn = hex2(switchOnFallback(r));
        relay.restored = hex2(restoredFallback(r));
        relay.fault = hex2(faultFallback(r));
    }
    s.account.clear();
    s.umaxCentis = 2000;
    s.uminCentis = 1000;
    return s;
}

Check check(const GrnSettings& s) {
    if (s.account.size() < 2)
        return Check::ModuleNumber;
    // Equal limits pass.
    if (s.uminCentis > s.umaxCentis)
        return Check::Supply;
    return Check::Ok;
}

int voltsToCentis(double volts) {
    const qint64 c = roundHalfEven(volts * 100.0);
    return static_cast<int>(std::clamp<qint64>(c, 0, 0xFFFF));
}

quint8 encodeSeconds(QString& cell, int limit) {
    int seconds = decimalOr(cell.trimmed(), 0);
    if (seconds > limit) {
        cell = QString::number(limit);
        seconds = limit;
    }
    // The editor takes digits only; a sign could come only from code and would otherwise turn
    // into the "not in use" byte.
    seconds = std::max(seconds, 0);
    return static_cast<quint8>(seconds / 5);
}

quint8 encodeCode(const QString& cell, quint8 fallback) {
    const std::optional<quint32> v = parseHex(cell.trimmed());
    return v ? static_cast<quint8>(*v & 0xFFu) : fallback;
}

quint8 blockingBits(const GrnSettings& s) {
    quint8 bits = 0;
    for (int r = 0; r < GrnSettings::RelayCount; ++r)
        if (s.relays[static_cast<size_t>(r)].block == Plus)
            bits = static_cast<quint8>(bits | (1u << r));
    return bits;
}

void buildWriteList(GrnSettings& s, WriteList& out) {
    for (const SendRow& row : SendOrder)
        out.add(row.addr, encodeField(row, s));
}

int decodeRecord(const std::vector<DevFrame>& records, int pos, GrnSettings& s) {
    const int n = static_cast<int>(records.size());
    if (pos < 0 || pos >= n)
        return 1;
    auto data = [&records](int i) { return records[static_cast<size_t>(i)].Data; };
    // A group takes the records that follow by position, but never more than the file holds.
    auto groupSize = [n, pos](int size) { return std::min(size, n - pos); };
    const quint16 addr = records[static_cast<size_t>(pos)].address();
    const quint8 d = data(pos);

    switch (addr) {
    case 0: { // delays of relays 1 to 4; 255 marks a relay not in use
        const int k = groupSize(4);
        for (int r = 0; r < k; ++r) {
            GrnRelay& relay = s.relays[static_cast<size_t>(r)];
            const quint8 v = data(pos + r);
            if (v == NotInUse) {
                relay.use = Minus;
                relay.delay.clear();
            } else {
                relay.use = Plus;
                relay.delay = QString::number(v * 5);
            }
        }
        return k;
    }
    case 4: { // on-times of relays 1 to 4
        const int k = groupSize(4);
        for (int r = 0; r < k; ++r)
            s.relays[static_cast<size_t>(r)].onTime = QString::number(data(pos + r) * 5);
        return k;
    }
    case 8: // blocking bits
        for (int r = 0; r < GrnSettings::RelayCount; ++r)
            s.relays[static_cast<size_t>(r)].block = (d >> r) & 1 ? Plus : Minus;
        return 1;
    case 9: // module number; a number outside the list selects none
        s.account = d >= FirstModule && d <= LastModule ? hex2(d) : QString();
        return 1;
    case 11: // lower limit, low byte here and high byte in the next record
    case 13: // upper limit
        if (pos + 1 >= n)
            return 1;
        (addr == 11 ? s.uminCentis : s.umaxCentis) = data(pos + 1) * 256 + d;
        return 2;
    case 34:
    case 36:
    case 38:
    case 40: // fault codes of relays 1 to 4
        s.relays[static_cast<size_t>((addr - 34) / 2)].fault = hex2(d);
        return 1;
    case 35:
    case 37:
    case 39:
    case 41: // fault-restored codes of relays 1 to 4
        s.relays[static_cast<size_t>((addr - 35) / 2)].restored = hex2(d);
        return 1;
    case 42:
    case 43:
    case 44:
    case 45: // switch-on codes of relays 1 to 4
        s.relays[static_cast<size_t>(addr - 42)].switchOn = hex2(d);
        return 1;
    default: // 10, the fixed bytes, group members outside their group, anything else
        return 1;
    }
}

} // namespace grn
