#pragma once
#include <QByteArray>
#include <QtGlobal>

// CRC-16 of the device frames: polynomial 0x1021, initial value 0, most significant bit
// first, no reflection, no final XOR. A count of 0 or less gives 0.
quint16 Crc16(const quint8* buffer, qint32 count);
quint16 Crc16(const QByteArray& bytes);
