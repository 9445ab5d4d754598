#include "framedevice.h"

QByteArray FrameDevice::feed(const QByteArray& bytes) {
    QByteArray out;
    for (const char ch : bytes) {
        // Resynchronise: a frame starts with one of the two commands.
        if (m_pending.isEmpty() && static_cast<quint8>(ch) != CmdPoll &&
            static_cast<quint8>(ch) != CmdWrite)
            continue;
        m_pending.append(ch);
        if (m_pending.size() < DevFrame::Size)
            continue;
        const DevFrame f = DevFrame::fromBytes(m_pending.constData());
        m_pending.clear();
        out += handleFrame(f);
    }
    return out;
}

QList<QByteArray> FrameDevice::receive(const QByteArray& bytes) {
    const QByteArray reply = feed(bytes);
    if (reply.isEmpty())
        return {};
    return {reply};
}

QByteArray FrameDevice::handleFrame(const DevFrame& f) {
    ++m_frames;
    if (m_faults.silentAfter > 0 && m_frames > m_faults.silentAfter)
        return {};
    QByteArray prefix;
    if (m_faults.garbageFrame > 0 && m_frames == m_faults.garbageFrame)
        prefix = QByteArray::fromHex("7fff00a55aee");
    if (m_faults.checkCrc && !f.crcValid())
        return prefix + char(ReplyNak);
    if (f.Cmd == CmdPoll) {
        ++m_polls;
        return prefix + char(m_faults.wrongType ? ReplyWrongType : ReplyAck);
    }
    ++m_writeFrames;
    if (m_faults.nakFrame > 0 && m_writeFrames == m_faults.nakFrame && !m_nakDone) {
        m_nakDone = true;
        return prefix + char(ReplyNak);
    }
    m_log.push_back(f);
    if (m_faults.writeFailFrame > 0 && m_writeFrames == m_faults.writeFailFrame)
        return prefix + char(ReplyWriteFail);
    const quint16 a = f.address();
    if (!m_written[a]) {
        m_written[a] = true;
        m_order.push_back(a);
    }
    m_memory[a] = f.Data;
    return prefix + char(ReplyAck);
}

QByteArray FrameDevice::dump() const {
    QByteArray out;
    for (const quint16 a : m_order)
        out += QByteArray::number(a, 16).rightJustified(4, '0') + ' ' +
               QByteArray::number(m_memory[a], 16).rightJustified(2, '0') + '\n';
    return out;
}
