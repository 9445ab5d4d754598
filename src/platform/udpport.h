#pragma once
#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>

// A UDP endpoint as the network configurators use it: a local port (setting it rebinds), a
// remote host and port, one buffer sent as one datagram, and the event "datagram received"
// delivered by a queued call with the datagram's length and sender.
//
// The socket is bound to every IPv4 interface with address sharing, so a device (or the
// emulator) may bind a more specific address, such as 127.0.0.2, on the same port.
class UdpPort : public QObject {
    Q_OBJECT
public:
    explicit UdpPort(QObject* parent = nullptr);

    // Binds to the port on every IPv4 interface; false when it cannot be bound, with the
    // reason in errorString().
    bool setLocalPort(quint16 port);
    quint16 localPort() const;
    bool isBound() const { return m_socket.state() == QAbstractSocket::BoundState; }
    void close();
    QString errorString() const { return m_socket.errorString(); }
    void setRemote(const QHostAddress& host, quint16 port);
    QHostAddress remoteHost() const { return m_remoteHost; }
    quint16 remotePort() const { return m_remotePort; }
    // Sends one datagram to the remote host; false when it could not be sent.
    bool send(const QByteArray& datagram);
    // The last datagram received.
    QByteArray lastDatagram() const { return m_last; }

signals:
    void datagramReceived(int length, const QHostAddress& sender, quint16 senderPort);

private:
    void onReadyRead();

    QUdpSocket m_socket;
    QHostAddress m_remoteHost;
    quint16 m_remotePort = 0;
    QByteArray m_last;
};
