#pragma once
#include "comport.h"
#include <map>

// A ComPort for tests: records every byte put on the line, takes injected replies, and lets
// the test fire timer triggers by hand instead of waiting for them.
class FakeComPort : public ComPort {
    Q_OBJECT
public:
    explicit FakeComPort(QObject* parent = nullptr) : ComPort(parent) {}

    bool openResult = true;  // what open() and reopen() report
    int outFreeValue = 4096; // the free output space while open
    int openCalls = 0;
    int reopenCalls = 0;
    int closeCalls = 0;
    int delayedTicks = 0;   // sum of busy delays
    bool failSends = false; // every send fails (a driver refusing bytes)
    QByteArray sent;        // every byte put on the line

    bool open() override;
    bool reopen() override;
    void close() override;
    bool isOpen() const override { return m_open; }
    QString portName() const override { return QStringLiteral("/dev/fake"); }
    int outFree() const override { return m_open ? outFreeValue : 0; }
    bool putChar(quint8 c) override;
    int charReady() const override { return static_cast<int>(m_in.size()); }
    int getChar() override;
    void delayTicks(int ticks) override { delayedTicks += ticks; }

    int addTimerTrigger() override;
    void setTimerTrigger(int handle, int ticks, bool enable) override;
    bool timerTriggerArmed(int handle) const override;
    void removeAllTriggers() override;
    int armedTicks(int handle) const; // ticks of the last arming, 0 when disarmed

    // Puts bytes into the input and delivers the event at once (as the queued call would).
    void inject(const QByteArray& bytes);
    // Puts bytes into the input without the event, as when the event is still on its way.
    void receive(const QByteArray& bytes) { m_in += bytes; }
    // Delivers the event for the bytes waiting (nothing when none are).
    void deliver();
    // Fires an armed trigger; returns false when it was not armed.
    bool fire(int handle);
    // Simulates the adapter going away: the port closes by itself, the triggers keep running.
    void loseLine();

    // Frames sent, split at frameSize bytes; takes them from `sent`.
    QList<QByteArray> takeFrames(int frameSize = 6);

private:
    bool m_open = false;
    QByteArray m_in;
    std::map<int, int> m_armed;
    int m_nextHandle = 1;
};
