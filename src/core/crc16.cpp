#include "crc16.h"
#include <QByteArrayView>

quint16 Crc16(const quint8* buffer, qint32 count) {
    quint16 crc = 0;
    for (qint32 i = 0; i < count; ++i) {
        crc = static_cast<quint16>(crc ^ (static_cast<quint16>(buffer[i]) << 8));
        for (int bit = 0; bit < 8; ++bit) {
            if (crc & 0x8000u)
                crc = static_cast<quint16>((crc << 1) ^ 0x1021u);
            else
                crc = static_cast<quint16>(crc << 1);
        }
    }
    return crc;
}

quint16 Crc16(const QByteArray& bytes) {
    return Crc16(reinterpret_cast<const quint8*>(bytes.constData()),
                 static_cast<qint32>(bytes.size()));
}

quint16 BlockCrc(const quint8* buffer, qint32 count) {
    if (count <= 0)
        return BlockCrc(QByteArray());
    return qChecksum(QByteArrayView(buffer, count), Qt::ChecksumIso3309);
}

quint16 BlockCrc(const QByteArray& bytes) {
    return qChecksum(QByteArrayView(bytes), Qt::ChecksumIso3309);
}
