// The serial link over a USB virtual COM port: 115200 baud, 6-byte frames with the CRC low
// byte first from the PC, one-byte answers and 6-byte read data frames (CRC high byte first)
// from the panel, and four timer triggers on the port.
#include "crc16.h"
#include "numbers.h"
#include "prompter.h"
#include "shellprompts.h"
#include "tvlink.h"
#include "tvlinkbytes.h"
#include "tvlinktiming.h"

using namespace TvLinkBytes;

namespace {
constexpr quint8 ReadData = 0x52;
} // namespace

void TvLink::arm(int handle, int ticks) {
    if (handle != 0)
        m_com.setTimerTrigger(handle, TvLinkTiming::ticks(ticks), true);
}

void TvLink::disarm(int handle) {
    if (handle != 0)
        m_com.setTimerTrigger(handle, 0, false);
}

// A send that fails (port closed, line lost, bytes refused) takes the port-failure steps.
bool TvLink::serialSend(const QByteArray& bytes) {
    if (m_com.putBlock(bytes))
        return true;
    portFailure();
    return false;
}

void TvLink::usbClick() {
    // A UDP link left running would poll on, and its panel's answers would be taken for the
    // serial panel's.
    stopUdpTimers();
    newSession();
    ComPort::Settings s = m_com.settings();
    s.baudRate = 115200;
    m_com.setSettings(s);
    if (!m_com.open()) {
        m_s.udpIgnore = true;
        if (!continueWithoutPort(m_host.prompter(), 0x14))
            m_host.closeForm();
        m_com.close();
        m_host.setStatus(QStringLiteral("Автономный"));
        m_s.linkKind = KindNone;
        return;
    }
    // Triggers of an earlier opening go: the four are created anew, in this order.
    m_com.removeAllTriggers();
    m_linkTrigger = m_com.addTimerTrigger();
    m_pollTrigger = m_com.addTimerTrigger();
    m_nakTrigger = m_com.addTimerTrigger();
    m_repollTrigger = m_com.addTimerTrigger();
    m_rx.clear();
    m_host.setStatus(QStringLiteral("Подключение..."));
    m_s.linkKind = KindSerial;
    m_s.connected = false;
    m_host.showGauge(false);
    m_host.showWrBtn(false);
    m_host.enableItems(TvLinkHost::ItemWr | TvLinkHost::ItemRead, false);
    sendPoll();
    m_s.linkMode = KindSerial;
}

void TvLink::sendPoll() {
    m_s.pollFrame = serialPoll();
    if (m_com.outFree() >= 6 && !m_com.putBlock(m_s.pollFrame)) {
        m_s.retryCount = 0;
        portFailure();
        return;
    }
    m_s.retryCount = PollBudget;
    arm(m_pollTrigger, ComPort::Secs2Ticks(2));
}

// The port failed under a send (or the line went away): the link stops where it is, and the
// user is told once. The port stays open; the USB command starts the link again.
void TvLink::portFailure() {
    m_s.xferMode = XferIdle;
    m_s.connected = false;
    m_awaitReadAccept = false;
    m_copiesOut = 0;
    m_settling = false;
    m_com.removeAllTriggers();
    m_linkTrigger = m_pollTrigger = m_nakTrigger = m_repollTrigger = 0;
    m_host.setStatus(QStringLiteral("Автономный режим."));
    m_host.enableUi();
    m_host.enableItems(TvLinkHost::ItemWr | TvLinkHost::ItemRead, false);
    m_host.showWrBtn(false);
    m_host.showGauge(false);
    report(QStringLiteral("USB не подключен!"), QStringLiteral("Конфигурирование по USB"), 0x40010);
}

void TvLink::onSerialBytes() {
    if (m_host.closing())
        return;
    while (m_com.charReady() > 0) {
        const int c = m_com.getChar();
        if (c < 0)
            break;
        m_rx.append(static_cast<char>(c));
    }
    if (m_s.xferMode == XferRead) {
        // The panel accepts the read request with 06, alone or just before frame 1.
        if (m_awaitReadAccept && !m_rx.isEmpty() && static_cast<quint8>(m_rx[0]) == PanelAck) {
            m_rx.remove(0, 1);
            m_awaitReadAccept = false;
            disarm(m_pollTrigger);
            disarm(m_nakTrigger);
            arm(m_linkTrigger, ComPort::Secs2Ticks(10));
        }
        // A read data frame is taken whole: fewer bytes stay until six are waiting.
        if (m_rx.size() < 6)
            return;
    }
    if (m_rx.isEmpty())
        return;
    if (m_rx.size() > 6) {
        // Two or more frames at once cannot be told apart: all of them go.
        m_rx.clear();
        return;
    }
    const QByteArray frame = m_rx;
    m_rx.clear();
    serialFrame(frame);
}

void TvLink::serialFrame(const QByteArray& frame) {
    switch (static_cast<quint8>(frame[0])) {
    case PanelReady:
        if (m_s.xferMode == XferIdle)
            m_s.retryCount = PollBudget; // an answering panel keeps the link
        if (m_s.connected)
            return;
        m_host.enableUi();
        m_host.showWrBtn(true);
        m_host.showGauge(true);
        m_host.setStatus(QStringLiteral("ППК подключен по USB."));
        m_s.connected = true;
        m_s.udpIgnore = false;
        m_s.recIndex = 1;
        return;
    case PanelAck:
        if (m_s.xferMode == XferRead) {
            disarm(m_pollTrigger);
            disarm(m_nakTrigger);
            arm(m_linkTrigger, ComPort::Secs2Ticks(10));
        } else if (m_s.xferMode == XferHeader || m_s.xferMode == XferData) {
            serialWriteAnswer(PanelAck);
        }
        return;
    case PanelNak:
        if (m_s.xferMode == XferHeader || m_s.xferMode == XferData) {
            serialWriteAnswer(PanelNak);
            return;
        }
        // Connected: the frame goes out once more and NakTrigger watches it. Otherwise the
        // poll keeps running.
        if (m_s.connected && m_com.outFree() >= 6) {
            disarm(m_pollTrigger);
            if (!serialSend(m_s.pollFrame))
                return;
            arm(m_nakTrigger, ComPort::Secs2Ticks(2));
        }
        return;
    case PanelWriteFail:
        if (m_s.xferMode == XferHeader || m_s.xferMode == XferData)
            serialWriteAnswer(PanelWriteFail);
        writeFailBox();
        return;
    case ReadData:
        serialReadStep(frame);
        return;
    default:
        return;
    }
}

void TvLink::writeFailBox() {
    report(QStringLiteral("Отказ оборудования"), QStringLiteral("Ошибка при записи ППЗУ"), 0x40010);
}

// An answer of the panel during a write. The line keeps the order: each copy of a frame put
// on it gets at most one answer, and the answers come in the order of the copies. An answer
// counts for the current frame only while a copy of it is out; once the frame is
// acknowledged, the answers of its other copies are awaited before the next frame goes, so
// that none of them is taken for the next frame's. Copies of one frame carry the same
// address and data, so the panel storing one twice does no harm.
void TvLink::serialWriteAnswer(quint8 answer) {
    const bool waited = m_copiesOut > 0;
    if (waited)
        --m_copiesOut;
    if (m_settling) {
        // The frame is acknowledged already: this answers another copy of it.
        if (m_copiesOut == 0) {
            m_settling = false;
            serialWriteStep();
        }
        return;
    }
    if (!waited)
        return; // no frame waits for it
    switch (answer) {
    case PanelAck:
        // The frame's wait is over: neither watch may send it again.
        disarm(m_pollTrigger);
        disarm(m_nakTrigger);
        if (m_copiesOut > 0) {
            m_settling = true;
            arm(m_pollTrigger, ComPort::Secs2Ticks(2));
            return;
        }
        serialWriteStep();
        return;
    case PanelNak:
        // Another copy still out gets its own answer; the watch armed for it stays.
        if (m_copiesOut > 0 || !m_s.connected || m_com.outFree() < 6)
            return;
        disarm(m_pollTrigger);
        if (!serialResend())
            return;
        arm(m_nakTrigger, ComPort::Secs2Ticks(2));
        return;
    default:
        // A storage failure: the watch that is armed sends the frame again.
        return;
    }
}

// Sends the current frame once more; a copy of a write frame is counted.
bool TvLink::serialResend() {
    if (!serialSend(m_s.pollFrame))
        return false;
    if (m_s.xferMode == XferHeader || m_s.xferMode == XferData)
        ++m_copiesOut;
    return true;
}

void TvLink::serialWriteStep() {
    if (m_s.xferMode == XferHeader)
        m_s.xferMode = XferData;
    disarm(m_pollTrigger);
    disarm(m_nakTrigger);
    m_copiesOut = 0;
    m_settling = false;
    const int count = m_list.count();
    if (m_s.recIndex > count) {
        // Every record is acknowledged. Nothing is resent while the message is open; the
        // poll starts again after it.
        m_s.xferMode = XferIdle;
        m_s.connected = false;
        m_s.udpIgnore = false;
        m_host.setGauge(0);
        m_host.showGauge(false);
        report(QStringLiteral("Запись конфигурации ППК ") + m_host.accountText() +
                   QStringLiteral(" выполнена."),
               QStringLiteral("Конфигурирование"), 0x40040);
        sendPoll();
        return;
    }
    m_s.retryCount = TransferBudget;
    m_s.pollFrame = m_list.list().at(m_s.recIndex - 1).toByteArray();
    if (!serialSend(m_s.pollFrame))
        return;
    m_copiesOut = 1;
    m_host.setGauge(percent(m_s.recIndex, count));
    ++m_s.recIndex;
    arm(m_pollTrigger, RecordTicks);
}

void TvLink::serialReadStep(const QByteArray& frame) {
    // A read data frame outside a read is ignored.
    if (m_s.xferMode != XferRead)
        return;
    m_awaitReadAccept = false;
    disarm(m_nakTrigger);
    disarm(m_pollTrigger);
    disarm(m_repollTrigger);
    const int address = frame.size() == 6
                            ? static_cast<quint8>(frame[1]) | (static_cast<quint8>(frame[2]) << 8)
                            : -1;
    const bool valid = frame.size() == 6 && Crc16(frame) == 0 && address == m_s.recIndex;
    if (valid && m_s.recIndex <= Uv::ImageSize) {
        m_s.retryCount = TransferBudget;
        m_readImage.setByte(m_s.recIndex, static_cast<quint8>(frame[3]));
        if (!m_com.putChar(PanelAck)) {
            portFailure();
            return;
        }
        ++m_s.recIndex;
        m_host.setGauge(percent(m_s.recIndex, Uv::ImageSize));
        arm(m_linkTrigger, ComPort::Secs2Ticks(10));
        return;
    }
    if (valid) {
        // The end frame (address 3951): not stored, not answered.
        m_s.xferMode = XferIdle;
        m_s.connected = false;
        disarm(m_linkTrigger);
        m_host.setGauge(percent(m_s.recIndex, Uv::ImageSize));
        m_host.setGauge(0);
        m_host.showGauge(false);
        // The form first, so that the message names the panel that was read: its number is
        // now in EditAccount.
        m_host.imageRead(m_readImage);
        report(QStringLiteral("Чтение конфигурации ППК ") + m_host.accountText() +
                   QStringLiteral(" выполнено."),
               QStringLiteral("Конфигурирование"), 0x40040);
        sendPoll();
        return;
    }
    if (!m_com.putChar(PanelNak)) {
        portFailure();
        return;
    }
    --m_s.retryCount;
    if (m_s.retryCount > 0) {
        arm(m_linkTrigger, ComPort::Secs2Ticks(20));
        return;
    }
    // Seven bad frames in a row: the read has failed and the form is usable again; write and
    // read wait for the panel's next answer to the poll.
    m_s.xferMode = XferIdle;
    m_s.connected = false;
    disarm(m_linkTrigger);
    m_host.enableUi();
    m_host.enableItems(TvLinkHost::ItemWr | TvLinkHost::ItemRead, false);
    m_host.showWrBtn(false);
    m_host.setGauge(0);
    m_host.showGauge(false);
    report(QStringLiteral("Ошибка чтения конфигурации"), QStringLiteral("Конфигурирование"),
           0x40010);
    sendPoll();
}

void TvLink::giveUpLink() {
    m_s.connected = false;
    m_s.xferMode = XferIdle;
    m_awaitReadAccept = false;
    m_copiesOut = 0;
    m_settling = false;
    m_host.showWrBtn(false);
    m_host.enableItems(TvLinkHost::ItemWr | TvLinkHost::ItemRead, false);
    m_host.enableItems(TvLinkHost::ItemLink | TvLinkHost::ItemLoad | TvLinkHost::ItemSave |
                           TvLinkHost::ItemDefault,
                       true);
    m_host.setGauge(0);
    m_host.showGauge(false);
}

// The link was given up under a transfer: the user learns that the write or read did not
// complete (the panel may hold half an image).
void TvLink::transferGivenUp(char xferMode) {
    if (xferMode == XferHeader || xferMode == XferData)
        report(QStringLiteral("Устройство перестало отвечать. Запись конфигурации не завершена."),
               QStringLiteral("Ошибка при записи"), 0x40010);
    else if (xferMode == XferRead)
        report(QStringLiteral("Ошибка чтения конфигурации"), QStringLiteral("Конфигурирование"),
               0x40010);
}

void TvLink::onSerialTrigger(int handle) {
    if (handle == 0 || m_host.closing())
        return;
    if (handle == m_linkTrigger) {
        // No frame of the read came in time. The read mode stays.
        m_s.connected = false;
        m_host.showWrBtn(false);
        m_host.enableItems(TvLinkHost::ItemWr | TvLinkHost::ItemRead, false);
        m_host.enableItems(TvLinkHost::ItemSave | TvLinkHost::ItemLoad | TvLinkHost::ItemDefault,
                           true);
        m_host.setGauge(0);
        m_host.showGauge(false);
        m_host.setStatus(QStringLiteral("Нет связи"));
        sendPoll();
    } else if (handle == m_pollTrigger) {
        if (m_settling) {
            // The answers of the frame's other copies did not come: they were lost.
            m_settling = false;
            serialWriteStep();
            return;
        }
        if (m_s.retryCount <= 0) {
            const char xferMode = m_s.xferMode;
            giveUpLink();
            m_host.setStatus(QStringLiteral("Автономный"));
            m_com.close();
            m_com.removeAllTriggers();
            m_linkTrigger = m_pollTrigger = m_nakTrigger = m_repollTrigger = 0;
            transferGivenUp(xferMode);
            return;
        }
        if (m_com.outFree() < 6)
            return;
        if (!serialResend())
            return;
        --m_s.retryCount;
        arm(m_pollTrigger, ComPort::Secs2Ticks(2));
    } else if (handle == m_nakTrigger) {
        if (m_s.retryCount < 0) {
            const char xferMode = m_s.xferMode;
            giveUpLink();
            disarm(m_pollTrigger);
            m_host.setStatus(QStringLiteral("Нет связи"));
            sendPoll();
            arm(m_repollTrigger, ComPort::Secs2Ticks(1));
            transferGivenUp(xferMode);
            return;
        }
        if (m_com.outFree() < 6)
            return;
        if (!serialResend()) {
            m_s.retryCount = 0;
            return;
        }
        --m_s.retryCount;
        // The resend is watched like any other.
        arm(m_pollTrigger, ComPort::Secs2Ticks(2));
    } else if (handle == m_repollTrigger) {
        if (m_com.outFree() < 6)
            return;
        if (!serialSend(m_s.pollFrame))
            return;
        arm(m_repollTrigger, ComPort::Secs2Ticks(1));
    }
}
