/*
 * Stands in for a serial port with two byte buffers: putChar appends to `sent`, which takeFrames
 * cuts up, and getChar takes waiting input from the front of m_in. Port events are emitted inside
 * the call that causes them, so a directly connected slot has finished before that call returns.
 * m_armed maps trigger handles to ticks, with 0 for disarmed.
 */
#include "fakecomport.h"

bool FakeComPort::open() {
    ++openCalls;
    m_open = openResult;
    return m_open;
}

bool FakeComPort::reopen() {
    ++reopenCalls;
    m_open = openResult;
    return m_open;
}

void FakeComPort::close() {
    ++closeCalls;
    m_open = false;
    // The triggers are disarmed but keep their handles, so setTimerTrigger can arm them again
    // after a reopen.
    for (auto& [handle, ticks] : m_armed)
        ticks = 0;
}

bool FakeComPort::putChar(quint8 c) {
    if (!m_open || failSends)
        return false;
    sent.append(static_cast<char>(c));
    return true;
}

int FakeComPort::getChar() {
    if (m_in.isEmpty())
        return -1;
    // The cast keeps a received 0xFF as 255, distinct from the -1 for empty input.
    const int c = static_cast<quint8>(m_in[0]);
    m_in.remove(0, 1);
    return c;
}

int FakeComPort::addTimerTrigger() {
    const int h = m_nextHandle++;
    m_armed[h] = 0;
    return h;
}

void FakeComPort::setTimerTrigger(int handle, int ticks, bool enable) {
    if (m_armed.count(handle))
        m_armed[handle] = enable ? ticks : 0;
}

bool FakeComPort::timerTriggerArmed(int handle) const {
    return armedTicks(handle) > 0;
}

int FakeComPort::armedTicks(int handle) const {
    const auto it = m_armed.find(handle);
    return it == m_armed.end() ? 0 : it->second;
}

void FakeComPort::removeAllTriggers() {
    m_armed.clear();
}

void FakeComPort::inject(const QByteArray& bytes) {
    m_in += bytes;
    deliver();
}

void FakeComPort::deliver() {
    if (!m_in.isEmpty())
        emit triggerAvail(static_cast<int>(m_in.size()));
}

bool FakeComPort::fire(int handle) {
    if (!timerTriggerArmed(handle))
        return false;
    // Disarmed before the signal, so a slot that arms this trigger again keeps its new ticks.
    m_armed[handle] = 0;
    emit triggerTimer(handle);
    return true;
}

void FakeComPort::loseLine() {
    m_open = false;
    m_in.clear();
    emit lost(QStringLiteral("device removed"));
}

QList<QByteArray> FakeComPort::takeFrames(int frameSize) {
    QList<QByteArray> out;
    // 14 bytes at frameSize 6 give two frames; the last 2 bytes go with the clear.
    for (int i = 0; i + frameSize <= sent.size(); i += frameSize)
        out << sent.mid(i, frameSize);
    sent.clear();
    return out;
}
