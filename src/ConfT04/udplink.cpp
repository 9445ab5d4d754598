#include "udplink.h"
#include "crc16.h"
#include "imageshell.h"
#include "ipv4.h"
#include "numbers.h"
#include "prompter.h"
#include "usblink.h"
#include <cmath>

namespace {
const QString ConfCaption = QStringLiteral("Конфигурирование");
const QString LinkCaption = QStringLiteral("Связь с устройством");
const QString RemoteFailed = QStringLiteral("Нет связи с удаленным устройством. Автономный режим.");
constexpr int UdpTimerMs = 1000;
constexpr int WaitAckMs = 5000;
constexpr int WaitBlockMs = 10000;

quint8 at(const QByteArray& d, int i) {
    return static_cast<quint8>(d.at(i));
}

QByteArray twoBytes(int v) {
    QByteArray b(2, '\0');
    b[0] = static_cast<char>((v >> 8) & 0xFF);
    b[1] = static_cast<char>(v & 0xFF);
    return b;
}
} // namespace

UdpLink::UdpLink(UdpPort& socket, UsbLink& usb, T04LinkUi& ui, T04LinkState& state, QObject* parent)
    : QObject(parent), m_socket(socket), m_usb(usb), m_ui(ui), m_st(state), m_timerUdp(UdpTimerMs),
      m_timerWaitAck(WaitAckMs), m_timerWaitBlock(WaitBlockMs) {
    connect(&m_socket, &UdpPort::datagramReceived, this, &UdpLink::onDatagram);
    connect(&m_timerUdp, &WindowTimer::timeout, this, &UdpLink::onTimerUdp);
    connect(&m_timerWaitAck, &WindowTimer::timeout, this, &UdpLink::onTimerWaitAck);
    connect(&m_timerWaitBlock, &WindowTimer::timeout, this, &UdpLink::onTimerWaitBlock);
}

void UdpLink::setTimeFactor(double factor) {
    m_timeFactor = factor > 0 ? factor : 1.0;
    const auto scaled = [this](int ms) {
        return qMax(1, static_cast<int>(std::lround(ms * m_timeFactor)));
    };
    m_timerUdp.setInterval(scaled(UdpTimerMs));
    m_timerWaitAck.setInterval(scaled(WaitAckMs));
    m_timerWaitBlock.setInterval(scaled(WaitBlockMs));
}

int UdpLink::ticks(int n) const {
    return qMax(0, static_cast<int>(std::lround(n * m_timeFactor)));
}

void UdpLink::close() {
    m_timerUdp.setEnabled(false);
    m_timerWaitAck.setEnabled(false);
    m_timerWaitBlock.setEnabled(false);
    m_socket.close();
}

bool UdpLink::sendRaw(const QByteArray& bytes) {
    return m_socket.send(bytes);
}

bool UdpLink::send(const QByteArray& bytes, int txLen) {
    m_tx = bytes.left(MaxDatagram);
    m_txLen = txLen;
    return sendRaw(m_tx);
}

int UdpLink::portFromEdit(int fallback) const {
    const qint32 v = decimalOr(m_ui.confPortText(), -1);
    // Port 0 or a number beyond 16 bits is no port to bind or send to.
    return v >= 1 && v <= 65535 ? v : fallback;
}

bool UdpLink::bind(int port) {
    if (m_socket.setLocalPort(static_cast<quint16>(port)))
        return true;
    m_ui.prompter().message(
        QStringLiteral("Не удалось открыть UDP-порт %1: %2").arg(port).arg(m_socket.errorString()),
        QStringLiteral("Ошибка"), 0x40010);
    return false;
}

bool UdpLink::fromDevice(const QHostAddress& sender, quint16 senderPort) const {
    bool ok = false;
    const quint32 ip = sender.toIPv4Address(&ok);
    return ok && !m_remoteHost.isNull() && ip == m_remoteHost.toIPv4Address() &&
           senderPort == m_remotePort;
}

void UdpLink::connectFailed(const QString& status) {
    m_ui.setStatusText(status);
    m_timerUdp.setEnabled(false);
    m_ui.disableUi();
    m_ui.enableOfflineItems();
}

bool UdpLink::waitConnected(int passes, const QString& doneStatus, const QString& failedStatus) {
    m_retries = passes;
    for (;;) {
        if (m_st.udpState == Ready) {
            if (!doneStatus.isEmpty())
                m_ui.setStatusText(doneStatus);
            return true;
        }
        if (!m_ui.waitTicks(ticks(50)))
            return false;
        if (--m_retries <= 0) {
            connectFailed(failedStatus);
            return false;
        }
    }
}

void UdpLink::lan3Click() {
    m_usb.closePort();
    // The port comes from the remote-configuration page, which a loaded file may have set:
    // the address box and the failure status name it, so the user sees which port is used.
    const int port = portFromEdit(DefaultPort);
    // The typed text is offered again next time, also when it was refused.
    const std::optional<quint32> ip =
        askPanelAddress(m_ui.prompter(), m_panelIp, m_panelIp,
                        QStringLiteral("Введите IP-адрес ППК (UDP-порт %1)").arg(port));
    if (!ip)
        return;
    // The address as the check read it: "010.1.1.1" is 10.1.1.1, never an octal text.
    const QString address = IpToText(*ip);
    if (!bind(port))
        return;
    m_remoteHost = QHostAddress(address);
    m_remotePort = static_cast<quint16>(port);
    m_socket.setRemote(m_remoteHost, m_remotePort);

    m_ui.setStatusText(QStringLiteral("Соединение с ") + address);
    m_ui.disableUi();
    m_ui.setGaugeVisible(false);
    m_st.linkMode = T04LinkState::Lan;
    m_st.udpState = Connecting;
    m_timerUdp.setEnabled(true);
    waitConnected(19, QStringLiteral("Соединение с ") + address + QStringLiteral(" выполнено."),
                  QStringLiteral("Нет связи с %1:%2 Автономный режим").arg(address).arg(port));
}

void UdpLink::remGprsClick() {
    const int port = portFromEdit(RemoteDefaultPort);
    if (!bind(port))
        return;
    // As for LAN: a serial link left running would enable the form during the wait and its
    // watchdog would write "Нет связи" over the remote link's status.
    m_usb.closePort();
    m_ui.disableUi();
    m_ui.setStatusText(QStringLiteral("Соединение с удаленным ППК."));
    m_ui.setGaugeVisible(false);
    m_st.udpState = Connecting;
    m_retries = 100;
    m_waitingForCall = true;
    m_callTaken = false;
    for (;;) {
        if (m_st.udpState == Ready) {
            m_waitingForCall = false;
            return;
        }
        if (!m_ui.waitTicks(ticks(75))) {
            m_waitingForCall = false;
            return;
        }
        if (m_callTaken) {
            // Only the first caller of this wait counts, and only once the user has seen
            // where it calls from.
            m_waitingForCall = false;
            const QString address = m_caller.toString();
            const bool accepted = confirmRemoteCaller(m_ui.prompter(), address, m_callerPort);
            if (m_ui.closing())
                return;
            if (!accepted) {
                connectFailed(RemoteFailed);
                return;
            }
            m_ui.setWhoLit(true);
            m_remoteHost = m_caller;
            m_remotePort = m_callerPort;
            m_socket.setRemote(m_remoteHost, m_remotePort);
            m_ui.setStatusText(QStringLiteral("IP-адрес удаленного ППК ") + address);
            m_st.linkMode = T04LinkState::Remote;
        }
        if (m_st.linkMode == T04LinkState::Remote) {
            m_waitingForCall = false;
            break;
        }
        m_ui.setStatusText(m_ui.statusText() + QLatin1Char('.'));
        if (--m_retries <= 0) {
            m_waitingForCall = false;
            connectFailed(RemoteFailed);
            return;
        }
    }
    m_timerUdp.setEnabled(true);
    // The caller is known; its connect reply is awaited as the LAN link awaits it.
    waitConnected(19, QString(), RemoteFailed);
}

void UdpLink::onTimerUdp() {
    send(QByteArrayLiteral("AT+CONFIG"), 9);
}

void UdpLink::onTimerWaitAck() {
    if (--m_retries <= 0)
        m_st.udpState = Failed;
    else
        sendRaw(m_tx.left(m_txLen));
}

void UdpLink::onTimerWaitBlock() {
    m_st.udpState = Failed;
}

void UdpLink::onDatagram(int, const QHostAddress& sender, quint16 senderPort) {
    const QByteArray d = m_socket.lastDatagram().left(MaxDatagram);
    const int len = static_cast<int>(d.size());
    if (len == 4 && d == "Who?") {
        if (m_waitingForCall && !m_callTaken) {
            m_callTaken = true;
            m_caller = QHostAddress(sender.toIPv4Address());
            m_callerPort = senderPort;
        }
        return;
    }
    if (!fromDevice(sender, senderPort))
        return;
    if (len == 3 && d == "ARM") {
        m_timerUdp.setEnabled(false);
        m_timerWaitAck.setEnabled(false);
        // An armed device ends a transfer under way; this message is its only one.
        if (m_inTransfer)
            m_transferEnded = true;
        // A device repeating it opens one box: the queue adds none of the same kind.
        tellPanelArmed(m_ui.prompter());
        m_ui.enableUi();
        return;
    }
    switch (m_st.udpState) {
    case Connecting:
        if (len == 2 && d == "OK") {
            m_ui.enableUi();
            m_st.udpState = Ready;
            m_ui.setGaugeVisible(true);
        }
        break;
    case WaitWriteReady:
        if (len == 5 && at(d, 1) == 'E' && at(d, 4) == 'Y') {
            m_st.udpState = WaitBlockAck;
            m_timerWaitAck.setEnabled(false);
        }
        break;
    case WaitBlockAck:
        if (len == 4 && at(d, 0) == ((m_st.recIndex >> 8) & 0xFF) &&
            at(d, 1) == (m_st.recIndex & 0xFF) && at(d, 2) == 'O' && at(d, 3) == 'K') {
            m_st.udpState = StepDone;
            m_timerWaitAck.setEnabled(false);
        }
        break;
    case WaitWriteResult:
        if (len == 4 && at(d, 0) == 'G' && at(d, 3) == 'D') {
            m_st.udpState = StepDone;
            m_timerWaitAck.setEnabled(false);
        } else if (len == 3 && at(d, 0) == 'B' && at(d, 2) == 'D') {
            m_st.udpState = StepDone;
            m_timerWaitAck.setEnabled(false);
            m_ui.prompter().message(QStringLiteral("Ошибка при записи конфигурации"), ConfCaption,
                                    0x40010);
        }
        break;
    case Reading:
        readStep(d);
        break;
    default:
        break;
    }
}

void UdpLink::readStep(const QByteArray& d) {
    const int len = static_cast<int>(d.size());
    if ((len == 129 || len == 52) && at(d, 2) == '+' && at(d, 5) == 'Y') {
        const int b = at(d, 11);
        if (len == 129) {
            if (b > 14)
                return;
            m_timerWaitBlock.setEnabled(false);
            m_st.recIndex = b + 1;
            m_ui.storeImageBlock(b, d.mid(12, 117));
            m_blocksRead.set(static_cast<size_t>(b));
        } else {
            m_timerWaitAck.setEnabled(false);
            m_timerWaitBlock.setEnabled(false);
            m_st.recIndex = b;
            m_ui.storeImageBlock(15, d.mid(12, 40));
            m_blocksRead.set(15);
        }
        // Acknowledgements are resent whole by the resend timer: all nine bytes.
        send(twoBytes(b) + "AT+RDY0", 9);
        m_st.sentBytes += at(d, 9);
        m_ui.setGaugeValue(gaugePercent(m_st.sentBytes, m_st.totalBytes));
        m_timerWaitBlock.setEnabled(true);
        return;
    }
    if (len == 7 && at(d, 2) == '+' && at(d, 6) == 'E') {
        sendRaw(QByteArrayLiteral("AT+RDY0"));
        m_st.udpState = ReadDone;
        m_timerWaitBlock.setEnabled(false);
    }
}

UdpLink::Wait UdpLink::waitFor(int until, int passTicks) {
    for (;;) {
        if (m_ui.closing())
            return Wait::Closing;
        if (m_transferEnded)
            return Wait::Ended;
        if (m_st.udpState == Failed)
            return Wait::Failed;
        if (m_st.udpState == until)
            return Wait::Done;
        if (!m_ui.waitTicks(ticks(passTicks)))
            return Wait::Closing;
    }
}

void UdpLink::endAbandoned() {
    // Ended by the device being armed: its message has been shown; the form is unchanged.
    m_timerWaitAck.setEnabled(false);
    m_timerWaitBlock.setEnabled(false);
    m_ui.setGaugeValue(0);
    m_st.udpState = Ready;
    m_ui.enableUi();
}

void UdpLink::writeFailed(const QString& text) {
    // The link is ready again before the box, which lets events run while it is open.
    m_timerWaitAck.setEnabled(false);
    m_ui.setGaugeValue(0);
    m_st.udpState = Ready;
    m_ui.enableUi();
    m_ui.prompter().message(text, LinkCaption, 0x40010);
}

bool UdpLink::startWrite() {
    if (m_st.udpState != Ready ||
        (m_st.linkMode != T04LinkState::Lan && m_st.linkMode != T04LinkState::Remote))
        return false;
    m_inTransfer = true;
    m_transferEnded = false;
    m_ui.disableUi();
    m_st.totalBytes = 1795;
    m_timerUdp.setEnabled(false);

    const auto finish = [this](Wait w, const QString& text) {
        m_inTransfer = false;
        if (w == Wait::Closing)
            m_timerWaitAck.setEnabled(false);
        else if (w == Wait::Ended)
            endAbandoned();
        else
            writeFailed(text);
    };
    const QString noAnswer = QStringLiteral("Устройство не отвечает");
    const QString blockNoAnswer = QStringLiteral("Устройство не отвечает ");

    m_st.udpState = WaitWriteReady;
    send(QByteArrayLiteral("AT+DATF"), 7);
    m_timerWaitAck.setEnabled(true);
    m_retries = 7;
    Wait w = waitFor(WaitBlockAck, 2);
    if (w != Wait::Done) {
        finish(w, noAnswer);
        return true;
    }
    for (int n = 0; n < 16; ++n) {
        const bool panel = n == 15;
        const QByteArray data = m_ui.imageBlock(n);
        QByteArray block = QByteArrayLiteral("AT+FPD0=");
        block += twoBytes(static_cast<int>(data.size()) + 2);
        block += twoBytes(n);
        block += data;
        const quint16 crc = BlockCrc(data);
        block += static_cast<char>(crc & 0xFF);
        block += static_cast<char>(crc >> 8);
        m_retries = 7;
        m_st.recIndex = n;
        send(block, static_cast<int>(block.size()));
        m_st.udpState = WaitBlockAck;
        m_timerWaitAck.setEnabled(true);
        w = waitFor(StepDone, 5);
        if (w != Wait::Done) {
            finish(w, blockNoAnswer);
            return true;
        }
        m_st.sentBytes += panel ? 42 : 119;
        m_ui.setGaugeValue(gaugePercent(m_st.sentBytes, m_st.totalBytes));
    }
    m_st.udpState = WaitWriteResult;
    send(QByteArrayLiteral("AT+FPDE"), 7);
    m_timerWaitAck.setEnabled(true);
    m_retries = 7;
    w = waitFor(StepDone, 5);
    if (w != Wait::Done) {
        finish(w, noAnswer);
        return true;
    }
    m_st.udpState = WaitWriteResult;
    send(QByteArrayLiteral("AT+CONFIG"), 9);
    m_retries = 19;
    m_timerWaitAck.setEnabled(true);
    w = waitFor(StepDone, 5);
    if (w != Wait::Done) {
        finish(w, noAnswer);
        return true;
    }
    m_inTransfer = false;
    m_timerWaitAck.setEnabled(false);
    m_timerUdp.setEnabled(false);
    m_ui.setGaugeValue(0);
    m_st.udpState = Ready;
    m_ui.enableUi();
    m_ui.prompter().message(QStringLiteral("Запись конфигурации устройства выполнена"), ConfCaption,
                            0x40040);
    return true;
}

void UdpLink::readFailed() {
    // The link is ready again before the box; the form keeps its contents.
    m_timerWaitAck.setEnabled(false);
    m_timerWaitBlock.setEnabled(false);
    m_ui.enableUi();
    m_ui.setGaugeValue(0);
    m_timerUdp.setEnabled(true);
    m_st.udpState = Ready;
    if (m_usb.isOpen())
        m_usb.disarmTriggers();
    m_ui.prompter().message(QStringLiteral("Ошибка при чтение конфигурации."), ConfCaption,
                            0x40010);
}

bool UdpLink::startRead() {
    if (m_st.udpState != Ready ||
        (m_st.linkMode != T04LinkState::Lan && m_st.linkMode != T04LinkState::Remote))
        return false;
    m_inTransfer = true;
    m_transferEnded = false;
    m_blocksRead.reset();
    m_timerUdp.setEnabled(false);
    m_ui.setWrBtnVisible(false);
    m_ui.setItemWrEnabled(false);
    m_st.totalBytes = 1796;
    send(QByteArrayLiteral("AT+READF"), 8);
    m_retries = 7;
    m_st.udpState = Reading;
    m_timerWaitAck.setEnabled(true);
    const Wait w = waitFor(ReadDone, 2);
    m_inTransfer = false;
    switch (w) {
    case Wait::Closing:
        m_timerWaitAck.setEnabled(false);
        m_timerWaitBlock.setEnabled(false);
        return true;
    case Wait::Ended:
        endAbandoned();
        return true;
    case Wait::Failed:
        readFailed();
        return true;
    case Wait::Done:
        break;
    }
    // Only a read that brought every block puts the image on the form.
    if (!m_blocksRead.all()) {
        readFailed();
        return true;
    }
    // The read is over and on the form before its box opens.
    m_timerWaitAck.setEnabled(false);
    m_timerUdp.setEnabled(false);
    m_ui.imageToForm();
    m_ui.setGaugeValue(0);
    m_st.udpState = Ready;
    m_ui.enableUi();
    m_ui.prompter().message(QStringLiteral("Чтение конфигурации выполнено."), ConfCaption, 0x40040);
    return true;
}
