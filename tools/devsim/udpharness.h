#pragma once
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>

class QUdpSocket;

// A device as its UDP port sees it: each datagram the configurator sends goes in, and the
// datagrams to send back come out.
class DatagramDevice {
public:
    struct Out {
        // Where a reply comes from: the device's own socket, another address on the same
        // port, or the device's address on another port.
        enum Via { Self, OtherAddress, OtherPort };
        QByteArray bytes;
        int delayMs = 0; // after the datagram it answers
        Via via = Self;
    };
    virtual ~DatagramDevice() = default;

    virtual QList<Out> receive(const QByteArray& datagram) = 0;
    // Text dump of the memory.
    virtual QByteArray dump() const = 0;
    virtual std::unique_ptr<DatagramDevice> clone() const = 0;
};

// Carries a DatagramDevice on a UDP socket bound to one address (127.0.0.2 by default) on the
// configurator's port, sharing it with the configurator's socket on every interface. Replies
// go to the sender of the latest datagram; a call-in goes from the same socket to 127.0.0.1 on
// that port. Can run in a thread of its own: the public calls may come from any thread.
class UdpHarness : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 DefaultPort = 9999;

    UdpHarness(std::unique_ptr<DatagramDevice> device, const QHostAddress& address, quint16 port,
               QObject* parent = nullptr);
    ~UdpHarness() override;

    // Binds the socket (call in the harness's thread); false with the reason in error().
    bool start();
    QString error() const { return m_error; }
    QHostAddress address() const { return m_address; }
    quint16 port() const { return m_port; }

    // Sends a datagram to 127.0.0.1 on the port: from the device's socket, or from another
    // address or port (a second caller).
    void callIn(const QByteArray& datagram,
                DatagramDevice::Out::Via via = DatagramDevice::Out::Self);
    // Sends a datagram to the sender of the latest datagram, unasked.
    void sendToPeer(const QByteArray& datagram,
                    DatagramDevice::Out::Via via = DatagramDevice::Out::Self);

    template <class D> D snapshot() const {
        std::lock_guard<std::mutex> g(m_mutex);
        return dynamic_cast<const D&>(*m_device);
    }
    void withDevice(const std::function<void(DatagramDevice&)>& f);
    QByteArray dump() const;
    int datagramsReceived() const;
    // Every datagram received, in order.
    QList<QByteArray> received() const;

signals:
    void datagramHandled();

private:
    void onReadyRead();
    void sendVia(DatagramDevice::Out::Via via, const QByteArray& bytes, const QHostAddress& to,
                 quint16 toPort);
    QUdpSocket* socketFor(DatagramDevice::Out::Via via);

    mutable std::mutex m_mutex;
    std::unique_ptr<DatagramDevice> m_device;
    QHostAddress m_address;
    quint16 m_port;
    QString m_error;
    QUdpSocket* m_socket = nullptr;
    QUdpSocket* m_otherAddress = nullptr;
    QUdpSocket* m_otherPort = nullptr;
    QHostAddress m_peer;
    quint16 m_peerPort = 0;
    QList<QByteArray> m_received;
};
