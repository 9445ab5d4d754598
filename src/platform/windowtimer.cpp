/*
 * Wraps a repeating QTimer so that asking again for the state or period it already has changes
 * nothing, and passes its ticks on.
 */
#include "windowtimer.h"

WindowTimer::WindowTimer(int intervalMs, QObject* parent) : QObject(parent) {
    m_timer.setSingleShot(false);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &WindowTimer::timeout);
}

void WindowTimer::setInterval(int ms) {
    if (ms == m_timer.interval())
        return;
    m_timer.setInterval(ms);
    // A stopped timer stays stopped.
    if (m_timer.isActive())
        m_timer.start();
}

void WindowTimer::setEnabled(bool on) {
    if (on == m_timer.isActive())
        return;
    if (on)
        m_timer.start();
    else
        m_timer.stop();
}
