#include "framelink.h"
#include "numbers.h"
#include "shellprompts.h"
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
    if (!continueWithoutPort(m_prompter, m_profile.offlineQuestionFlags))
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
    m_onLine = 0;
}

bool FrameLink::sendFrame(const DevFrame& f) {
    if (!m_port.isOpen() || m_port.outFree() < DevFrame::Size)
        return false;
    for (const quint8 b : f.bytes())
        m_port.putChar(b);
    ++m_onLine;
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
// send pauses 2 ticks after each byte without handling window messages. False when the record
// does not exist or the output buffer has no room for it.
bool FrameLink::sendRecordCounted(int index, bool busyDelay) {
    if (index < 0 || index >= m_list.count())
        return false;
    if (!m_port.isOpen() || m_port.outFree() < DevFrame::Size)
        return false;
    const DevFrame f = m_list.at(index);
    ++m_onLine;
    for (const quint8 b : f.bytes()) {
        m_port.putChar(b);
        if (busyDelay)
            m_port.delayTicks(2);
        ++m_sentBytes;
        updateGauge();
    }
    return true;
}

void FrameLink::startWrite() {
    m_totalBytes = DevFrame::Size * m_list.count();
    m_ui.setGaugeValue(0);
    m_recIndex = 0;
    m_recordDue = false;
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
    // Only the last byte of a burst is acted on; the bytes before it are dropped. Every reply
    // code in the burst still answers one frame on the line.
    int last = -1;
    int replies = 0;
    for (int i = 0; i < count; ++i) {
        const int c = m_port.getChar();
        if (c < 0)
            break;
        if (c == ReplyAck || c == ReplyWrongType || c == ReplyNak || c == ReplyWriteFail)
            ++replies;
        last = c;
    }
    // Whatever the port buffered beyond the announced count belongs to a later event.
    if (last < 0)
        return;
    const int answered = std::min(replies, m_onLine);
    m_onLine -= answered;
    const quint8 reply = static_cast<quint8>(last);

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
        } else {
            handleWriteReply(reply, answered);
        }
        break;
    case ReplyWrongType:
        m_writeTimer.stop();
        m_noReopen = true;
        m_port.close();
        m_onLine = 0;
        m_prompter.message(QStringLiteral("Ошибка выбора типа ППК!"),
                           QStringLiteral("Фатальная ошибка"), m_profile.wrongTypeFlags);
        m_ui.requestClose();
        break;
    case ReplyNak:
        if (m_connected && m_writing)
            handleWriteReply(reply, answered);
        else
            armWatchdog(m_profile.watchdogTicks);
        break;
    case ReplyWriteFail:
        // One box at a time: a failure reported while a box of the link is up adds none.
        if (m_boxOpen)
            break;
        // The device has answered; the write time-out waits while the user reads the box.
        m_writeTimer.stop();
        showBox(QStringLiteral("Отказ оборудования"), QStringLiteral("Ошибка при записи ППЗУ"),
                m_profile.writeFailFlags);
        if (m_writing)
            m_writeTimer.start();
        break;
    default:
        break;
    }
}

// An acknowledge or a repeat request while a write runs. The write is stop-and-wait: a record
// goes out only once every frame sent before it has been answered, so the device is never one
// frame behind and a repeat request always names the frame sent last.
void FrameLink::handleWriteReply(quint8 reply, int answered) {
    m_writeTimer.start();
    // A frame sent after the one this answers is still on its way (the button's own frame
    // behind the last poll): wait for its answer.
    if (m_onLine > 0)
        return;
    // An answer to nothing sends nothing, unless a record is still due because the output
    // buffer had no room for it when its acknowledge came.
    if (answered == 0 && !(reply == ReplyAck && m_recordDue))
        return;
    if (reply == ReplyNak) {
        const int again = m_recIndex > 0 ? m_recIndex - 1 : 0;
        if (again < m_list.count())
            sendFrame(m_list.at(again));
        return;
    }
    if (m_recIndex < m_list.count()) {
        m_recordDue = !sendRecordCounted(m_recIndex, false);
        if (!m_recordDue)
            ++m_recIndex;
        return;
    }
    m_writeTimer.stop();
    m_list.clear();
    m_writing = false;
    m_recordDue = false;
    if (!m_profile.itemWrLatches)
        m_ui.setItemWrEnabled(false);
    m_ui.setGaugeValue(0);
    m_ui.setGaugeVisible(false);
    armWatchdog(m_profile.watchdogTicks);
    emit writeFinished();
}

void FrameLink::onTriggerTimer(int handle) {
    if (m_offline || handle != m_linkTrigger)
        return;
    dropToNoLink();
    // Whatever was on the line has gone unanswered.
    m_onLine = 0;
    // A line lost by unplugging is tried again at every expiry, so the program recovers when
    // the adapter comes back.
    if (!m_port.isOpen() && !m_noReopen)
        m_port.reopen();
    sendFrame(m_pollFrame);
    armWatchdog(m_profile.watchdogTicks);
}

void FrameLink::dropToNoLink() {
    m_connected = false;
    m_ui.setWrBtnEnabled(false);
    if (!m_profile.itemWrLatches)
        m_ui.setItemWrEnabled(false);
    m_ui.setGaugeVisible(false);
    m_ui.setStatusText(noLinkText());
}

void FrameLink::onLost(const QString&) {
    // The port has already been closed by the adapter layer. End a running write (its list is
    // kept, so a press of the button starts it again) and fall back to the unconnected state;
    // the watchdog tries to reopen.
    const bool wasWriting = m_writing;
    m_writeTimer.stop();
    m_writing = false;
    m_recordDue = false;
    m_onLine = 0;
    m_ui.setGaugeValue(0);
    dropToNoLink();
    armWatchdog(m_profile.watchdogTicks);
    if (wasWriting)
        showNotCompleted();
}

void FrameLink::onWriteTimeout() {
    if (!m_writing)
        return;
    // The device stopped answering in the middle of a write: give the write up, keep the list
    // (a new press of the button starts it again) and go back to polling.
    m_writing = false;
    m_recordDue = false;
    m_onLine = 0;
    m_ui.setGaugeValue(0);
    dropToNoLink();
    sendFrame(m_pollFrame);
    armWatchdog(m_profile.watchdogTicks);
    showNotCompleted();
}

void FrameLink::abandonWrite() {
    if (!m_writing)
        return;
    // Ends as a completed write does, without waiting for the device: the frame on the line is
    // still answered, and that answer finds no write and resumes the poll.
    m_writeTimer.stop();
    m_writing = false;
    m_recordDue = false;
    if (!m_profile.itemWrLatches)
        m_ui.setItemWrEnabled(false);
    m_ui.setGaugeValue(0);
    m_ui.setGaugeVisible(false);
    armWatchdog(m_profile.watchdogTicks);
    showNotCompleted();
}

void FrameLink::showNotCompleted() {
    if (m_boxOpen) {
        m_notCompletedDue = true;
        return;
    }
    showBox(QStringLiteral("Устройство перестало отвечать. Запись конфигурации не завершена."),
            QStringLiteral("Ошибка при записи"), m_profile.wrongTypeFlags);
}

void FrameLink::showBox(const QString& text, const QString& caption, quint32 flags) {
    m_boxOpen = true;
    m_prompter.message(text, caption, flags);
    m_boxOpen = false;
    // A write that ended while the box was open says so now, not on top of it.
    if (m_notCompletedDue) {
        m_notCompletedDue = false;
        showNotCompleted();
    }
}
