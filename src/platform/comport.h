#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>

class QTimer;

// The serial port as the configurators use it: open and close, single-byte input and output,
// the free space of the output buffer, one-shot timer triggers counted in 55 ms ticks, a busy
// delay, and two events delivered on the GUI thread by a queued call, so that a handler that
// opens a message box or waits still sees the next event.
class ComPort : public QObject {
    Q_OBJECT
public:
    static constexpr int TickMs = 55;

    struct Settings {
        qint32 baudRate = 19200;
        bool softwareFlowControl = false;
        int bufferSize = 4096;
        // The modem lines set after opening (ignored where the line has none).
        bool dtr = true;
        bool rts = true;
    };

    // Trigger periods given in seconds, in ticks: seconds * 1675 div 92 (about 18.2 a second).
    static constexpr int Secs2Ticks(int seconds) { return seconds * 1675 / 92; }

    explicit ComPort(QObject* parent = nullptr);
    ~ComPort() override;

    void setSettings(const Settings& s) { m_settings = s; }
    const Settings& settings() const { return m_settings; }

    // Opens the port, asking the user to choose one when none was chosen before. False on any
    // failure, cancelling the choice included.
    virtual bool open() = 0;
    // Opens the port that was open last, without asking. False when there is none or it fails.
    virtual bool reopen() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual QString portName() const = 0;

    // Free space of the output buffer (0 while closed).
    virtual int outFree() const = 0;
    // Queue bytes for the line. False when they could not be queued: the port is closed, the
    // line was lost, or the driver refused them.
    virtual bool putChar(quint8 c) = 0;
    virtual bool putBlock(const QByteArray& bytes);
    // Number of received bytes not yet taken, and the next of them (-1 when none).
    virtual int charReady() const = 0;
    virtual int getChar() = 0;
    // Waits the given number of ticks without handling window messages; queued output is
    // pushed to the line first.
    virtual void delayTicks(int ticks) = 0;

    // Timer triggers: one-shot countdowns identified by handles. close() disarms them all
    // (they stay usable after a new open); a line lost by itself leaves them running.
    virtual int addTimerTrigger();
    virtual void setTimerTrigger(int handle, int ticks, bool enable);
    virtual bool timerTriggerArmed(int handle) const;
    // Removes every trigger; their handles are no longer recognised.
    virtual void removeAllTriggers();

signals:
    // Bytes have arrived; count is the number waiting.
    void triggerAvail(int count);
    // The trigger with this handle has expired.
    void triggerTimer(int handle);
    // The line was lost (adapter unplugged, peer gone); the port has been closed.
    void lost(const QString& reason);

protected:
    // Stops every trigger's countdown (for close()).
    void disarmAllTriggers();

    Settings m_settings;

private:
    std::map<int, QTimer*> m_triggers;
    int m_nextHandle = 1;
};
