#include "panelmap.h"
#include "numbers.h"
#include "zonecolumngrid.h"

namespace PanelMap {

quint8 zoneByte(bool on, bool nc) {
    return ZoneColumnGrid::modeByte(on, nc);
}

quint8 sensitivityByte(const QString& text) {
    return lowByte(decimalOr(text, SensitivityFallback) / 5);
}

QString sensitivityText(quint8 data) {
    if (data == 0)
        return QString();
    return data < 200 ? QStringLiteral("1000") : QString::number(data * 5);
}

void addGeneralRecords(const GeneralValues& g, WriteList& out) {
    // 3: channels of the communicator.
    out.add(AddrChannels, static_cast<quint8>((g.checkTLF ? 0x01 : 0) | (g.checkGSM ? 0x02 : 0) |
                                              (g.checkGPRS ? 0x04 : 0)));
    // 14: sensor power-off time in 5-second units.
    out.add(AddrRstSensor, lowByte(roundHalfEven(g.rstSensor) / 5));
    // 87: periodic test code, 0x63 when the edit holds no hexadecimal number.
    out.add(AddrCodeTest, lowByte(hexOr(g.codeTest, CodeTestFallback)));
    // 296 to 299: the constant bytes.
    for (size_t i = 0; i < FixedBytes.size(); ++i)
        out.add(static_cast<quint16>(FixedBytesAddr + i), FixedBytes[i]);
    // 41, 42: periodic test period in 5-second units (minutes x 12), low byte, then bits 8-15.
    const qint64 period = roundHalfEven(g.periodTest * 12.0);
    out.add(AddrPeriodLo, lowByte(period));
    out.add(AddrPeriodHi, lowByte(period >> 8));
    // 671: communicator attached ("Подключен" 1, "Отключен" 255).
    out.add(AddrMode, g.modeIndex == 0 ? 1 : 255);
    // 248: sounder attached ("Подключен" 255, "Отключен" 1: the reverse of 671).
    out.add(AddrBell, g.bellIndex == 0 ? 255 : 1);
    // 80 to 94: event codes row by row, column 1 then column 2; 0 when not hexadecimal.
    for (size_t row = 0; row < SysCodeAddrs.size(); ++row)
        for (size_t col = 0; col < 2; ++col)
            out.add(SysCodeAddrs[row][col], lowByte(hexOr(g.sysCodes[row][col], 0)));
    // 0x181 ... 0x169: the fixed codes 0x41 to 0x48.
    for (size_t i = 0; i < FixedCodeAddrs.size(); ++i)
        out.add(FixedCodeAddrs[i], static_cast<quint8>(FixedCodeFirst + i));
}

GeneralDecode decodeGeneral(const std::vector<DevFrame>& records, int pos) {
    const int size = static_cast<int>(records.size());
    if (pos < 0 || pos >= size)
        return {};
    const DevFrame& rec = records[static_cast<size_t>(pos)];
    const quint8 data = rec.Data;
    using L = GeneralLoad;
    auto one = [](L::Kind kind, int a, int b = 0, const QString& text = QString()) {
        return GeneralDecode{1, L{kind, a, b, text}};
    };

    switch (rec.address()) {
    case AddrChannels:
        return one(L::Channels, data & 0x07);
    case AddrRstSensor:
        return one(L::RstSensor, data * 5);
    case AddrPeriodLo: {
        // The high byte is the next record by position, whatever its address; at the end of
        // the file the period stays as it is.
        if (pos + 1 >= size)
            return {1, std::nullopt};
        const int units = records[static_cast<size_t>(pos + 1)].Data * 256 + data;
        return {2, L{L::Period, units, 0, {}}};
    }
    case AddrCodeTest:
        return one(L::CodeTest, 0, 0, hex2(data));
    case AddrBell:
        return one(L::Bell, data == 1 ? 1 : 0);
    case AddrMode:
        return one(L::Mode, data == 1 ? 0 : 1);
    default:
        break;
    }
    for (size_t row = 0; row < SysCodeAddrs.size(); ++row)
        for (size_t col = 0; col < 2; ++col)
            if (SysCodeAddrs[row][col] == rec.address())
                return one(L::SysCode, static_cast<int>(row) + 1, static_cast<int>(col) + 1,
                           hex2(data));
    return {};
}

} // namespace PanelMap
