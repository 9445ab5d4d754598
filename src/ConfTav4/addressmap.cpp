// Device address map of the four-zone panel: the form turned into the 75 write records (in
// send order, which is also the layout of a configuration file) and a file's records decoded
// back into the form by address.
#include "addressmap.h"
#include "formtexts.h"
#include "tav4form.h"
#include <algorithm>

using namespace Tav4Map;
using namespace Tav4Text;

// ---- Write list ----

bool TA_Form::buildWriteList(WriteList& out) {
    // One statement per row of the address table, in its order. Records 1 to 33: channels,
    // sensor reset, test code, the constant bytes, test period, communicator, sounder, event
    // codes and the fixed codes, as both panels write them.
    PanelMap::addGeneralRecords(m_page->values(), out);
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

quint8 TA_Form::zoneModeByte(int zone) const {
    // An off zone is written as 0 whatever its detector type.
    return PanelMap::zoneByte(!trimmedCell(m_zoneGrid->cells(1, zone)).isEmpty(),
                              trimmedCell(m_zoneGrid->cells(3, zone)) == DetectorNc);
}

quint8 TA_Form::sensitivityByte(int zone) const {
    return PanelMap::sensitivityByte(trimmedCell(m_zoneGrid->cells(2, zone)));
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
    const quint16 addr = records[static_cast<size_t>(pos)].address();
    // A group takes its own record and those after it by position, whatever their addresses;
    // at the end of the file it takes only the records that exist.
    auto groupSize = [size, pos](int wanted) { return std::min(wanted, size - pos); };
    auto dataAt = [&records, pos](int k) { return records[static_cast<size_t>(pos + k)].Data; };

    // The general page first: its addresses are none of this panel's own.
    const PanelMap::GeneralDecode general = PanelMap::decodeGeneral(records, pos);
    if (general.taken > 0) {
        if (general.load)
            m_page->apply(*general.load);
        return general.taken;
    }

    switch (addr) {
    case SensitivityAddr: {
        const int k = groupSize(Zones);
        for (int i = 0; i < k; ++i)
            m_zoneGrid->setCells(2, i + 1, PanelMap::sensitivityText(dataAt(i)));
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
        // Everything else (296 to 299, the fixed codes, a lone 42) is passed over.
        return 1;
    }
}
