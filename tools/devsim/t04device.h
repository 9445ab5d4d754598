#pragma once
#include "bytedevice.h"
#include "udpharness.h"
#include <QByteArray>
#include <QList>
#include <vector>

// The configuration memory of a Tavris-04M panel or LTK M communicator as the emulator keeps
// it: fifteen 117-byte channel records and the 40-byte panel block, 1795 bytes, in that order.
namespace T04Memory {
constexpr int RecordSize = 117;
constexpr int Records = 15;
constexpr int PanelOffset = Records * RecordSize; // 1755
constexpr int PanelSize = 40;
constexpr int Size = PanelOffset + PanelSize; // 1795
// Serial reads deliver bytes 0 to 1793 at their offsets; address 1794 ends the stream.
constexpr int ReadEnd = 1794;
// Text dump: "offset data" in hexadecimal, one line per byte.
QByteArray dump(const QByteArray& memory);
} // namespace T04Memory

// Faults of the serial device. Frames are counted from 1 in order of arrival.
struct T04SerialFaults {
    int silentAfter = -1;       // answer nothing once this many frames have come (0: never answer)
    quint8 pollReply = 0x01;    // the answer to a poll: 01, or 15, 02, 25 to show those replies
    int pollFrameAt = 0;        // answer the n-th poll with a device poll frame 23 00 00 00
    int writeFaultAt = 0;       // the n-th write frame gets writeFaultReply instead of 01 ...
    QByteArray writeFaultReply; // ... (empty: no answer at all; 21 .. ..: a stray read frame)
    int doubleAt = 0;           // the n-th frame gets its answer twice, in one write
    int repeatReadAt = -1;      // the read frame of this address goes out again ...
    int repeatReadTimes = 0;    // ... this many times, each after its acknowledgement
    int stallReadAt = -1;       // the read stops after the frame of this address
    int hangupAfter = 0;        // hang up once this many frames have come
};

// The serial side of the device: 4-byte frames without CRC. Writes fill the memory (0x3B at
// 0x1000 + offset for the records, 0x3A at 0 to 39 for the panel block), every 0x23 frame is
// answered with 01, and 21 00 00 00 starts a read: one frame 21 lo hi data per offset 0 to
// 1793, each sent when the previous one is acknowledged (21 lo hi 01), then 21 02 07 00.
class T04SerialDevice : public ByteDevice {
public:
    explicit T04SerialDevice(const T04SerialFaults& f = {});

    QList<QByteArray> receive(const QByteArray& bytes) override;
    int framesReceived() const override { return m_frames; }
    bool hangupDue() const override {
        return m_faults.hangupAfter > 0 && m_frames >= m_faults.hangupAfter;
    }
    QByteArray dump() const override { return T04Memory::dump(m_memory); }
    std::unique_ptr<ByteDevice> clone() const override {
        return std::make_unique<T04SerialDevice>(*this);
    }

    void setFaults(const T04SerialFaults& f) { m_faults = f; }
    const QByteArray& memory() const { return m_memory; }
    void preset(const QByteArray& memory) {
        m_memory = memory.leftJustified(T04Memory::Size, '\0', true);
    }
    // Every frame received, in order.
    const std::vector<QByteArray>& log() const { return m_log; }
    int writeFrames() const { return m_writeFrames; }
    int polls() const { return m_polls; }
    // Read frames sent, and acknowledgements taken.
    int readFramesSent() const { return m_readSent; }
    bool reading() const { return m_readNext >= 0; }

private:
    QList<QByteArray> handle(const QByteArray& f);
    QByteArray readFrame(int offset) const;

    T04SerialFaults m_faults;
    QByteArray m_memory;
    QByteArray m_pending;
    std::vector<QByteArray> m_log;
    int m_frames = 0;
    int m_writeFrames = 0;
    int m_polls = 0;
    int m_readNext = -1; // offset of the read frame last sent, -1 outside a read
    int m_readSent = 0;
    int m_repeatsDone = 0;
};

// Faults of the UDP device.
struct T04UdpFaults {
    bool silent = false;
    // Every reply comes from another address on the port, or from another port.
    DatagramDevice::Out::Via via = DatagramDevice::Out::Self;
    bool armIdle = false;     // answer AT+CONFIG with "ARM" instead of "OK"
    int armAtBlock = -1;      // answer write block n (0 to 15) with "ARM"
    int armAtReadBlock = -1;  // send "ARM" instead of read block n
    int ackLostAt = -1;       // no acknowledgement for write block n, the first time
    int ackNeverAt = -1;      // no acknowledgement for write block n, ever
    int ackWrongAt = -1;      // write block n acknowledged with the number n + 1
    bool badToFpde = false;   // answer AT+FPDE with "BAD"
    bool noFinalGood = false; // no answer to the last AT+CONFIG of a write
    int readPauseAt = -1;     // wait readPauseMs before read block n
    int readPauseMs = 0;
    int endAfterBlock = -1; // "AT+RDYE" right after read block n
    int readLostAt = -1;    // read block n not sent the first time (lost on the way)
    bool oversize = false;  // a 300-byte datagram before every reply
};

// The UDP side: ASCII commands, 16 blocks per transfer. "AT+CONFIG" gets "OK" (or "GOOD"
// right after "AT+FPDE"), "AT+DATF" gets "READY", each write block is checked (length, size
// field, number, CRC), stored and acknowledged with 00 n 'O' 'K', "AT+FPDE" gets "GOOD", and
// "AT+READF" gets the 16 blocks, each after the previous one's acknowledgement, then "AT+RDYE".
class T04UdpDevice : public DatagramDevice {
public:
    explicit T04UdpDevice(const T04UdpFaults& f = {});

    QList<Out> receive(const QByteArray& datagram) override;
    QByteArray dump() const override { return T04Memory::dump(m_memory); }
    std::unique_ptr<DatagramDevice> clone() const override {
        return std::make_unique<T04UdpDevice>(*this);
    }

    void setFaults(const T04UdpFaults& f) { m_faults = f; }
    const QByteArray& memory() const { return m_memory; }
    void preset(const QByteArray& memory) {
        m_memory = memory.leftJustified(T04Memory::Size, '\0', true);
    }
    // Write blocks stored (each number once per write), blocks refused, read blocks sent.
    int blocksStored() const { return m_stored; }
    int blocksRefused() const { return m_refused; }
    int readBlocksSent() const { return m_readSent; }
    bool writeEnded() const { return m_writeEnded; }

    // A read block as the device sends it (for tests).
    static QByteArray readBlock(const QByteArray& memory, int n);

private:
    QList<Out> reply(const QByteArray& bytes, int delayMs = 0) const;
    QList<Out> sendReadBlock(int n);

    T04UdpFaults m_faults;
    QByteArray m_memory;
    bool m_afterFpde = false;
    bool m_ackLostDone = false;
    bool m_readLostDone = false;
    bool m_writeEnded = false;
    int m_readNext = -1; // the read block last sent, -1 outside a read
    int m_stored = 0;
    int m_refused = 0;
    int m_readSent = 0;
};
