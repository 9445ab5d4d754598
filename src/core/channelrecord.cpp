#include "channelrecord.h"
#include <algorithm>

QByteArray ChannelRecord::toByteArray() const {
    return QByteArray(reinterpret_cast<const char*>(m_b.data()), Size);
}

void ChannelRecord::assign(const QByteArray& data) {
    m_b.fill(0);
    const int n = std::min(static_cast<int>(data.size()), Size);
    for (int i = 0; i < n; ++i)
        m_b[static_cast<size_t>(i)] = static_cast<quint8>(data[i]);
}

QByteArray ChannelRecord::text(int offset, int width) const {
    QByteArray out;
    for (int i = 0; i < width && offset + i < Size; ++i) {
        const quint8 c = m_b[static_cast<size_t>(offset + i)];
        if (c == 0)
            break;
        out.append(static_cast<char>(c));
    }
    return out;
}

void ChannelRecord::setText(int offset, int width, const QByteArray& v) {
    for (int i = 0; i < width && offset + i < Size; ++i)
        m_b[static_cast<size_t>(offset + i)] = i < v.size() ? static_cast<quint8>(v[i]) : 0;
}

quint16 ChannelRecord::u16(int at) const {
    return static_cast<quint16>(m_b[static_cast<size_t>(at)] |
                                (m_b[static_cast<size_t>(at + 1)] << 8));
}

void ChannelRecord::setU16(int at, quint16 v) {
    m_b[static_cast<size_t>(at)] = static_cast<quint8>(v & 0xFF);
    m_b[static_cast<size_t>(at + 1)] = static_cast<quint8>(v >> 8);
}

quint32 ChannelRecord::u32(int at) const {
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | m_b[static_cast<size_t>(at + i)];
    return v;
}

void ChannelRecord::setU32(int at, quint32 v) {
    for (int i = 0; i < 4; ++i)
        m_b[static_cast<size_t>(at + i)] = static_cast<quint8>((v >> (8 * i)) & 0xFF);
}
