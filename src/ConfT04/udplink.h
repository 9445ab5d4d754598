#pragma once
#include "t04linkui.h"
#include "udpport.h"
#include "windowtimer.h"
#include <QHostAddress>
#include <QObject>
#include <bitset>

class UsbLink;

// The UDP link of ConfT04: "LAN" to a typed address, "Удаленная" to a device that calls in.
// A keep-alive every second, the write in 16 CRC-protected blocks and the read in 16
// acknowledged blocks. The connect, write and read commands wait inside themselves while
// datagram and timer events move the state on.
class UdpLink : public QObject {
    Q_OBJECT
public:
    enum State {
        Connecting = 0,
        Ready = 1,
        WaitBlockAck = 3,
        WaitWriteReady = 5,
        StepDone = 6,
        Failed = 7,
        WaitWriteResult = 8,
        Reading = 9,
        ReadDone = 10
    };
    static constexpr int DefaultPort = 9999;
    static constexpr int RemoteDefaultPort = 9990;
    static constexpr int MaxDatagram = 255;

    UdpLink(UdpPort& socket, UsbLink& usb, T04LinkUi& ui, T04LinkState& state,
            QObject* parent = nullptr);

    // Scales every period and wait of the link (tests only; 1 in the program).
    void setTimeFactor(double factor);

    void lan3Click();
    void remGprsClick();
    // The UDP branch of the write and read starts: true when this link took them.
    bool startWrite();
    bool startRead();
    void close();

    QString panelIp() const { return m_panelIp; }
    QHostAddress remoteHost() const { return m_remoteHost; }
    quint16 remotePort() const { return m_remotePort; }
    WindowTimer& timerUdp() { return m_timerUdp; }
    WindowTimer& timerWaitAck() { return m_timerWaitAck; }
    WindowTimer& timerWaitBlock() { return m_timerWaitBlock; }

private:
    enum class Wait { Done, Closing, Failed, Ended };

    void onDatagram(int length, const QHostAddress& sender, quint16 senderPort);
    void onTimerUdp();
    void onTimerWaitAck();
    void onTimerWaitBlock();
    void readStep(const QByteArray& d);

    bool send(const QByteArray& bytes, int txLen);
    bool sendRaw(const QByteArray& bytes);
    int portFromEdit(int fallback) const;
    bool bind(int port);
    int ticks(int n) const;
    // Waits in passes of WaitTicks(passTicks) until the state is `until`.
    Wait waitFor(int until, int passTicks);
    // Waits for the connect reply after the connect command's first part; the status then
    // says doneStatus (unless empty), or failedStatus when no reply came.
    bool waitConnected(int passes, const QString& doneStatus, const QString& failedStatus);
    void connectFailed(const QString& status);
    void writeFailed(const QString& text);
    void readFailed();
    void endAbandoned();
    bool fromDevice(const QHostAddress& sender, quint16 senderPort) const;

    UdpPort& m_socket;
    UsbLink& m_usb;
    T04LinkUi& m_ui;
    T04LinkState& m_st;
    WindowTimer m_timerUdp;
    WindowTimer m_timerWaitAck;
    WindowTimer m_timerWaitBlock;
    double m_timeFactor = 1.0;

    QString m_panelIp = QStringLiteral("192.168.1.249");
    QHostAddress m_remoteHost;
    quint16 m_remotePort = 0;
    QByteArray m_tx;
    int m_txLen = 0;
    int m_retries = 0;

    // The remote command waits for a call; the first caller of this wait, if any.
    bool m_waitingForCall = false;
    bool m_callTaken = false;
    QHostAddress m_caller;
    quint16 m_callerPort = 0;
    // A transfer ended by the device (armed): its message has been shown.
    bool m_transferEnded = false;
    bool m_inTransfer = false;
    std::bitset<16> m_blocksRead;
};
