#include "usblink.h"
#include "prompter.h"
#include "shellprompts.h"
#include <QCoreApplication>

namespace {
const QString NoLinkText = QStringLiteral("Нет связи");
const QString ConfCaption = QStringLiteral("Конфигурирование");
const QString ReadFailedText = QStringLiteral("Ошибка чтения конфигурации.");
constexpr UsbLink::Frame FirstPoll{0x23, 0x01, 0x01, 0x01};
constexpr UsbLink::Frame SlowPoll{0x23, 0x00, 0x00, 0x00};
constexpr UsbLink::Frame EndOfWrite{0x23, 0x00, 0x00, 0x01};
constexpr UsbLink::Frame ReadRequest{0x21, 0x00, 0x00, 0x00};
constexpr quint8 ReadData = 0x21;
constexpr quint8 DevicePoll = 0x23;

UsbLink::Frame readAck(int address) {
    return {ReadData, static_cast<quint8>(address & 0xFF), static_cast<quint8>(address >> 8), 0x01};
}
} // namespace

UsbLink::UsbLink(ComPort& port, T04LinkUi& ui, T04LinkState& state, QObject* parent)
    : QObject(parent), m_port(port), m_ui(ui), m_st(state) {
    connect(&m_port, &ComPort::triggerAvail, this, &UsbLink::onTriggerAvail);
    connect(&m_port, &ComPort::triggerTimer, this, &UsbLink::onTriggerTimer);
    connect(&m_port, &ComPort::lost, this, &UsbLink::onLost);
}

void UsbLink::armPoll(int ticks) {
    m_pollTicks = ticks;
    m_port.setTimerTrigger(m_pollTrigger, ticks, true);
}

void UsbLink::armLink(int ticks) {
    m_linkTicks = ticks;
    m_port.setTimerTrigger(m_linkTrigger, ticks, true);
}

void UsbLink::disarmPoll() {
    m_port.setTimerTrigger(m_pollTrigger, 0, false);
}

void UsbLink::disarmLink() {
    m_port.setTimerTrigger(m_linkTrigger, 0, false);
}

void UsbLink::disarmTriggers() {
    disarmPoll();
    disarmLink();
}

std::function<bool()> UsbLink::sameOpen() const {
    return [this, opens = m_opens] { return m_opens == opens; };
}

void UsbLink::endTransfer() {
    disarmTriggers();
    m_st.writing = false;
    m_st.xferMode = 0;
    m_st.recIndex = 0;
    m_records.clear();
    m_silentTicks = 0;
}

void UsbLink::closePort() {
    // Closing stops the triggers too; the serial device no longer counts as answering.
    m_port.close();
    m_st.connected = false;
}

void UsbLink::usb2Click() {
    bool ok = true;
    // Opened afresh every time: after a port failure this is how the user gets the line back.
    // The triggers of an earlier open are removed, so only the new handles are recognised.
    // The link starts idle: no transfer of an earlier open goes on, on whatever device now
    // answers, and no device counts as answering before this one has.
    m_port.close();
    m_port.removeAllTriggers();
    m_pollTrigger = m_linkTrigger = 0;
    ++m_opens;
    endTransfer();
    m_st.connected = false;
    ComPort::Settings s = m_port.settings();
    s.baudRate = Baud;
    s.softwareFlowControl = false;
    s.dtr = false;
    s.rts = false;
    m_port.setSettings(s);
    if (m_port.open()) {
        m_pollTrigger = m_port.addTimerTrigger();
        m_linkTrigger = m_port.addTimerTrigger();
        disarmTriggers();
        m_st.linkMode = T04LinkState::NoLink;
        m_failureShown = false;
        m_pollFrame = FirstPoll;
        m_mayEcho = true;
        if (m_port.outFree() >= 6)
            ok = m_port.putBlock(QByteArray(reinterpret_cast<const char*>(m_pollFrame.data()), 4));
        if (ok) {
            armPoll(10);
            m_st.linkMode = T04LinkState::Usb;
            m_ui.setStatusText(NoLinkText);
            return;
        }
    }
    m_port.close();
    m_st.linkMode = T04LinkState::NoLink;
    if (!continueWithoutPort(m_ui.prompter(), 0x40014))
        m_ui.closeMainForm();
    m_ui.setStatusText(QStringLiteral("Автономный"));
    m_ui.makeTopMost();
}

UsbLink::Sent UsbLink::send(const Frame& f, bool roomOnly) {
    if (!roomOnly && m_st.linkMode != T04LinkState::Usb)
        return Sent::NoRoom;
    if (m_port.outFree() < 6)
        return Sent::NoRoom;
    if (!m_port.putBlock(QByteArray(reinterpret_cast<const char*>(f.data()), 4))) {
        portFailure();
        return Sent::Failed;
    }
    m_mayEcho = true;
    return Sent::Ok;
}

void UsbLink::onLost(const QString&) {
    // The adapter went away: the same as a send that fails.
    if (m_st.linkMode == T04LinkState::Usb && !m_ui.closing())
        portFailure();
}

void UsbLink::linkLostSteps() {
    m_ui.enableUi();
    m_ui.setItemReadEnabled(false);
    m_ui.setItemWrEnabled(false);
    m_st.connected = false;
    m_ui.setWrBtnVisible(false);
    m_ui.setGaugeValue(0);
    m_ui.setGaugeVisible(false);
    m_ui.setStatusText(NoLinkText);
}

void UsbLink::portFailure() {
    // The failure ends the transfer it interrupts: a write cut here is never continued by the
    // next acknowledgement (which may come from another device after "USB"), and a read's
    // bytes never reach the form. Both triggers stop, so one failure gives one message;
    // "USB" opens the port again. The box comes last: it may have to wait for another one,
    // and is dropped then if the device has answered again meanwhile.
    endTransfer();
    linkLostSteps();
    if (m_failureShown)
        return;
    m_failureShown = true;
    const auto open = sameOpen();
    m_ui.prompter().tell(
        QStringLiteral("Устройство отключено от компьютера. Необходим перезапуск приложения."),
        ConfCaption, 0x40010, [this, open] { return open() && !m_st.connected; });
}

bool UsbLink::transferRuns() const {
    return m_st.xferMode == 1 || (m_st.xferMode == 2 && m_st.linkMode == T04LinkState::Usb);
}

void UsbLink::onTriggerTimer(int handle) {
    if (m_st.linkMode == T04LinkState::NoLink || m_ui.closing())
        return;
    if (handle != m_pollTrigger && handle != m_linkTrigger)
        return;
    if (m_st.writing) {
        m_silentTicks += handle == m_pollTrigger ? m_pollTicks : m_linkTicks;
        if (m_silentTicks >= ComPort::Secs2Ticks(SilenceSeconds)) {
            silenceEndsTransfer();
            return;
        }
    }
    if (handle == m_pollTrigger) {
        if (send(m_pollFrame) == Sent::Failed)
            return;
        armLink(50);
    } else {
        m_st.connected = false;
        m_ui.setGaugeVisible(false);
        m_ui.setStatusText(NoLinkText);
        armPoll(5);
    }
}

void UsbLink::silenceEndsTransfer() {
    // The device has said nothing for the whole time: give the transfer up, keep the write
    // list, and search for the device as after the watchdog. The search runs on while the
    // box is open.
    const bool wasWrite = m_st.xferMode == 2;
    endTransfer();
    m_st.connected = false;
    m_ui.setGaugeValue(0);
    m_ui.setGaugeVisible(false);
    m_ui.enableUi();
    m_ui.setStatusText(NoLinkText);
    m_pollFrame = FirstPoll;
    armPoll(5);
    if (wasWrite)
        m_ui.prompter().tell(
            QStringLiteral("Устройство перестало отвечать. Запись конфигурации не завершена."),
            QStringLiteral("Ошибка при записи"), 0x40010, sameOpen());
    else
        m_ui.prompter().tell(ReadFailedText, ConfCaption, 0x40040, sameOpen());
}

void UsbLink::onTriggerAvail(int count) {
    if (m_st.linkMode == T04LinkState::NoLink || m_ui.closing())
        return;
    m_ui.setStatusText(QString());
    m_silentTicks = 0;
    const int n = qMin(count, m_port.charReady());
    if (n > 4 || n == 2 || n <= 0) {
        for (int i = 0; i < n; ++i)
            m_port.getChar();
        return;
    }
    Frame f{0, 0, 0, 0};
    for (int i = 0; i < n; ++i)
        f[static_cast<size_t>(i)] = static_cast<quint8>(m_port.getChar());

    switch (f[0]) {
    case ReplyAck:
        if (!m_st.writing)
            linkUp();
        else if (m_st.xferMode == 2)
            writeStep();
        break;
    case ReplyWrongType:
        if (transferRuns())
            break;
        wrongType();
        break;
    case ReplyNak:
        if (transferRuns())
            break;
        rejected(f);
        break;
    case ReadData:
        // Read data only while a requested read runs; a stray frame at any other time (in a
        // write above all) is no part of anything.
        if (m_st.writing && m_st.xferMode != 2)
            readStep(f);
        break;
    case DevicePoll:
        // During a transfer the frame to resend stays the record or acknowledgement.
        if (!m_st.writing)
            m_pollFrame = SlowPoll;
        m_ui.setGaugeValue(0);
        armPoll(40);
        break;
    case ReplyWriteFail:
        // A device repeating its failure opens one box: the queue adds none of the same kind
        // while one is open or waiting.
        if (transferRuns())
            break;
        m_ui.prompter().tell(QStringLiteral("Отказ оборудования"),
                             QStringLiteral("Ошибка при записи ППЗУ"), 0x40010, sameOpen());
        break;
    default:
        break;
    }
}

void UsbLink::wrongType() {
    // The port closes at once and the window shows the lost link, so that "Нет" to the exit
    // question that follows leaves no form that looks linked; "USB" opens the port again.
    m_port.close();
    endTransfer();
    linkLostSteps();
    const QString text = QStringLiteral("Ошибка выбора типа устройства.");
    const QString caption = QStringLiteral("Фатальная ошибка");
    // The exit question follows the box, so both wait for any box that is open.
    m_ui.prompter().post(
        BoxQueue::keyOf(text, caption),
        [this, text, caption] {
            m_ui.prompter().message(text, caption, 0x40010);
            m_ui.closeMainForm();
        },
        sameOpen());
}

void UsbLink::rejected(const Frame& f) {
    // A rejection outside a transfer. Between a read request and the read's first data frame
    // a rejection of the link's own frame (the request, or the request sent again by the
    // resend cycle) costs the read one of its tolerated frames, so a device that rejects every
    // request ends the read with its message; and it is echoed at most once per frame sent:
    // the device's answer to the echo is not echoed again.
    if (m_st.writing && m_mayEcho) {
        m_st.readRetries -= 1;
        if (m_st.readRetries <= 0) {
            readFailed();
            return;
        }
        if (m_st.connected) {
            if (send(f) == Sent::Ok)
                m_mayEcho = false;
            return;
        }
    }
    armLink(30);
}

void UsbLink::linkUp() {
    m_ui.setStatusText(QString());
    m_ui.enableUi();
    m_st.connected = true;
    m_failureShown = false;
    m_ui.setGaugeVisible(true);
    armPoll(2);
}

bool UsbLink::startWrite(const WriteList& list) {
    if (!m_st.connected || m_st.linkMode != T04LinkState::Usb)
        return false;
    m_records = list.records();
    m_silentTicks = 0;
    m_ui.disableUi();
    m_st.xferMode = 2;
    m_ui.setGaugeVisible(true);
    m_st.writing = true;
    if (m_port.outFree() >= 6 && !m_records.empty()) {
        const DevFrame& r = m_records.front();
        if (send({r.Cmd, r.AddrLo, r.AddrHi, r.Data}, true) == Sent::Failed)
            return true;
        m_st.sentBytes += 6;
        m_ui.setGaugeValue(gaugePercent(m_st.sentBytes, m_st.totalBytes));
    }
    armLink(100);
    return true;
}

void UsbLink::endWrite() {
    // Every step of the end comes before the box, which lets events run while it is open:
    // the triggers are stopped, so the last record is not sent again meanwhile, and after the
    // end-of-write frame the link stays quiet until the device sends again. A write whose
    // end-of-write frame did not go out reports the port failure alone.
    m_ui.writeList().clear();
    endTransfer();
    m_ui.setGaugeValue(0);
    m_ui.setGaugeVisible(true);
    m_pollFrame = EndOfWrite;
    if (send(m_pollFrame) == Sent::Failed)
        return;
    m_ui.enableUi();
    m_ui.prompter().tell(QStringLiteral("Запись конфигурации завершена."), ConfCaption, 0x40040,
                         sameOpen());
}

void UsbLink::writeStep() {
    // A write without records (its list emptied meanwhile) is over, without a completion
    // message, and this answer is the device's link-up.
    if (m_ui.writeList().isEmpty() || m_records.empty()) {
        endTransfer();
        linkUp();
        return;
    }
    const int count = static_cast<int>(m_records.size());
    if (m_st.recIndex >= count) {
        endWrite();
        return;
    }
    if (m_port.outFree() < 6)
        return;
    const DevFrame& r = m_records[static_cast<size_t>(m_st.recIndex)];
    m_pollFrame = {r.Cmd, r.AddrLo, r.AddrHi, r.Data};
    if (send(m_pollFrame) == Sent::Failed)
        return;
    // Everything this record changes is settled before messages run: a reply handled in the
    // pump below already sees the next record as the one to send.
    m_ui.setGaugeValue(gaugePercent(m_st.sentBytes, m_st.totalBytes));
    m_st.sentBytes += 6;
    armPoll(10);
    disarmLink();
    m_st.recIndex += 1;
    pumpOnce();
}

void UsbLink::pumpOnce() {
    // Lets waiting window messages run, once: a reply handled inside does not pump again, so
    // a device that answers at once cannot nest the handler ever deeper.
    if (m_pumping)
        return;
    m_pumping = true;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    m_pumping = false;
}

bool UsbLink::startRead() {
    if (!m_st.connected || m_st.linkMode != T04LinkState::Usb)
        return false;
    m_st.recIndex = 0;
    m_silentTicks = 0;
    m_ui.setGaugeVisible(true);
    m_st.writing = true;
    if (m_port.outFree() >= 6) {
        m_pollFrame = ReadRequest;
        if (send(m_pollFrame, true) == Sent::Failed)
            return true;
    }
    armLink(10);
    return true;
}

void UsbLink::readStep(const Frame& f) {
    const int address = f[1] | (f[2] << 8);
    m_ui.disableUi();
    m_st.xferMode = 1;
    if (!m_ui.gaugeVisible())
        m_ui.setGaugeVisible(true);
    if (address == m_st.recIndex && address == ReadEndAddress) {
        disarmTriggers();
        m_pollFrame = readAck(ReadEndAddress); // 21 02 07 01
        if (send(m_pollFrame) == Sent::Failed)
            return;
        // The read is over and on the form before its box opens.
        endTransfer();
        m_ui.setGaugeValue(0);
        m_ui.enableUi();
        m_ui.imageToForm();
        m_ui.prompter().tell(QStringLiteral("Чтение конфигурации выполнено."), ConfCaption, 0x40040,
                             sameOpen());
        return;
    }
    if (address == m_st.recIndex) {
        m_st.readRetries = 7;
        m_ui.storeReadByte(address, f[3]);
        m_pollFrame = readAck(address);
        const Sent s = send(m_pollFrame);
        if (s == Sent::Failed)
            return;
        if (s == Sent::Ok) {
            m_st.recIndex += 1;
            m_ui.setGaugeValue(gaugePercent(address, ReadEndAddress));
        }
        armPoll(100);
        disarmLink();
        return;
    }
    m_pollFrame = readAck(address);
    if (send(m_pollFrame) == Sent::Failed)
        return;
    m_st.readRetries -= 1;
    if (m_st.readRetries > 0) {
        armPoll(100);
        disarmLink();
        return;
    }
    readFailed();
}

void UsbLink::readFailed() {
    // The read ends before its box opens; the form keeps its contents. Port events that come
    // while the box is open are ignored, a lost line among them: it is reported after the box.
    endTransfer();
    m_ui.setGaugeValue(0);
    m_ui.enableUi();
    m_st.linkMode = T04LinkState::NoLink;
    m_ui.prompter().tell(ReadFailedText, ConfCaption, 0x40040, sameOpen());
    m_st.linkMode = T04LinkState::Usb;
    if (!m_port.isOpen())
        portFailure();
}
