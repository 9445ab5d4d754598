/*
 * Answers the configurator from a byte image of the panel's memory, over two protocols that share
 * the image layout. Both devices are passive state machines: receive() takes input and returns
 * what is to be sent, while sending, delays and locking are left to the harness that owns the
 * device. m_readNext carries a read from one call to the next: it holds what was sent last, and
 * acknowledgements are judged against it.
 */
#include "t04device.h"
#include "crc16.h"

namespace {
// char may be signed; without the cast, bytes from 0x80 up would turn negative and spoil the
// addresses put together with |.
quint8 at(const QByteArray& b, int i) {
    return static_cast<quint8>(b.at(i));
}
QByteArray bytes4(quint8 a, quint8 b, quint8 c, quint8 d) {
    QByteArray f(4, '\0');
    f[0] = static_cast<char>(a);
    f[1] = static_cast<char>(b);
    f[2] = static_cast<char>(c);
    f[3] = static_cast<char>(d);
    return f;
}
constexpr quint16 RecordWriteBase = 0x1000;
} // namespace

QByteArray T04Memory::dump(const QByteArray& memory) {
    QByteArray out;
    for (int i = 0; i < memory.size(); ++i)
        out += QByteArray::number(i, 16).rightJustified(4, '0') + ' ' +
               QByteArray::number(at(memory, i), 16).rightJustified(2, '0') + '\n';
    return out;
}

T04SerialDevice::T04SerialDevice(const T04SerialFaults& f)
    : m_faults(f), m_memory(T04Memory::Size, '\0') {}

// Bytes may arrive in pieces of any size: frames are cut by count alone, and up to three left-over
// bytes wait in m_pending. Six bytes give one frame and leave two.
QList<QByteArray> T04SerialDevice::receive(const QByteArray& bytes) {
    QList<QByteArray> out;
    m_pending += bytes;
    while (m_pending.size() >= 4) {
        const QByteArray f = m_pending.left(4);
        m_pending.remove(0, 4);
        out += handle(f);
    }
    return out;
}

// Low address byte first: offset 300 is 0x012C and goes out as 21 2C 01 and the data.
QByteArray T04SerialDevice::readFrame(int offset) const {
    if (offset >= T04Memory::ReadEnd)
        return bytes4(0x21, T04Memory::ReadEnd & 0xFF, T04Memory::ReadEnd >> 8, 0);
    return bytes4(0x21, static_cast<quint8>(offset & 0xFF), static_cast<quint8>(offset >> 8),
                  at(m_memory, offset));
}

// Counts, logs and carries out the frame first and applies silence last, so a silent device still
// stores writes and moves its read along.
QList<QByteArray> T04SerialDevice::handle(const QByteArray& f) {
    ++m_frames;
    m_log.push_back(f);
    const quint8 cmd = at(f, 0);
    const int addr = at(f, 1) | (at(f, 2) << 8);
    const quint8 data = at(f, 3);
    QByteArray reply;
    switch (cmd) {
    case 0x23:
        ++m_polls;
        if (m_faults.pollFrameAt > 0 && m_polls == m_faults.pollFrameAt)
            reply = bytes4(0x23, 0, 0, 0);
        else
            reply = QByteArray(1, static_cast<char>(m_faults.pollReply));
        break;
    case 0x3B:
    case 0x3A: {
        ++m_writeFrames;
        int offset = -1;
        if (cmd == 0x3B && addr >= RecordWriteBase &&
            addr < RecordWriteBase + T04Memory::PanelOffset)
            offset = addr - RecordWriteBase;
        else if (cmd == 0x3A && addr < T04Memory::PanelSize)
            offset = T04Memory::PanelOffset + addr;
        reply = QByteArray(1, offset >= 0 ? '\x01' : '\x15');
        // With an empty reply or a stray four-byte frame only the answer is spoiled: the data is
        // still stored if its address is valid.
        if (m_faults.writeFaultAt > 0 && m_writeFrames == m_faults.writeFaultAt) {
            reply = m_faults.writeFaultReply;
            // A rejected or failed frame is not stored.
            if (reply.size() == 1 && at(reply, 0) != 0x01)
                offset = -1;
        }
        if (offset >= 0)
            m_memory[offset] = static_cast<char>(data);
        break;
    }
    case 0x21:
        // Request and acknowledgement of offset 0 differ only in the last byte, 0 or 1. A request
        // restarts the read from any state.
        if (addr == 0 && data == 0) {
            // The read request (again, when the first frame was lost).
            m_readNext = 0;
            m_repeatsDone = 0;
            reply = readFrame(0);
            ++m_readSent;
        } else if (data == 1 && m_readNext >= 0 && addr == m_readNext) {
            if (addr >= T04Memory::ReadEnd) {
                m_readNext = -1;
            } else if (addr == m_faults.stallReadAt) {
                // Stalled: the acknowledgement is taken and nothing follows.
            } else if (addr == m_faults.repeatReadAt && m_repeatsDone < m_faults.repeatReadTimes) {
                // m_readNext stays, so the same acknowledgement is accepted again: with
                // repeatReadTimes 2 the frame goes out three times in all before the next offset.
                ++m_repeatsDone;
                reply = readFrame(addr);
                ++m_readSent;
            } else {
                m_readNext = addr + 1;
                reply = readFrame(m_readNext);
                ++m_readSent;
            }
        }
        break;
    default:
        break;
    }
    // With 3, frames 1 to 3 are answered and the fourth is the first without an answer.
    if (m_faults.silentAfter >= 0 && m_frames > m_faults.silentAfter)
        return {};
    if (reply.isEmpty())
        return {};
    if (m_faults.doubleAt > 0 && m_frames == m_faults.doubleAt)
        reply += reply;
    return {reply};
}

T04UdpDevice::T04UdpDevice(const T04UdpFaults& f) : m_faults(f), m_memory(T04Memory::Size, '\0') {}

QList<DatagramDevice::Out> T04UdpDevice::reply(const QByteArray& bytes, int delayMs) const {
    QList<Out> out;
    if (m_faults.oversize)
        out << Out{QByteArray(300, 'Z'), delayMs, m_faults.via};
    out << Out{bytes, delayMs, m_faults.via};
    return out;
}

// Twelve header bytes come first: the tag, the size and the number, the last two high byte first.
// The size counts the number's two bytes: 119 for a record, 42 for the panel block. Unlike in
// write blocks, no CRC follows.
QByteArray T04UdpDevice::readBlock(const QByteArray& memory, int n) {
    QByteArray b("AT+RDY0=");
    const bool panel = n == 15;
    const int size = panel ? T04Memory::PanelSize : T04Memory::RecordSize;
    b += '\0';
    b += static_cast<char>(size + 2);
    b += '\0';
    b += static_cast<char>(n);
    b += memory.mid(panel ? T04Memory::PanelOffset : n * T04Memory::RecordSize, size);
    return b;
}

QList<DatagramDevice::Out> T04UdpDevice::sendReadBlock(int n) {
    // Set before the faults are looked at, so a lost block still counts as the last one sent. With
    // readLostAt 4, acknowledging 3 sends nothing; acknowledging 3 again matches m_readNext - 1
    // and brings block 4.
    m_readNext = n;
    if (n > 15)
        return reply("AT+RDYE");
    if (n == m_faults.readLostAt && !m_readLostDone) {
        m_readLostDone = true;
        return {};
    }
    ++m_readSent;
    if (n == m_faults.armAtReadBlock)
        return reply("ARM");
    return reply(readBlock(m_memory, n), n == m_faults.readPauseAt ? m_faults.readPauseMs : 0);
}

QList<DatagramDevice::Out> T04UdpDevice::receive(const QByteArray& d) {
    // Nothing is carried out either: unlike the silent serial device, this one stores no blocks.
    if (m_faults.silent)
        return {};
    if (d == "AT+CONFIG") {
        // The same command has two meanings: after AT+FPDE it closes the write, and clearing the
        // flag makes the next one an ordinary query again.
        if (m_afterFpde) {
            m_afterFpde = false;
            m_writeEnded = true;
            if (m_faults.noFinalGood)
                return {};
            return reply("GOOD");
        }
        return reply(m_faults.armIdle ? "ARM" : "OK");
    }
    if (d == "AT+DATF") {
        m_afterFpde = false;
        m_writeEnded = false;
        return reply("READY");
    }
    if (d == "AT+FPDE") {
        m_afterFpde = true;
        return reply(m_faults.badToFpde ? "BAD" : "GOOD");
    }
    if (d.startsWith("AT+FPD0=")) {
        const int len = static_cast<int>(d.size());
        // 12 header bytes, 117 or 40 of data and 2 of CRC.
        if (len != 131 && len != 54) {
            ++m_refused;
            return {};
        }
        const int size = len - 14;
        const int n = (at(d, 10) << 8) | at(d, 11);
        const int lenField = (at(d, 8) << 8) | at(d, 9);
        const QByteArray data = d.mid(12, size);
        // Low byte first, unlike the two header fields. The CRC covers the data alone.
        const quint16 crc = static_cast<quint16>(at(d, len - 2) | (at(d, len - 1) << 8));
        // The length must fit the number, which keeps the replace() below inside the image and the
        // image at its size.
        const bool numberOk = len == 131 ? (n >= 0 && n < 15) : n == 15;
        if (lenField != size + 2 || !numberOk || crc != BlockCrc(data)) {
            ++m_refused;
            return {};
        }
        // Comes before the store, so a block answered with ARM leaves the memory alone; the
        // acknowledgement faults below come after it and affect only the answer.
        if (n == m_faults.armAtBlock)
            return reply("ARM");
        m_memory.replace(n == 15 ? T04Memory::PanelOffset : n * T04Memory::RecordSize, size, data);
        ++m_stored;
        if (n == m_faults.ackNeverAt)
            return {};
        if (n == m_faults.ackLostAt && !m_ackLostDone) {
            m_ackLostDone = true;
            return {};
        }
        const int acked = n == m_faults.ackWrongAt ? n + 1 : n;
        QByteArray ack(2, '\0');
        ack[0] = static_cast<char>(acked >> 8);
        ack[1] = static_cast<char>(acked & 0xFF);
        return reply(ack + "OK");
    }
    if (d == "AT+READF") {
        m_ackLostDone = false;
        // A new read loses its block again; a request sent again within a read does not.
        if (m_readNext < 0)
            m_readLostDone = false;
        return sendReadBlock(0);
    }
    // The block number, high byte first, then seven characters. Without the number, AT+RDY0 ends
    // the read further down.
    if (d.size() == 9 && d.mid(2) == "AT+RDY0" && m_readNext >= 0 && m_readNext <= 15) {
        const int b = (at(d, 0) << 8) | at(d, 1);
        if (b == m_readNext) {
            if (b == m_faults.endAfterBlock)
                return sendReadBlock(16);
            return sendReadBlock(b + 1);
        }
        // The acknowledgement of the block before again: the last block was lost.
        if (b == m_readNext - 1)
            return sendReadBlock(m_readNext);
        return {};
    }
    if (d == "AT+RDY0")
        m_readNext = -1;
    return {};
}
