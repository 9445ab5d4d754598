#pragma once
#include "udpharness.h"
#include <QThread>
#include <QUdpSocket>
#include <memory>

// A UDP port free on this machine just now. Tests take their ports from here rather than fixed
// numbers, so that test programs running at the same time (two builds, two checkouts) never
// share one: a shared port would carry one program's datagrams to the other's device.
inline quint16 freeUdpPort() {
    QUdpSocket probe;
    if (!probe.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress))
        return 0;
    return probe.localPort();
}

// A simulated UDP device in a thread of its own, bound to 127.0.0.x on the given port beside
// the configurator's socket. For end-to-end tests of the network links.
class UdpRig {
public:
    UdpRig(std::unique_ptr<DatagramDevice> device, quint16 port,
           const QHostAddress& address = QHostAddress(QStringLiteral("127.0.0.2"))) {
        m_dev = new UdpHarness(std::move(device), address, port);
        m_dev->moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(
            m_dev, [this] { m_ok = m_dev->start(); }, Qt::BlockingQueuedConnection);
    }
    ~UdpRig() {
        QMetaObject::invokeMethod(
            m_dev, [this] { delete m_dev; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    UdpRig(const UdpRig&) = delete;
    UdpRig& operator=(const UdpRig&) = delete;

    bool ok() const { return m_ok; }
    QString error() const { return m_dev->error(); }
    UdpHarness& device() { return *m_dev; }
    template <class D> D snapshot() const { return m_dev->snapshot<D>(); }

private:
    QThread m_thread;
    UdpHarness* m_dev = nullptr;
    bool m_ok = false;
};
