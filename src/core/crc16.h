#pragma once
#include <QByteArray>
#include <QtGlobal>

// CRC-16 of the device frames: polynomial 0x1021, initial value 0, most significant bit
// first, no reflection, no final XOR. A count of 0 or less gives 0.
quint16 Crc16(const quint8* buffer, qint32 count);
quint16 Crc16(const QByteArray& bytes);

// CRC-16/X-25 of the UDP configuration blocks: polynomial 0x1021 bit-reflected, initial value
// 0xFFFF, reflected input and output, final value inverted (check value of "123456789":
// 0x906E). Not the frame CRC above. Sent low byte first.
quint16 BlockCrc(const quint8* buffer, qint32 count);
quint16 BlockCrc(const QByteArray& bytes);
