#pragma once
#include "channelrecord.h"
#include <QByteArray>
#include <QtGlobal>
#include <array>

// The device image of the Tavris-04M panel and the LTK M communicator: fifteen channel
// records and the 40-byte panel block, 1795 bytes, with the two values kept beside the block.
// The form is turned into the image when a write or save starts and the image back into the
// form after a completed read or load; the links and the file only move image bytes.
struct T04Image {
    static constexpr int RecordCount = 15;
    static constexpr int PanelSize = 40;
    static constexpr int RecordBytes = RecordCount * ChannelRecord::Size; // 1755
    static constexpr int TotalBytes = RecordBytes + PanelSize;            // 1795

    // Attached gas-alarm systems (bits 4 and 5 of a GSM or GPRS record's Flags).
    static constexpr quint8 NoSystem = 0x00;
    static constexpr quint8 MirdanS = 0x10;
    static constexpr quint8 MirdanSC = 0x20;

    std::array<ChannelRecord, RecordCount> records{}; // records[0] is record 1
    std::array<quint8, PanelSize> panel{};
    quint8 attachedSystem = 0;
    std::array<quint8, 15> mirdanFlags{};

    ChannelRecord& record(int n) { return records.at(static_cast<size_t>(n - 1)); }
    const ChannelRecord& record(int n) const { return records.at(static_cast<size_t>(n - 1)); }
    void clearRecords();
    bool operator==(const T04Image& o) const;
};

// Where the image bytes live in the device. Record n (1 to 15) byte i (0 to 116) is image
// byte (n-1)*117 + i; panel byte k is image byte 1755 + k.
namespace T04Map {
constexpr quint8 CmdWriteRecord = 0x3B;
constexpr quint8 CmdWritePanel = 0x3A;
constexpr quint16 RecordWriteBase = 0x1000;
// The serial read delivers image bytes 0 to 1793 at addresses 0 to 1793; address 1794 ends
// the stream and carries no data (panel byte 39 is not read over the serial line).
constexpr int SerialReadLast = 1793;
constexpr int SerialReadEnd = 1794;
// UDP blocks: 0 to 14 are the records, 15 the whole panel block.
constexpr int UdpBlockCount = 16;
constexpr int UdpPanelBlock = 15;

// Write frame address of record n byte i: 0x1000 + (n-1)*117 + i.
constexpr quint16 recordWriteAddress(int n, int i) {
    return static_cast<quint16>(RecordWriteBase + (n - 1) * ChannelRecord::Size + i);
}
// Stores one byte of a serial read at its address; false for an address outside 0 to 1793.
bool storeSerialRead(T04Image& image, int address, quint8 data);
// The byte that a serial read of that address delivers (for emulators and tests).
quint8 serialReadByte(const T04Image& image, int address);
// The data of UDP block n (117 record bytes, or the 40 panel bytes for block 15); empty for
// another n.
QByteArray udpBlock(const T04Image& image, int n);
// Stores the data of UDP block n; false when n is out of range or the data has the wrong size.
bool storeUdpBlock(T04Image& image, int n, const QByteArray& data);
} // namespace T04Map
