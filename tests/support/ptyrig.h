#pragma once
#include "ptydevice.h"
#include "serialcomport.h"
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

// A simulated device on a pseudo-terminal, running in a thread of its own, and a real
// SerialComPort that opens it. For end-to-end tests of the configurators.
class PtyRig {
public:
    explicit PtyRig(const FrameFaults& faults = {}, int replyDelayMs = 1)
        : PtyRig(std::make_unique<FrameDevice>(faults), replyDelayMs) {}
    explicit PtyRig(std::unique_ptr<ByteDevice> device, int replyDelayMs = 0) {
        m_dev = new PtyDevice(std::move(device));
        m_dev->setReplyDelayMs(replyDelayMs);
        m_dev->moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(
            m_dev, [this] { m_ok = m_dev->start(); }, Qt::BlockingQueuedConnection);
        const QString path = m_dev->slavePath();
        port = std::make_unique<SerialComPort>([path] { return std::optional<QString>(path); });
    }
    ~PtyRig() {
        port.reset();
        QMetaObject::invokeMethod(
            m_dev, [this] { delete m_dev; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    PtyRig(const PtyRig&) = delete;
    PtyRig& operator=(const PtyRig&) = delete;

    bool ok() const { return m_ok; }
    QString path() const { return m_dev->slavePath(); }
    PtyDevice& device() { return *m_dev; }
    template <class D = FrameDevice> D snapshot() const { return m_dev->snapshot<D>(); }

    // Runs the event loop until cond() holds or ms have passed; returns cond(). A real event
    // loop (not QTest::qWait, which sleeps between its rounds) so events are handled as soon
    // as they arrive, as in the running program.
    static bool waitFor(const std::function<bool()>& cond, int ms) {
        if (cond())
            return true;
        QEventLoop loop;
        QTimer check;
        check.setInterval(2);
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (cond())
                loop.quit();
        });
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        check.start();
        deadline.start(ms);
        loop.exec();
        return cond();
    }

    std::unique_ptr<SerialComPort> port;

private:
    QThread m_thread;
    PtyDevice* m_dev = nullptr;
    bool m_ok = false;
};
