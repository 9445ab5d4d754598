#include "devframe.h"
#include "crc16.h"

DevFrame DevFrame::make(quint8 cmd, quint16 addr, quint8 data) {
    DevFrame f;
    f.Cmd = cmd;
    f.AddrLo = static_cast<quint8>(addr & 0xFF);
    f.AddrHi = static_cast<quint8>(addr >> 8);
    f.Data = data;
    const quint8 head[4] = {f.Cmd, f.AddrLo, f.AddrHi, f.Data};
    const quint16 crc = Crc16(head, 4);
    f.CrcHi = static_cast<quint8>(crc >> 8);
    f.CrcLo = static_cast<quint8>(crc & 0xFF);
    return f;
}

DevFrame DevFrame::fromBytes(const char* six) {
    DevFrame f;
    f.Cmd = static_cast<quint8>(six[0]);
    f.AddrLo = static_cast<quint8>(six[1]);
    f.AddrHi = static_cast<quint8>(six[2]);
    f.Data = static_cast<quint8>(six[3]);
    f.CrcHi = static_cast<quint8>(six[4]);
    f.CrcLo = static_cast<quint8>(six[5]);
    return f;
}

QByteArray DevFrame::toByteArray() const {
    const auto b = bytes();
    return QByteArray(reinterpret_cast<const char*>(b.data()), Size);
}

bool DevFrame::crcValid() const {
    const quint8 head[4] = {Cmd, AddrLo, AddrHi, Data};
    const quint16 crc = Crc16(head, 4);
    return CrcHi == (crc >> 8) && CrcLo == (crc & 0xFF);
}

DevFrame pollFrame() {
    return DevFrame::make(CmdPoll, 0x0101, 1);
}

int WriteList::addWriteRecord(quint16 addr, quint8 cmd, quint8 data) {
    m_records.push_back(DevFrame::make(cmd, addr, data));
    return count() - 1;
}

QByteArray WriteList::toByteArray() const {
    QByteArray out;
    out.reserve(count() * DevFrame::Size);
    for (const DevFrame& f : m_records)
        out += f.toByteArray();
    return out;
}
