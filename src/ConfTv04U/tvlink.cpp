/*
 * Starts the transfers that the serial and UDP handlers then carry on. A read or write start
 * checks that a link is connected, opens a new session, locks the form, resets the shared state
 * and sends the first command; incoming answers and timers drive every later step. The constructor
 * wires those port and timer events to their handlers. Boxes raised by events carry the session
 * number, so they lapse once another command or transfer begins.
 */
#include "tvlink.h"
#include "crc16.h"
#include "tvlinktiming.h"
#include <QPointer>
#include <cmath>

namespace {
double g_timeScale = 1.0;
} // namespace

namespace TvLinkTiming {
// Keeps at least 1 after scaling: with a factor of 0.01, 1000 becomes 10, while 10 rounds to 0 and
// is raised to 1.
int ticks(int t) {
    if (g_timeScale == 1.0)
        return t;
    return std::max(1, static_cast<int>(std::lround(t * g_timeScale)));
}
int ms(int t) {
    if (g_timeScale == 1.0)
        return t;
    return std::max(1, static_cast<int>(std::lround(t * g_timeScale)));
}
} // namespace TvLinkTiming

// A factor of zero or below falls back to 1. The link's three window timers take their periods in
// the constructor, so the factor has to be set before the link is created.
void TvLink::setTimeScale(double scale) {
    g_timeScale = scale > 0 ? scale : 1.0;
}

TvLink::TvLink(ComPort& com, UdpPort& udp, TvLinkHost& host, QObject* parent)
    : QObject(parent), m_com(com), m_udp(udp), m_host(host), m_timerUdp(TvLinkTiming::ms(1000)),
      m_timerWaitAck(TvLinkTiming::ms(5000)), m_timerWaitBlock(TvLinkTiming::ms(10000)) {
    connect(&m_com, &ComPort::triggerAvail, this, [this](int) { onSerialBytes(); });
    connect(&m_com, &ComPort::triggerTimer, this, &TvLink::onSerialTrigger);
    connect(&m_com, &ComPort::lost, this, [this](const QString&) {
        // A loss that a failed send has already reported has left no triggers behind.
        if (m_s.linkKind == KindSerial && m_pollTrigger != 0 && !m_host.closing())
            portFailure();
    });
    connect(&m_udp, &UdpPort::datagramReceived, this, &TvLink::onDatagram);
    connect(&m_timerUdp, &WindowTimer::timeout, this, &TvLink::onTimerUdp);
    connect(&m_timerWaitAck, &WindowTimer::timeout, this, &TvLink::onTimerWaitAck);
    connect(&m_timerWaitBlock, &WindowTimer::timeout, this, &TvLink::onTimerWaitBlock);
}

TvLink::~TvLink() = default;

// The session is captured now and compared when the box's turn comes. The QPointer is tested first
// because the link may be gone by then; extra runs last, so it may use the link's members.
std::function<bool()> TvLink::stillHolds(std::function<bool()> extra) {
    const QPointer<TvLink> self(this);
    const int session = m_session;
    return [self, session, extra] {
        return self && self->m_session == session && !self->m_host.closing() && (!extra || extra());
    };
}

void TvLink::report(const QString& text, const QString& caption, quint32 flags,
                    std::function<bool()> extra) {
    m_host.prompter().tell(text, caption, flags, stillHolds(std::move(extra)));
}

QByteArray TvLink::serialPoll() {
    return QByteArray::fromHex("53010101c7fa");
}

QByteArray TvLink::udpPoll() {
    return QByteArray::fromHex("53010100e6ea");
}

QByteArray TvLink::readRequest() {
    return QByteArray::fromHex("526e0f000708");
}

QByteArray TvLink::writeHeader(int records) {
    return UvWriteList::frame(Uv::CmdWrite, static_cast<quint16>(records), 0).toByteArray();
}

void TvLink::startRead() {
    const bool serial = m_s.linkKind == KindSerial && m_s.connected;
    // The mode is tested besides the connected flag: after a finished transfer the panel's answer
    // to the restarted poll sets the flag again, but the mode stays KindNone and the read is
    // refused.
    const bool udp = (m_s.linkMode == KindUdp || m_s.linkMode == KindRemote) && m_s.connected;
    // A read that cannot start changes nothing.
    if (!serial && !udp)
        return;
    newSession();
    m_host.disableUi();
    m_s.retryCount = TransferBudget;
    m_host.showFirstPage();
    // The read fills a buffer of its own: the device image changes only when it is complete.
    m_readImage.clear();
    m_s.recIndex = 1;
    m_host.showGauge(m_s.connected);
    m_s.xferMode = XferRead;
    m_s.retryCount = TransferBudget;
    if (serial) {
        m_s.pollFrame = readRequest();
        m_awaitReadAccept = true;
        if (!serialSend(m_s.pollFrame))
            return;
        arm(m_pollTrigger, ComPort::Secs2Ticks(5));
        m_host.setStatus(QStringLiteral("ППК подключен по USB. Чтение..."));
        return;
    }
    m_imagePos = 1;
    m_readAcceptPending = true;
    m_blockExpiries = 0;
    m_transferAborted = false;
    // Kept apart from the last datagram sent, which may be a one-byte answer, so the acknowledge
    // timer repeats the command itself.
    m_lastTransfer = readRequest();
    sendUdp(m_lastTransfer);
    m_s.recIndex = 1;
    m_timerWaitAck.setEnabled(true);
}

void TvLink::startWrite(const UvWriteList& list) {
    const bool serial = m_s.linkKind == KindSerial && m_s.connected;
    // A remote link passes too, since the panel's ready answer turns its kind into KindUdp.
    const bool udp = m_s.linkKind == KindUdp && m_s.connected;
    if (!serial && !udp)
        return;
    newSession();
    m_list = list;
    m_host.disableUi();
    m_host.setGauge(0);
    m_s.recIndex = 1;
    m_s.udpIgnore = false;
    m_s.retryCount = TransferBudget;
    m_s.pollFrame = writeHeader(m_list.count());
    m_s.xferMode = XferHeader;
    m_host.showGauge(m_s.connected);
    if (serial) {
        m_copiesOut = 0;
        m_settling = false;
        // Without room for the whole 6-byte frame nothing is sent and no copy is counted; the poll
        // trigger is armed either way.
        if (m_com.outFree() >= 6) {
            if (!serialSend(m_s.pollFrame))
                return;
            m_copiesOut = 1;
        }
        arm(m_pollTrigger, ComPort::Secs2Ticks(2));
        m_host.setStatus(QStringLiteral("ППК подключен по USB. Запись..."));
        return;
    }
    // Positions count from 1: a list of 300 goes out as 128, 128 and 44, and position 301 then
    // ends the write.
    m_imagePos = 1;
    m_transferAborted = false;
    m_lastTransfer = m_s.pollFrame;
    sendUdp(m_lastTransfer);
    m_timerWaitAck.setEnabled(true);
}
