#include "udpport.h"
#include <QMetaObject>
#include <QNetworkDatagram>

UdpPort::UdpPort(QObject* parent) : QObject(parent) {
    connect(&m_socket, &QUdpSocket::readyRead, this, &UdpPort::onReadyRead);
}

bool UdpPort::setLocalPort(quint16 port) {
    if (m_socket.state() != QAbstractSocket::UnconnectedState)
        m_socket.close();
    // IPv4 only: binding to Any would report IPv4 senders as mapped IPv6 addresses that do
    // not compare equal to the device's address. Shared, so that a socket on one address of
    // the same port (a device on this machine) can bind beside it.
    return m_socket.bind(QHostAddress::AnyIPv4, port,
                         QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
}

void UdpPort::close() {
    m_socket.close();
}

quint16 UdpPort::localPort() const {
    return m_socket.localPort();
}

void UdpPort::setRemote(const QHostAddress& host, quint16 port) {
    m_remoteHost = host;
    m_remotePort = port;
}

bool UdpPort::send(const QByteArray& datagram) {
    if (m_remoteHost.isNull() || m_remotePort == 0)
        return false;
    return m_socket.writeDatagram(datagram, m_remoteHost, m_remotePort) == datagram.size();
}

void UdpPort::onReadyRead() {
    // Every pending datagram is taken: one left unread stops further readyRead signals.
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram d = m_socket.receiveDatagram();
        if (!d.isValid())
            continue;
        const QByteArray data = d.data();
        const QHostAddress sender = d.senderAddress();
        const quint16 senderPort = static_cast<quint16>(d.senderPort());
        QMetaObject::invokeMethod(
            this,
            [this, data, sender, senderPort] {
                m_last = data;
                emit datagramReceived(static_cast<int>(data.size()), sender, senderPort);
            },
            Qt::QueuedConnection);
    }
}
