#include "serialcomport.h"
#include <QElapsedTimer>
#include <QMetaObject>
#include <QThread>

SerialComPort::SerialComPort(Chooser chooser, QObject* parent)
    : ComPort(parent), m_chooser(std::move(chooser)) {
    connect(&m_port, &QSerialPort::readyRead, this, &SerialComPort::onReadyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialComPort::onError);
}

SerialComPort::~SerialComPort() {
    m_port.close();
}

bool SerialComPort::open() {
    if (m_port.isOpen())
        return true;
    std::optional<QString> name;
    if (m_chooser)
        name = m_chooser();
    if (!name || name->trimmed().isEmpty())
        return false;
    return openNamed(name->trimmed());
}

bool SerialComPort::reopen() {
    if (m_port.isOpen())
        return true;
    if (m_name.isEmpty())
        return false;
    return openNamed(m_name);
}

bool SerialComPort::openNamed(const QString& name) {
    m_port.setPortName(name);
    m_port.setBaudRate(m_settings.baudRate);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(m_settings.softwareFlowControl ? QSerialPort::SoftwareControl
                                                         : QSerialPort::NoFlowControl);
    m_port.setReadBufferSize(0);
    if (!m_port.open(QIODevice::ReadWrite))
        return false;
    m_name = name;
    // Bytes left over from before the port was opened are not answers to anything we sent.
    m_port.clear();
    m_in.clear();
    m_inPos = 0;
    // Pseudo-terminals and some adapters do not support the modem lines; that is no failure.
    m_port.setDataTerminalReady(m_settings.dtr);
    m_port.setRequestToSend(m_settings.rts);
    m_port.clearError();
    return true;
}

void SerialComPort::close() {
    if (m_port.isOpen())
        m_port.close();
    m_in.clear();
    m_inPos = 0;
    disarmAllTriggers();
}

bool SerialComPort::isOpen() const {
    return m_port.isOpen();
}

int SerialComPort::outFree() const {
    if (!m_port.isOpen())
        return 0;
    const qint64 pending = m_port.bytesToWrite();
    const qint64 free = m_settings.bufferSize - pending;
    return free > 0 ? static_cast<int>(free) : 0;
}

bool SerialComPort::putChar(quint8 c) {
    if (!m_port.isOpen())
        return false;
    const char b = static_cast<char>(c);
    return m_port.write(&b, 1) == 1;
}

bool SerialComPort::putBlock(const QByteArray& bytes) {
    if (!m_port.isOpen())
        return false;
    return m_port.write(bytes) == bytes.size();
}

int SerialComPort::charReady() const {
    return static_cast<int>(m_in.size()) - m_inPos;
}

int SerialComPort::getChar() {
    if (m_inPos >= m_in.size())
        return -1;
    const int c = static_cast<quint8>(m_in[m_inPos++]);
    if (m_inPos >= m_in.size()) {
        m_in.clear();
        m_inPos = 0;
    }
    return c;
}

void SerialComPort::flush() {
    if (m_port.isOpen() && m_port.bytesToWrite() > 0)
        m_port.flush();
}

void SerialComPort::delayTicks(int ticks) {
    flush();
    if (ticks > 0)
        QThread::msleep(static_cast<unsigned long>(ticks) * TickMs);
}

void SerialComPort::onReadyRead() {
    const QByteArray chunk = m_port.readAll();
    if (chunk.isEmpty())
        return;
    m_in += chunk;
    if (m_availPosted)
        return;
    m_availPosted = true;
    // Delivered by a queued call: Qt does not emit readyRead again while this slot runs, and
    // the program's handler may open a message box that must still see the next reply.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_availPosted = false;
            const int n = charReady();
            if (n > 0)
                emit triggerAvail(n);
        },
        Qt::QueuedConnection);
}

void SerialComPort::onError(QSerialPort::SerialPortError e) {
    // Modem lines on a pseudo-terminal (UnsupportedOperationError), time-outs and open
    // failures (reported by open() itself) do not end a line that works.
    if (e != QSerialPort::ResourceError && e != QSerialPort::ReadError &&
        e != QSerialPort::WriteError)
        return;
    if (!m_port.isOpen())
        return;
    // Qt may repeat these errors at full speed once the other end is gone: close at the
    // first one and report the line as lost.
    const QString reason = m_port.errorString();
    m_port.close();
    m_in.clear();
    m_inPos = 0;
    QMetaObject::invokeMethod(
        this, [this, reason] { emit lost(reason); }, Qt::QueuedConnection);
}
