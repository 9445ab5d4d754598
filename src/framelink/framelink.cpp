#include "framelink.h"
#include "numbers.h"
#include <algorithm>

FrameLink::FrameLink(const ConfProfile& profile, ComPort& port, Prompter& prompter, LinkUi& ui,
                     WriteList& list, QObject* parent)
    : QObject(parent), m_profile(profile), m_port(port), m_prompter(prompter), m_ui(ui),
      m_list(list), m_pollFrame(pollFrame()) {
    connect(&m_port, &ComPort::triggerAvail, this, &FrameLink::onTriggerAvail);
    connect(&m_port, &ComPort::triggerTimer, this, &FrameLink::onTriggerTimer);
    connect(&m_port, &ComPort::lost, this, &FrameLink::onLost);
    m_writeTimer.setSingleShot(true);
    m_writeTimer.setInterval(profile.writeTimeoutMs);
    connect(&m_writeTimer, &QTimer::timeout, this, &FrameLink::onWriteTimeout);
}

void FrameLink::openAtCreate() {
    m_port.setSettings(m_profile.port);
    bool ok = m_port.open();
    if (ok) {
        m_linkTrigger = m_port.addTimerTrigger();
        m_port.setTimerTrigger(m_linkTrigger, 0, false);
        ok = m_linkTrigger != 0;
    }
    m_offline = !ok;
    if (!m_offline)
        return;
    m_port.close();
    const MsgResult r = m_prompter.message(
        QStringLiteral("Нет доступного Com-порта. Работа в автономном режиме. Продолжить?"),
        QStringLiteral("Оборудование"), m_profile.offlineQuestionFlags);
    if (r != MsgResult::Yes)
        m_ui.requestClose();
    m_ui.setStatusText(m_profile.offlineStatus);
    if (m_profile.offlineTopMost)
        m_ui.makeTopMost();
}

bool FrameLink::ensureOpen() {
    if (m_port.isOpen())
        return true;
    return m_port.open();
}

void FrameLink::firstPoll() {
    if (m_offline)
        return;
    m_pollFrame = pollFrame();
    sendFrame(m_pollFrame);
    armWatchdog(m_profile.firstPollTicks);
}

void FrameLink::closePort() {
    // Closed because the program ends: the watchdog may still expire before the event loop
    // stops, and must not open the port again.
    m_noReopen = true;
    m_writeTimer.stop();
    m_port.close();
}

bool FrameLink::sendFrame(const DevFrame& f) {
    if (!m_port.isOpen() || m_port.outFree() < DevFrame::Size)
        return false;
    for (const quint8 b : f.bytes())
        m_port.putChar(b);
    return true;
}

void FrameLink::armWatchdog(int ticks) {
    if (m_linkTrigger)
        m_port.setTimerTrigger(m_linkTrigger, ticks, true);
}

int FrameLink::gaugePercent(int sent, int total) {
    if (total <= 0)
        return 0;
    const qint64 v = roundHalfEven(static_cast<double>(sent) * 100.0 / total);
    return static_cast<int>(std::clamp<qint64>(v, 0, 100));
}

void FrameLink::updateGauge() {
    m_ui.setGaugeValue(gaugePercent(m_sentBytes, m_totalBytes));
}

// Sends record `index` byte by byte, counting each byte into the gauge. The write button's own
// send pauses 2 ticks after each byte without handling window messages.
void FrameLink::sendRecordCounted(int index, bool busyDelay) {
    if (index < 0 || index >= m_list.count())
        return;
    if (!m_port.isOpen() || m_port.outFree() < DevFrame::Size)
        return;
    const DevFrame f = m_list.at(index);
    for (const quint8 b : f.bytes()) {
        m_port.putChar(b);
        if (busyDelay)
            m_port.delayTicks(2);
        ++m_sentBytes;
        updateGauge();
    }
}

void FrameLink::startWrite() {
    m_totalBytes = DevFrame::Size * m_list.count();
    m_ui.setGaugeValue(0);
    m_recIndex = 0;
    if (!m_connected)
        return;
    m_ui.setGaugeVisible(true);
    m_writing = true;
    if (m_linkTrigger)
        m_port.setTimerTrigger(m_linkTrigger, 0, false);
    if (m_profile.buttonSendsFirstFrame)
        sendRecordCounted(0, true);
    // Counted from the end of the button's own (slow) send.
    m_writeTimer.start();
}

void FrameLink::onTriggerAvail(int count) {
    if (m_offline)
        return;
    // Only the last byte of a burst counts; the bytes before it are dropped.
    int last = -1;
    for (int i = 0; i < count; ++i) {
        const int c = m_port.getChar();
        if (c < 0)
            break;
        last = c;
    }
    // Whatever the port buffered beyond the announced count belongs to a later event.
    if (last < 0)
        return;
    const quint8 reply = static_cast<quint8>(last);
    if (m_writing && (reply == ReplyAck || reply == ReplyNak || reply == ReplyWriteFail))
        m_writeTimer.start();

    switch (reply) {
    case ReplyAck:
        if (!m_writing) {
            m_ui.setStatusText(QString());
            m_connected = true;
            m_ui.setWrBtnEnabled(true);
            m_ui.setItemWrEnabled(true);
            m_ui.setGaugeVisible(true);
            sendFrame(m_pollFrame);
            armWatchdog(m_profile.watchdogTicks);
        } else if (m_recIndex < m_list.count()) {
            if (m_port.isOpen() && m_port.outFree() >= DevFrame::Size) {
                sendRecordCounted(m_recIndex, false);
                ++m_recIndex;
            }
        } else {
            m_writeTimer.stop();
            m_list.clear();
            m_writing = false;
            if (!m_profile.itemWrLatches)
                m_ui.setItemWrEnabled(false);
            m_ui.setGaugeValue(0);
            m_ui.setGaugeVisible(false);
            armWatchdog(m_profile.watchdogTicks);
            emit writeFinished();
        }
        break;
    case ReplyWrongType:
        m_writeTimer.stop();
        m_noReopen = true;
        m_port.close();
        m_prompter.message(QStringLiteral("Ошибка выбора типа ППК!"),
                           QStringLiteral("Фатальная ошибка"), m_profile.wrongTypeFlags);
        m_ui.requestClose();
        break;
    case ReplyNak:
        if (m_connected && m_writing) {
            const int again = m_recIndex > 0 ? m_recIndex - 1 : 0;
            if (again < m_list.count())
                sendFrame(m_list.at(again));
        } else {
            armWatchdog(m_profile.watchdogTicks);
        }
        break;
    case ReplyWriteFail:
        m_prompter.message(QStringLiteral("Отказ оборудования"),
                           QStringLiteral("Ошибка при записи ППЗУ"), m_profile.writeFailFlags);
        break;
    default:
        break;
    }
}

void FrameLink::onTriggerTimer(int handle) {
    if (m_offline || handle != m_linkTrigger)
        return;
    m_connected = false;
    m_ui.setWrBtnEnabled(false);
    if (!m_profile.itemWrLatches)
        m_ui.setItemWrEnabled(false);
    m_ui.setGaugeVisible(false);
    m_ui.setStatusText(noLinkText());
    // A line lost by unplugging is tried again at every expiry, so the program recovers when
    // the adapter comes back.
    if (!m_port.isOpen() && !m_noReopen)
        m_port.reopen();
    sendFrame(m_pollFrame);
    armWatchdog(m_profile.watchdogTicks);
}

void FrameLink::onLost(const QString&) {
    // The port has already been closed by the adapter layer. End a running write (its list is
    // kept) and fall back to the unconnected state; the watchdog tries to reopen.
    m_writeTimer.stop();
    m_writing = false;
    m_connected = false;
    m_ui.setWrBtnEnabled(false);
    if (!m_profile.itemWrLatches)
        m_ui.setItemWrEnabled(false);
    m_ui.setGaugeValue(0);
    m_ui.setGaugeVisible(false);
    m_ui.setStatusText(noLinkText());
    armWatchdog(m_profile.watchdogTicks);
}

void FrameLink::onWriteTimeout() {
    if (!m_writing)
        return;
    // The device stopped answering in the middle of a write: give the write up, keep the list
    // (a new press of the button starts it again) and go back to polling.
    m_writing = false;
    m_connected = false;
    m_ui.setWrBtnEnabled(false);
    if (!m_profile.itemWrLatches)
        m_ui.setItemWrEnabled(false);
    m_ui.setGaugeValue(0);
    m_ui.setGaugeVisible(false);
    m_ui.setStatusText(noLinkText());
    sendFrame(m_pollFrame);
    armWatchdog(m_profile.watchdogTicks);
    m_prompter.message(
        QStringLiteral("Устройство перестало отвечать. Запись конфигурации не завершена."),
        QStringLiteral("Ошибка при записи"), m_profile.wrongTypeFlags);
}
