#pragma once
#include "bytedevice.h"
#include "framedevice.h"
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QSocketNotifier;

// Plays a device on a pseudo-terminal: the configurator opens slavePath() as its serial
// port. The device is any ByteDevice (a frame-link device unless told otherwise). Can run in a
// thread of its own; the accessors lock.
class PtyDevice : public QObject {
    Q_OBJECT
public:
    explicit PtyDevice(const FrameDevice::Faults& faults = {}, QObject* parent = nullptr);
    explicit PtyDevice(std::unique_ptr<ByteDevice> device, QObject* parent = nullptr);
    ~PtyDevice() override;

    // Opens the pseudo-terminal; false (with the reason in error()) when it fails.
    bool start();
    QString slavePath() const { return m_slavePath; }
    QString error() const { return m_error; }
    // Delay before each reply, to play a device that needs time (milliseconds).
    void setReplyDelayMs(int ms) { m_replyDelayMs = ms; }
    // A silent device reads what it is sent and answers nothing (call in the device's thread).
    void setSilent(bool silent) { m_silent = silent; }

    // A copy of the device as it stands (D is the device's own class).
    template <class D = FrameDevice> D snapshot() const {
        std::lock_guard<std::mutex> g(m_mutex);
        return dynamic_cast<const D&>(*m_device);
    }
    // Runs f on the device under the lock (to change its faults while it runs).
    void withDevice(const std::function<void(ByteDevice&)>& f);
    QByteArray dump() const;
    // Microseconds from each reply written to the end of the frame that followed it.
    std::vector<qint64> turnarounds() const;
    bool hungUp() const;

signals:
    void frameHandled();

private:
    void onReadable();
    void hangUp();

    mutable std::mutex m_mutex;
    std::unique_ptr<ByteDevice> m_device;
    int m_master = -1;
    int m_slaveKeep = -1; // held open so that the master sees no hang-up between opens
    QString m_slavePath;
    QString m_error;
    int m_replyDelayMs = 0;
    bool m_hungUp = false;
    bool m_silent = false;
    QSocketNotifier* m_notifier = nullptr;
    QElapsedTimer m_clock;
    qint64 m_lastReplyUs = -1;
    std::vector<qint64> m_turnarounds;
};
