// Device address map of the four-zone panel: the form turned into the 75 write records (in
// send order, which is also the layout of a configuration file) and a file's records decoded
// back into the form by address.
#include "addressmap.h"
#include "formtexts.h"
#include "numbers.h"
#include "tav4form.h"
#include <algorithm>

using namespace Tav4Map;
using namespace Tav4Text;

namespace {

// Every value is cut to its low 8 bits before it becomes the data of a record.
quint8 lo8(qint64 v) {
    return static_cast<quint8>(v & 0xFF);
}

} // namespace

// ---- Write list ----

bool TA_Form::buildWriteList(WriteList& out) {
    // Period of the periodic test in 5-second units (minutes x 12).
    const qint64 period = roundHalfEven(m_periodTestEdit->value() * 12.0);

    // One statement per row of the address table, in its order.
    // 3: channels of the communicator.
    out.add(3, channelsByte());
    // 14: sensor power-off time in 5-second units.
    out.add(14, lo8(roundHalfEven(m_rstSensorEdit->value()) / 5));
    // 87: periodic test code, 0x63 when the edit holds no hexadecimal number.
    out.add(87, lo8(hexOr(m_codeTestEdit->text(), CodeTestFallback)));
    // 296 to 299: the constant bytes.
    for (int i = 0; i < 4; ++i)
        out.add(static_cast<quint16>(FixedBytesAddr + i), FixedBytes[i]);
    // 41, 42: periodic test period, low byte, then bits 8-15.
    out.add(PeriodLoAddr, lo8(period));
    out.add(PeriodHiAddr, lo8(period >> 8));
    // 671: communicator attached ("Подключен" 1, "Отключен" 255).
    out.add(671, m_modeGroup->itemIndex() == 1 ? 255 : 1);
    // 248: sounder attached ("Подключен" 255, "Отключен" 1: the reverse of 671).
    out.add(248, m_bellGroup->itemIndex() == 1 ? 1 : 255);
    // 80 to 94: event codes row by row, column 1 then column 2; 0 when not hexadecimal.
    for (int r = 1; r <= 7; ++r)
        for (int c = 1; c <= 2; ++c)
            out.add(SysCodeAddrs[r - 1][c - 1], lo8(hexOr(m_sysGrid->cells(c, r), 0)));
    // 0x181 ... 0x169: the fixed codes 0x41 to 0x48.
    for (int i = 0; i < 8; ++i)
        out.add(FixedCodeAddrs[i], static_cast<quint8>(FixedCodeFirst + i));
    // 24 to 27: zone state and detector type.
    for (int n = 1; n <= Zones; ++n)
        out.add(static_cast<quint16>(ZoneModeAddr + n - 1), zoneModeByte(n));
    // 16 to 19: sensitivity.
    for (int n = 1; n <= Zones; ++n)
        out.add(static_cast<quint16>(SensitivityAddr + n - 1), sensitivityByte(n));
    // 657 to 670: GRN module connected.
    for (int i = 0; i < GrnConnectedCount; ++i)
        out.add(static_cast<quint16>(GrnConnectedAddr + i), grnConnectedByte(i + 1));
    // 1008 to 1011: GRN logic.
    for (int g = 1; g <= Modules; ++g)
        out.add(static_cast<quint16>(GrnLogicAddr + g - 1), grnLogicByte(g));
    // 784-787, 800-803, 816-819, 832-835: GRN switching conditions.
    for (int g = 1; g <= Modules; ++g)
        addGrnCondition(out, g);
    // Every state of the form gives a write list: no check refuses it.
    return true;
}

quint8 TA_Form::channelsByte() const {
    return static_cast<quint8>((m_checkTLF->isChecked() ? 0x01 : 0) |
                               (m_checkGSM->isChecked() ? 0x02 : 0) |
                               (m_checkGPRS->isChecked() ? 0x04 : 0));
}

quint8 TA_Form::zoneModeByte(int zone) const {
    // An off zone is written as 0 whatever its detector type.
    if (trimmedCell(m_zoneGrid->cells(1, zone)).isEmpty())
        return 0;
    return trimmedCell(m_zoneGrid->cells(3, zone)) == DetectorNc ? 0x84 : 0x04;
}

quint8 TA_Form::sensitivityByte(int zone) const {
    const QString text = trimmedCell(m_zoneGrid->cells(2, zone));
    return lo8(decimalOr(text, SensitivityFallback) / 5);
}

quint8 TA_Form::grnConnectedByte(int module) const {
    // Places 5 to 14 have no module on this panel and are always written as "not connected".
    if (module > Modules)
        return 255;
    return trimmedCell(m_grnGrid->cells(module, 1)) == GrnPlus ? 1 : 255;
}

quint8 TA_Form::grnLogicByte(int module) const {
    const QString text = trimmedCell(m_grnGrid->cells(module, 2));
    if (text == GrnAnd)
        return 1;
    if (text == GrnOr)
        return 2;
    return 255;
}

void TA_Form::addGrnCondition(WriteList& out, int module) const {
    // The zero-based numbers of the marked zones in increasing order, then 255 for each
    // remaining place.
    const int base = ConditionBase + ConditionStep * module;
    int place = 0;
    for (int n = 1; n <= Zones; ++n)
        if (trimmedCell(m_grnOnGrid->cells(module, n)) == GrnStar)
            out.add(static_cast<quint16>(base + place++), static_cast<quint8>(n - 1));
    while (place < Zones)
        out.add(static_cast<quint16>(base + place++), 255);
}

// ---- Load decode ----

int TA_Form::decodeRecord(const std::vector<DevFrame>& records, int pos) {
    const int size = static_cast<int>(records.size());
    if (pos < 0 || pos >= size)
        return 1;
    const DevFrame& rec = records[static_cast<size_t>(pos)];
    const quint16 addr = rec.address();
    const quint8 value = rec.Data;
    // A group takes its own record and those after it by position, whatever their addresses;
    // at the end of the file it takes only the records that exist.
    auto groupSize = [size, pos](int wanted) { return std::min(wanted, size - pos); };
    auto dataAt = [&records, pos](int k) { return records[static_cast<size_t>(pos + k)].Data; };

    switch (addr) {
    case 3:
        // Each box whose state changes runs its rule.
        m_checkTLF->setChecked((value & 0x01) != 0);
        m_checkGSM->setChecked((value & 0x02) != 0);
        m_checkGPRS->setChecked((value & 0x04) != 0);
        return 1;
    case 14:
        m_rstSensorEdit->setValue(value * 5);
        return 1;
    case PeriodLoAddr: {
        const int k = groupSize(2);
        if (k == 2)
            loadPeriod(value, dataAt(1));
        return k;
    }
    case 87:
        m_codeTestEdit->setText(hex2(value));
        return 1;
    case 248:
        m_bellGroup->setItemIndex(value == 1 ? 1 : 0);
        return 1;
    case 671:
        // ModeGroupClick runs when the selection changes.
        m_modeGroup->setItemIndex(value == 1 ? 0 : 1);
        return 1;
    case SensitivityAddr: {
        const int k = groupSize(Zones);
        for (int i = 0; i < k; ++i) {
            const quint8 d = dataAt(i);
            m_zoneGrid->setCells(2, i + 1,
                                 d == 0 ? QString() : QString::number(std::max<int>(d, 200) * 5));
        }
        return k;
    }
    case ZoneModeAddr: {
        const int k = groupSize(Zones);
        for (int i = 0; i < k; ++i) {
            const quint8 d = dataAt(i);
            m_zoneGrid->setCells(1, i + 1, (d & 0x04) ? ZoneOn : QString());
            m_zoneGrid->setCells(3, i + 1, (d & 0x80) ? DetectorNc : DetectorNo);
        }
        return k;
    }
    case GrnConnectedAddr: {
        const int k = groupSize(GrnConnectedCount);
        for (int i = 0; i < std::min(k, Modules); ++i)
            m_grnGrid->setCells(i + 1, 1, dataAt(i) == 1 ? GrnOnLoad : QString());
        return k;
    }
    case ConditionBase + ConditionStep * 1:
    case ConditionBase + ConditionStep * 2:
    case ConditionBase + ConditionStep * 3:
    case ConditionBase + ConditionStep * 4: {
        const int g = (addr - ConditionBase) / ConditionStep;
        for (int n = 1; n <= Zones; ++n)
            m_grnOnGrid->setCells(g, n, QString());
        const int k = groupSize(Zones);
        for (int i = 0; i < k; ++i) {
            const quint8 d = dataAt(i);
            // 255 and any other value beyond the four zones mark nothing.
            if (d < Zones)
                m_grnOnGrid->setCells(g, d + 1, GrnMark);
        }
        return k;
    }
    case GrnLogicAddr: {
        const int k = groupSize(Modules);
        for (int i = 0; i < k; ++i) {
            const quint8 d = dataAt(i);
            if (d == 1)
                m_grnGrid->setCells(i + 1, 2, GrnAndLoad);
            else if (d == 2)
                m_grnGrid->setCells(i + 1, 2, GrnOrLoad);
            else if (d == 255)
                m_grnGrid->setCells(i + 1, 2, QString());
        }
        return k;
    }
    default:
        // Event codes; everything else (296 to 299, the fixed codes, a lone 42) is passed over.
        loadSysCode(addr, value);
        return 1;
    }
}

void TA_Form::loadPeriod(quint8 lo, quint8 hi) {
    // 5-second units to whole minutes, kept within the edit's range: a count beyond 5460
    // minutes (which the edit cannot hold) shows as 5460.
    const int units = hi * 256 + lo;
    const qint64 minutes = roundHalfEven(units * 5.0 / 60.0);
    m_periodTestEdit->setValue(
        static_cast<double>(std::clamp<qint64>(minutes, PeriodMinMinutes, PeriodMaxMinutes)));
}

bool TA_Form::loadSysCode(quint16 addr, quint8 value) {
    for (int r = 1; r <= 7; ++r)
        for (int c = 1; c <= 2; ++c)
            if (SysCodeAddrs[r - 1][c - 1] == addr) {
                m_sysGrid->setCells(c, r, hex2(value));
                return true;
            }
    return false;
}
