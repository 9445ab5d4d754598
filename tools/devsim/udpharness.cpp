/*
 * Puts a DatagramDevice on real UDP sockets. Each valid datagram read from m_socket passes through
 * the device under m_mutex, and the answers go back to its sender, at once or by a timer, through
 * the socket their via names. start() must succeed before anything is received, and it belongs in
 * the harness's own thread, as the sockets are its children. callIn() and sendToPeer() post their
 * work to that thread.
 */
#include "udpharness.h"
#include <QMetaObject>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

namespace {
constexpr auto Shared = QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint;
} // namespace

UdpHarness::UdpHarness(std::unique_ptr<DatagramDevice> device, const QHostAddress& address,
                       quint16 port, QObject* parent)
    : QObject(parent), m_device(std::move(device)), m_address(address), m_port(port),
      m_peer(QHostAddress::LocalHost), m_peerPort(port) {}

UdpHarness::~UdpHarness() = default;

bool UdpHarness::start() {
    m_socket = new QUdpSocket(this);
    if (!m_socket->bind(m_address, m_port, Shared)) {
        m_error = m_socket->errorString();
        return false;
    }
    connect(m_socket, &QUdpSocket::readyRead, this, &UdpHarness::onReadyRead);
    return true;
}

QUdpSocket* UdpHarness::socketFor(DatagramDevice::Out::Via via) {
    switch (via) {
    case DatagramDevice::Out::Self:
        return m_socket;
    case DatagramDevice::Out::OtherAddress:
        if (!m_otherAddress) {
            // The next loopback address on the same port.
            m_otherAddress = new QUdpSocket(this);
            m_otherAddress->bind(QHostAddress(m_address.toIPv4Address() + 1), m_port, Shared);
        }
        return m_otherAddress;
    case DatagramDevice::Out::OtherPort:
        if (!m_otherPort) {
            m_otherPort = new QUdpSocket(this);
            // Port 0 lets the system pick a free one.
            m_otherPort->bind(m_address, 0);
        }
        return m_otherPort;
    }
    return m_socket;
}

void UdpHarness::sendVia(DatagramDevice::Out::Via via, const QByteArray& bytes,
                         const QHostAddress& to, quint16 toPort) {
    if (QUdpSocket* s = socketFor(via))
        s->writeDatagram(bytes, to, toPort);
}

void UdpHarness::callIn(const QByteArray& datagram, DatagramDevice::Out::Via via) {
    QMetaObject::invokeMethod(
        this, [this, datagram, via] { sendVia(via, datagram, QHostAddress::LocalHost, m_port); },
        Qt::QueuedConnection);
}

// The peer is looked up when the queued call runs, not when it is made: the latest sender by then
// gets the datagram, or localhost on the harness's port number if none has come.
void UdpHarness::sendToPeer(const QByteArray& datagram, DatagramDevice::Out::Via via) {
    QMetaObject::invokeMethod(
        this, [this, datagram, via] { sendVia(via, datagram, m_peer, m_peerPort); },
        Qt::QueuedConnection);
}

void UdpHarness::onReadyRead() {
    while (m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram d = m_socket->receiveDatagram();
        if (!d.isValid())
            continue;
        m_peer = d.senderAddress();
        m_peerPort = static_cast<quint16>(d.senderPort());
        QList<DatagramDevice::Out> outs;
        {
            // Released before sending and before the signal, so a slot may call dump() or
            // withDevice(), which lock the same non-recursive mutex.
            std::lock_guard<std::mutex> g(m_mutex);
            m_received << d.data();
            outs = m_device->receive(d.data());
        }
        // Copies, so that a delayed answer goes to whoever asked even if another sender has since
        // replaced m_peer.
        const QHostAddress to = m_peer;
        const quint16 toPort = m_peerPort;
        for (const DatagramDevice::Out& o : std::as_const(outs)) {
            if (o.delayMs <= 0)
                sendVia(o.via, o.bytes, to, toPort);
            else
                QTimer::singleShot(o.delayMs, this,
                                   [this, o, to, toPort] { sendVia(o.via, o.bytes, to, toPort); });
        }
        // Delayed answers may still be waiting at this point.
        emit datagramHandled();
    }
}

// f must not call the accessors that lock: the mutex is already held.
void UdpHarness::withDevice(const std::function<void(DatagramDevice&)>& f) {
    std::lock_guard<std::mutex> g(m_mutex);
    f(*m_device);
}

QByteArray UdpHarness::dump() const {
    std::lock_guard<std::mutex> g(m_mutex);
    return m_device->dump();
}

int UdpHarness::datagramsReceived() const {
    std::lock_guard<std::mutex> g(m_mutex);
    return static_cast<int>(m_received.size());
}

QList<QByteArray> UdpHarness::received() const {
    std::lock_guard<std::mutex> g(m_mutex);
    return m_received;
}
