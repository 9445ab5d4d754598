#include "universalimage.h"
#include "cp1251.h"
#include "crc16.h"

namespace {
bool inImage(int addr) {
    return addr >= Uv::FirstAddress && addr <= Uv::LastAddress;
}
size_t index(int addr) {
    return static_cast<size_t>(addr - Uv::FirstAddress);
}
} // namespace

quint16 CharToUcs2(quint8 c) {
    if (c >= 0xC0)
        return static_cast<quint16>(0x0410 + (c - 0xC0));
    return c;
}

quint8 Ucs2ToChar(quint16 u) {
    if (u >= 0x0410)
        return static_cast<quint8>((u - 0x0410 + 0xC0) & 0xFF);
    return static_cast<quint8>(u & 0xFF);
}

quint8 UniversalImage::byte(int addr) const {
    return inImage(addr) ? m_bytes[index(addr)] : 0;
}

void UniversalImage::setByte(int addr, quint8 value) {
    if (inImage(addr))
        m_bytes[index(addr)] = value;
}

quint16 UniversalImage::word(int addr) const {
    return static_cast<quint16>(byte(addr) | (byte(addr + 1) << 8));
}

void UniversalImage::setWord(int addr, quint16 value) {
    setByte(addr, static_cast<quint8>(value & 0xFF));
    setByte(addr + 1, static_cast<quint8>(value >> 8));
}

QByteArray UniversalImage::bytes(int addr, int count) const {
    QByteArray out(count > 0 ? count : 0, '\0');
    for (int i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(byte(addr + i));
    return out;
}

void UniversalImage::setBytes(int addr, const QByteArray& data) {
    for (int i = 0; i < data.size(); ++i)
        setByte(addr + i, static_cast<quint8>(data[i]));
}

void UniversalImage::setRecordBytes(int n, const QByteArray& data) {
    if (n < 1 || n > Uv::RecordCount)
        return;
    setBytes(Uv::recordAddress(n), data.left(Uv::RecordSize));
}

ChannelRecord UniversalImage::record(int n) const {
    ChannelRecord rec;
    if (n >= 1 && n <= Uv::RecordCount)
        rec.assign(recordBytes(n));
    return rec;
}

void UniversalImage::clear() {
    m_bytes.fill(0);
}

void UniversalImage::zeroRecords() {
    for (int a = Uv::recordAddress(1); a < Uv::TextAreaFirst; ++a)
        setByte(a, 0);
}

void UniversalImage::zeroTextArea() {
    for (int a = Uv::TextAreaFirst; a <= Uv::TextAreaLast; ++a)
        setByte(a, 0);
}

QString UniversalImage::slotText(int slotAddr) const {
    QByteArray chars;
    for (int u = 0; u < Uv::SlotUnits; ++u) {
        // The text ends at its first 0 unit, and also at a unit that stands for no character
        // (0x0100, 0x0450, ...: the code page byte would be 0). Read on, such a unit would
        // put a NUL into the text, which the next write stores as a 0 unit and the next read
        // then passes over, shifting the rest of the text.
        const quint8 c = Ucs2ToChar(word(slotAddr + 2 * u));
        if (c == 0)
            break;
        chars.append(static_cast<char>(c));
    }
    return fromCp1251(chars);
}

void UniversalImage::setSlotText(int slotAddr, const QString& text) {
    const QByteArray chars = toCp1251(text.left(Uv::SlotMaxChars));
    for (int u = 0; u < Uv::SlotUnits; ++u) {
        const quint16 unit = u < chars.size() && u < Uv::SlotMaxChars
                                 ? CharToUcs2(static_cast<quint8>(chars[u]))
                                 : quint16(0);
        setWord(slotAddr + 2 * u, unit);
    }
}

QString UniversalImage::phoneText(int addr) const {
    QByteArray chars;
    for (int i = 0; i < Uv::PhoneBytes; ++i)
        if (const quint8 b = byte(addr + i))
            chars.append(static_cast<char>(b));
    return fromCp1251(chars);
}

void UniversalImage::setPhoneText(int addr, const QString& text) {
    const QByteArray chars = toCp1251(text.left(Uv::PhoneBytes));
    for (int i = 0; i < Uv::PhoneBytes; ++i)
        setByte(addr + i, i < chars.size() ? static_cast<quint8>(chars[i]) : quint8(0));
}

DevFrame UvWriteList::frame(quint8 cmd, quint16 addr, quint8 data) {
    DevFrame f = DevFrame::make(cmd, addr, data);
    // DevFrame names bytes 4 and 5 by the older devices' order (CRC high first); this panel
    // takes the low byte first.
    std::swap(f.CrcHi, f.CrcLo);
    return f;
}

void UvWriteList::addWriteRecord(quint16 addr, quint8 cmd, quint8 data) {
    m_list.records().push_back(frame(cmd, addr, data));
    if (inImage(addr))
        m_writeImage[index(addr)] = data;
}

quint8 UvWriteList::writeImage(int addr) const {
    return inImage(addr) ? m_writeImage[index(addr)] : 0;
}

QByteArray UvWriteList::writeImageBytes(int addr, int count) const {
    QByteArray out(count > 0 ? count : 0, '\0');
    for (int i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(writeImage(addr + i));
    return out;
}
