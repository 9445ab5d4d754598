// The UDP link: a poll to a panel at a typed address (LAN) or at a panel that called in
// (remote), then the configuration in 31 blocks of 128 data bytes (the last one 110) with a
// CRC, the PC's blocks low byte first, the panel's high byte first.
#include "crc16.h"
#include "imageshell.h"
#include "ipv4.h"
#include "numbers.h"
#include "prompter.h"
#include "pumpwait.h"
#include "tvlink.h"
#include "tvlinkbytes.h"
#include "tvlinktiming.h"
#include <algorithm>

using namespace TvLinkBytes;

namespace {
constexpr int BlockSize = 134;
constexpr int BlockData = 128;
constexpr int WriteBlockBudget = 5;
constexpr int ReadBlockBudget = 11;

const QByteArray UdpWho = QByteArrayLiteral("Who?");
const QByteArray UdpArmed = QByteArrayLiteral("ARM");

// The configurator's port from its field: a number from 1 to 65535, else the fallback.
quint16 portOr(const QString& text, quint16 fallback) {
    const std::optional<qint32> v = parseDecimal(text);
    return v && *v > 0 && *v <= 65535 ? static_cast<quint16>(*v) : fallback;
}

bool sameIpv4(const QHostAddress& a, const QHostAddress& b) {
    bool okA = false;
    bool okB = false;
    const quint32 va = a.toIPv4Address(&okA);
    const quint32 vb = b.toIPv4Address(&okB);
    return okA && okB && va == vb;
}
} // namespace

// Binds the socket to the port; a failed bind leaves it closed.
bool TvLink::bindLocal(quint16 port) {
    if (m_udp.isBound() && m_udp.localPort() == port)
        return true;
    return m_udp.setLocalPort(port);
}

void TvLink::localPortTaken(quint16 port) {
    report(QStringLiteral("Порт ") + QString::number(port) +
               QStringLiteral(" PC-конфигуратора занят или недоступен."),
           QStringLiteral("Ошибка"), 0x40010);
}

void TvLink::sendUdp(const QByteArray& datagram) {
    m_lastSent = datagram;
    m_udp.send(datagram);
}

void TvLink::sendUdpPoll() {
    sendUdp(udpPoll());
    m_timerUdp.setEnabled(true);
}

void TvLink::lanClick() {
    m_com.close();
    QString offer = m_host.confEtherIpText();
    if (offer.isEmpty())
        offer = m_host.dhcpIpText();
    if (offer.isEmpty())
        offer = QStringLiteral("192.168.1.249");
    QString typed;
    const std::optional<quint32> ip = askPanelAddress(m_host.prompter(), offer, typed);
    if (!ip)
        return;
    // The address as a value, never looked up by name.
    const QString host = IpToText(*ip);
    const quint16 port = portOr(m_host.confPortText(), 9999);
    newSession();
    if (!bindLocal(port)) {
        // The socket is closed: no link is left (the serial port was closed above).
        udpLinkDown();
        m_s.linkKind = KindNone;
        localPortTaken(port);
        return;
    }
    m_udp.setRemote(QHostAddress(host), port);
    m_host.setStatus(QStringLiteral("Соединение с ") + host);
    m_host.showGauge(false);
    m_host.showWrBtn(false);
    m_host.enableItems(TvLinkHost::ItemWr | TvLinkHost::ItemRead, false);
    m_s.udpIgnore = false;
    m_s.linkKind = KindUdp;
    m_s.connected = false;
    m_s.retryCount = LanBudget;
    sendUdpPoll();
    m_s.linkMode = KindUdp;
}

void TvLink::remoteClick() {
    if (m_host.confPortText().isEmpty()) {
        m_host.prompter().message(QStringLiteral("Не определен порт РС - конфигуратора!"),
                                  QStringLiteral("Удаленное конфигурирование"), 0x40030);
        m_host.focusConfPort();
        return;
    }
    newSession();
    const quint16 port = portOr(m_host.confPortText(), 9990);
    if (!bindLocal(port)) {
        // The socket is closed: a UDP link that used it is gone. A serial link goes on.
        if (m_s.linkKind != KindSerial) {
            udpLinkDown();
            m_s.linkKind = KindNone;
        }
        localPortTaken(port);
        return;
    }
    // Whatever another way left running ends here. A serial link would poll on with the state
    // the remote link uses (its frame, its budget) and could give that link up; a LAN poll
    // would go on, and its panel's answer would enable the form and a write in the wait.
    m_com.close();
    stopUdpTimers();
    m_s.xferMode = XferIdle;
    m_s.connected = false;
    m_udp.setRemote(QHostAddress(), 0);
    m_host.setWhoLight(false);
    m_host.disableUi();
    m_host.enableItems(TvLinkHost::ItemLoad | TvLinkHost::ItemSave | TvLinkHost::ItemDefault, true);
    m_host.showGauge(false);
    m_s.linkKind = KindNone;
    m_s.udpIgnore = false;
    // Only the first call of this wait is taken (onDatagram moves on to asking).
    m_remote = RemoteWaiting;
    bool called = false;
    for (int k = RemoteWaits; k >= 1; --k) {
        m_host.setStatus(QStringLiteral("Ожидание запроса... ") + QString::number(k));
        if (!m_host.waitTicks(100)) {
            m_remote = RemoteIdle;
            return;
        }
        if (m_remote != RemoteWaiting) {
            // A call came (in the last wait it comes too late), or could not be taken.
            called = k > 1 && m_remote == RemoteAsking;
            break;
        }
    }
    if (called) {
        // The caller is polled only once the user has accepted it. Until then nothing it or
        // anyone else sends is taken (onDatagram drops everything while asking).
        m_remote = RemoteAsking;
        const bool accepted = confirmRemoteCaller(m_host.prompter(), m_udp.remoteHost().toString(),
                                                  m_udp.remotePort());
        if (m_host.closing()) {
            m_remote = RemoteIdle;
            return;
        }
        called = accepted;
    }
    m_remote = RemoteIdle;
    if (!called) {
        // As if no panel had called: the caller is no longer the panel in use, so nothing it
        // sends later is taken and nothing is sent to it.
        m_s.linkKind = KindNone;
        m_host.setWhoLight(false);
        m_udp.setRemote(QHostAddress(), 0);
        m_host.setStatus(QStringLiteral("Нет связи с удаленным ППК. Автономный режим."));
        m_timerUdp.setEnabled(false);
        m_host.disableUi();
        m_host.enableItems(TvLinkHost::ItemLink | TvLinkHost::ItemLoad | TvLinkHost::ItemSave |
                               TvLinkHost::ItemDefault,
                           true);
        m_s.linkMode = KindNone;
        m_s.connected = false;
        return;
    }
    m_s.linkMode = KindRemote;
    m_s.udpIgnore = false;
    m_s.connected = false;
    m_imagePos = 1;
    m_s.retryCount = LanBudget;
    sendUdpPoll();
}

void TvLink::onDatagram(int length, const QHostAddress& sender, quint16 senderPort) {
    if (m_host.closing())
        return;
    const QByteArray d = m_udp.lastDatagram();
    const int n = length;
    if (m_s.udpIgnore || n == 16)
        return;
    // While the user is asked about a caller, nothing from the network changes the link.
    if (m_remote == RemoteAsking)
        return;
    if (n == 4 && d == UdpWho) {
        // A call counts only in the remote wait, never in a transfer.
        if (m_remote != RemoteWaiting || m_s.xferMode != XferIdle)
            return;
        m_remote = RemoteAsking;
        m_timerUdp.setEnabled(false);
        m_host.setWhoLight(true);
        const QHostAddress caller(sender.toIPv4Address());
        const quint16 port = portOr(m_host.confPortText(), 9990);
        if (!bindLocal(port)) {
            m_remote = RemoteIdle; // the wait ends: no call can come in now
            localPortTaken(port);
            return;
        }
        m_udp.setRemote(caller, senderPort);
        m_host.setStatus(QStringLiteral("IP-адрес удаленного ППК ") + caller.toString() +
                         QLatin1Char(':') + QString::number(senderPort));
        m_s.linkKind = KindRemote;
        m_s.linkMode = KindRemote;
        return;
    }
    // Everything else only from the panel of a UDP link in use: its address and its port.
    if (m_remote != RemoteIdle || (m_s.linkKind != KindUdp && m_s.linkKind != KindRemote))
        return;
    if (!sameIpv4(sender, m_udp.remoteHost()) || senderPort != m_udp.remotePort())
        return;
    if (n == 3 && d == UdpArmed) {
        udpEndTransferArmed();
        return;
    }
    if (n == 1) {
        udpReply(static_cast<quint8>(d[0]));
        return;
    }
    // A read block, and only while a read runs. A longer datagram is cut to the block size
    // and so fails the length check.
    if (m_s.xferMode != XferRead)
        return;
    const QByteArray block = d.left(BlockSize);
    const bool valid = n == BlockSize && Crc16(block) == 0;
    if (valid) {
        if (block[0] == 'R')
            udpReadBlock(block);
        return;
    }
    sendUdp(QByteArray(1, static_cast<char>(PanelNak)));
    if (m_s.retryCount > 0) {
        m_timerWaitBlock.setEnabled(true);
        --m_s.retryCount;
        return;
    }
    udpReadFailed();
}

// The panel refuses to be configured: the link ends before the box. Nothing more of a
// transfer is sent or awaited, and no answer that comes while the box is open moves it on;
// the next "LAN" or "Удаленная" links again.
void TvLink::udpEndTransferArmed() {
    if (m_s.xferMode != XferIdle)
        m_transferAborted = true;
    udpLinkDown();
    tellPanelArmed(m_host.prompter(), stillHolds());
}

// A UDP failure that leaves no usable link: every timer stops and the link is over.
void TvLink::udpLinkDown() {
    stopUdpTimers();
    m_host.setWhoLight(false);
    udpOffline();
}

// A UDP transfer or link is over: the form is usable for files again, with "Записать" and
// "Прочитать" waiting for a new link command.
void TvLink::udpOffline() {
    m_s.xferMode = XferIdle;
    m_s.connected = false;
    m_s.udpIgnore = false;
    m_readAcceptPending = false;
    m_s.linkMode = KindNone;
    m_host.enableUi();
    m_host.enableItems(TvLinkHost::ItemWr | TvLinkHost::ItemRead, false);
    m_host.showWrBtn(false);
    m_host.setGauge(0);
    m_host.showGauge(false);
    m_host.setStatus(QStringLiteral("Автономный режим."));
}

void TvLink::stopUdpTimers() {
    m_timerUdp.setEnabled(false);
    m_timerWaitAck.setEnabled(false);
    m_timerWaitBlock.setEnabled(false);
}

void TvLink::udpReply(quint8 reply) {
    switch (reply) {
    case PanelReady:
        if (m_s.connected)
            return;
        if (m_inEndOfWrite) {
            // The panel has stored the blocks: the end of the write takes it from here, and
            // the form stays locked until then.
            m_s.connected = true;
            return;
        }
        m_s.connected = true;
        m_s.udpIgnore = false;
        m_s.linkKind = KindUdp;
        m_timerUdp.setEnabled(false);
        m_timerWaitAck.setEnabled(false);
        // After a completed transfer the panel answers the restarted poll, but the form stays
        // as the transfer's end left it ("Автономный режим.", "Записать" and "Прочитать" off):
        // the next transfer needs a new link command.
        if (m_s.linkMode != KindUdp && m_s.linkMode != KindRemote)
            return;
        m_host.enableUi();
        m_host.showWrBtn(true);
        m_host.showGauge(true);
        return;
    case PanelAck:
        if (m_s.xferMode == XferRead) {
            // The acceptance of the read request; a stray one later changes nothing.
            if (!m_readAcceptPending)
                return;
            m_readAcceptPending = false;
            m_timerWaitAck.setEnabled(false);
            m_timerWaitBlock.setEnabled(true);
            m_s.recIndex = 1;
            m_host.setStatus(QStringLiteral("IP-адрес ППК = ") + m_udp.remoteHost().toString() +
                             QStringLiteral(". Чтение..."));
        } else if ((m_s.xferMode == XferHeader || m_s.xferMode == XferData) && !m_inEndOfWrite) {
            udpWriteStep();
        }
        return;
    case PanelNak:
        m_timerWaitAck.setEnabled(false);
        if (!m_s.connected)
            return;
        if (m_s.xferMode != XferIdle && !m_inEndOfWrite) {
            // A repeat request in a transfer counts against its budget.
            if (m_s.retryCount <= 0) {
                if (m_s.xferMode == XferRead)
                    udpReadFailed();
                else
                    udpWriteFailed();
                return;
            }
            --m_s.retryCount;
            sendUdp(m_lastSent);
            if (m_s.xferMode != XferRead || m_readAcceptPending)
                m_timerWaitAck.setEnabled(true);
            return;
        }
        sendUdp(m_lastSent);
        return;
    case PanelWriteFail:
        writeFailBox();
        return;
    default:
        return;
    }
}

void TvLink::udpWriteStep() {
    if (m_s.xferMode == XferHeader)
        m_s.xferMode = XferData;
    m_timerWaitAck.setEnabled(false);
    const int count = m_list.count();
    if (m_imagePos > count) {
        udpEndOfWrite();
        return;
    }
    const int n = std::min(BlockData, count - m_imagePos + 1);
    QByteArray block(BlockSize, '\0');
    block[0] = 'W';
    block[1] = static_cast<char>(m_s.recIndex & 0xFF);
    block[2] = static_cast<char>((m_s.recIndex >> 8) & 0xFF);
    block[3] = static_cast<char>(n);
    const QByteArray data = m_list.writeImageBytes(m_imagePos, n);
    std::copy(data.begin(), data.end(), block.begin() + 4);
    m_imagePos += n;
    const quint16 crc = Crc16(block.left(BlockSize - 2));
    block[132] = static_cast<char>(crc & 0xFF);
    block[133] = static_cast<char>(crc >> 8);
    m_lastTransfer = block;
    sendUdp(block);
    m_host.setGauge(percent(m_imagePos, count));
    ++m_s.recIndex;
    m_s.retryCount = WriteBlockBudget;
    m_timerWaitAck.setEnabled(true);
}

void TvLink::udpEndOfWrite() {
    // Every block is acknowledged; the panel answers the poll once it has stored them.
    m_inEndOfWrite = true;
    m_timerWaitAck.setEnabled(false);
    m_timerUdp.setEnabled(false);
    m_s.connected = false;
    const int session = m_session;
    int r = 1;
    for (; r < EndOfWritePolls; ++r) {
        m_s.retryCount = r;
        m_host.setGauge(r * 100 / EndOfWritePolls);
        sendUdp(udpPoll());
        PumpWait::waitMs(TvLinkTiming::ms(1000));
        if (m_host.closing() || PumpWait::closing()) {
            m_inEndOfWrite = false;
            return;
        }
        if (m_s.connected || m_transferAborted || m_session != session)
            break;
    }
    m_inEndOfWrite = false;
    // The write was ended meanwhile (the armed panel), or a new link command took over.
    if (m_transferAborted || m_session != session)
        return;
    m_s.retryCount = r;
    if (!m_s.connected) {
        udpWriteFailed();
        return;
    }
    udpOffline();
    report(QStringLiteral("Запись конфигурации ППК ") + m_host.accountText() +
               QStringLiteral(" выполнена."),
           QStringLiteral("Конфигурирование"), 0x40040);
}

void TvLink::udpWriteFailed() {
    udpLinkDown();
    report(QStringLiteral("ППК не отвечает!"), QStringLiteral("Конфигурирование"), 0x40040);
}

void TvLink::udpReadBlock(const QByteArray& block) {
    const int number = static_cast<quint8>(block[1]) | (static_cast<quint8>(block[2]) << 8);
    const bool next = m_imagePos < Uv::ImageSize && number == m_s.recIndex;
    const bool again = m_imagePos < Uv::ImageSize && number == m_s.recIndex - 1;
    // Any other block is not answered, and the block timer goes on running.
    if (!next && !again)
        return;
    m_s.retryCount = ReadBlockBudget;
    m_timerWaitAck.setEnabled(false);
    m_timerWaitBlock.setEnabled(false);
    m_readAcceptPending = false;
    m_blockExpiries = 0;
    if (next) {
        const int n = std::min({static_cast<int>(static_cast<quint8>(block[3])), BlockData,
                                Uv::ImageSize - m_imagePos + 1});
        m_readImage.setBytes(m_imagePos, block.mid(4, n));
        m_imagePos += n;
        sendUdp(QByteArray(1, static_cast<char>(PanelAck)));
        m_host.setGauge(percent(m_imagePos, Uv::ImageSize));
        ++m_s.recIndex;
    } else {
        sendUdp(QByteArray(1, static_cast<char>(PanelAck)));
    }
    m_timerWaitBlock.setEnabled(true);
    if (m_imagePos < Uv::ImageSize)
        return;
    // Complete: the link and the form are settled before the poll restarts; the panel's
    // answer to it unlocks nothing (a new link command is needed).
    udpLinkDown();
    m_host.imageRead(m_readImage);
    sendUdpPoll();
    report(QStringLiteral("Чтение конфигурации ППК выполнено."), QStringLiteral("Конфигурирование"),
           0x40040);
}

void TvLink::udpReadFailed() {
    // The read stops before its message, so nothing that comes meanwhile continues it.
    udpLinkDown();
    report(QStringLiteral("Ошибка чтения конфигурации"), QStringLiteral("Конфигурирование"),
           0x40010);
}

void TvLink::onTimerUdp() {
    if (m_s.linkKind == KindSerial)
        return;
    if (m_s.retryCount > 0) {
        sendUdp(udpPoll());
        --m_s.retryCount;
        return;
    }
    m_host.enableUi();
    m_host.enableItems(TvLinkHost::ItemWr | TvLinkHost::ItemRead, false);
    m_timerUdp.setEnabled(false);
    m_host.showWrBtn(false);
    m_host.setStatus(QStringLiteral("Автономный режим"));
}

void TvLink::onTimerWaitAck() {
    if (m_s.xferMode == XferIdle || m_inEndOfWrite) {
        m_timerWaitAck.setEnabled(false);
        return;
    }
    // The answer to the transfer's last command or block was lost: it goes out again while
    // the budget lasts.
    if (m_s.retryCount > 0) {
        --m_s.retryCount;
        sendUdp(m_lastTransfer);
        return;
    }
    if (m_s.xferMode == XferRead)
        udpReadFailed();
    else
        udpWriteFailed();
}

void TvLink::onTimerWaitBlock() {
    if (m_s.xferMode != XferRead) {
        m_timerWaitBlock.setEnabled(false);
        return;
    }
    if (++m_blockExpiries >= 3) {
        udpReadFailed();
        return;
    }
    // Not shown again while it is open; dropped when a block has come by its turn.
    report(QStringLiteral("Нет ответа от ППК"), QStringLiteral("Чтение конфигурации"), 0x40010,
           [this] { return m_s.xferMode == XferRead && m_blockExpiries > 0; });
}
