#pragma once
#include "bytedevice.h"
#include "devframe.h"
#include <QByteArray>
#include <QtGlobal>
#include <array>
#include <vector>

// Faults a simulated device can be asked to show.
struct FrameFaults {
    int nakFrame = 0;       // answer the n-th write frame (1-based) with NAK once
    bool wrongType = false; // answer every poll with "wrong device type"
    int writeFailFrame = 0; // answer the n-th write frame with "storage failure"
    int silentAfter = 0;    // stop answering after this many frames (0: never)
    int garbageFrame = 0;   // before the reply to the n-th frame, send garbage bytes
    int hangupAfter = 0;    // after this many frames the line is hung up (by the owner)
    bool checkCrc = true;   // frames with a wrong CRC are answered with NAK
};

// A device of the serial frame link, without the line: takes the bytes the configurator sends,
// answers each complete frame with one reply byte and stores written bytes in its memory.
// Faults can be asked for: they make the device answer the way a faulty or foreign device
// would.
class FrameDevice : public ByteDevice {
public:
    using Faults = FrameFaults;

    explicit FrameDevice(const Faults& f = Faults()) : m_faults(f) { m_memory.fill(0xFF); }

    // Feeds received bytes; returns the bytes to send back.
    QByteArray feed(const QByteArray& bytes);
    // The replies to one arrival go out together, as one write.
    QList<QByteArray> receive(const QByteArray& bytes) override;
    std::unique_ptr<ByteDevice> clone() const override {
        return std::make_unique<FrameDevice>(*this);
    }
    // Answers the n-th write frame from now (1-based) with NAK once.
    void rejectWriteFrame(int n) {
        m_faults.nakFrame = m_writeFrames + n;
        m_nakDone = false;
    }

    const std::array<quint8, 65536>& memory() const { return m_memory; }
    // Addresses written at least once, in the order of their first write.
    const std::vector<quint16>& writtenAddresses() const { return m_order; }
    bool written(quint16 addr) const { return m_written[addr]; }
    int framesReceived() const override { return m_frames; }
    int writeFrames() const { return m_writeFrames; }
    int polls() const { return m_polls; }
    bool hangupDue() const override {
        return m_faults.hangupAfter > 0 && m_frames >= m_faults.hangupAfter;
    }
    // Every write frame in order of arrival.
    const std::vector<DevFrame>& writeLog() const { return m_log; }
    // Text dump of the written addresses: "address data" in hexadecimal, one per line.
    QByteArray dump() const override;

private:
    QByteArray handleFrame(const DevFrame& f);

    Faults m_faults;
    QByteArray m_pending;
    std::array<quint8, 65536> m_memory{};
    std::array<bool, 65536> m_written{};
    std::vector<quint16> m_order;
    std::vector<DevFrame> m_log;
    int m_frames = 0;
    int m_writeFrames = 0;
    int m_polls = 0;
    bool m_nakDone = false;
};
