#pragma once
#include <QObject>
#include <QTimer>

// A repeating window timer that is switched on and off rather than started: switching on a
// timer that already runs leaves its period running from when it was switched on (QTimer's
// start() would begin the period again).
class WindowTimer : public QObject {
    Q_OBJECT
public:
    explicit WindowTimer(int intervalMs = 1000, QObject* parent = nullptr);

    // A new period; a running timer begins it at once.
    void setInterval(int ms);
    int interval() const { return m_timer.interval(); }
    void setEnabled(bool on);
    bool enabled() const { return m_timer.isActive(); }

signals:
    void timeout();

private:
    QTimer m_timer;
};
