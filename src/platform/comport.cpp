#include "comport.h"
#include <QTimer>

ComPort::ComPort(QObject* parent) : QObject(parent) {}
ComPort::~ComPort() = default;

bool ComPort::putBlock(const QByteArray& bytes) {
    bool ok = true;
    for (const char c : bytes)
        ok = putChar(static_cast<quint8>(c)) && ok;
    return ok;
}

int ComPort::addTimerTrigger() {
    const int handle = m_nextHandle++;
    auto* t = new QTimer(this);
    t->setSingleShot(true);
    t->setTimerType(Qt::PreciseTimer);
    connect(t, &QTimer::timeout, this, [this, handle] { emit triggerTimer(handle); });
    m_triggers[handle] = t;
    return handle;
}

void ComPort::setTimerTrigger(int handle, int ticks, bool enable) {
    const auto it = m_triggers.find(handle);
    if (it == m_triggers.end())
        return;
    if (enable && ticks > 0)
        it->second->start(ticks * TickMs);
    else
        it->second->stop();
}

bool ComPort::timerTriggerArmed(int handle) const {
    const auto it = m_triggers.find(handle);
    return it != m_triggers.end() && it->second->isActive();
}

void ComPort::removeAllTriggers() {
    for (auto& [handle, timer] : m_triggers) {
        timer->stop();
        timer->deleteLater();
    }
    m_triggers.clear();
}

void ComPort::disarmAllTriggers() {
    for (auto& [handle, timer] : m_triggers)
        timer->stop();
}
