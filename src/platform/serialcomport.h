#pragma once
#include "comport.h"
#include <QSerialPort>

// ComPort over QSerialPort. The port is chosen by a callback (the port dialog in the programs,
// a fixed path in tests), 8 data bits, no parity, 1 stop bit, DTR and RTS as the settings say.
class SerialComPort : public ComPort {
    Q_OBJECT
public:
    using Chooser = std::function<std::optional<QString>()>;
    explicit SerialComPort(Chooser chooser, QObject* parent = nullptr);
    ~SerialComPort() override;

    bool open() override;
    bool reopen() override;
    void close() override;
    bool isOpen() const override;
    QString portName() const override { return m_name; }
    int outFree() const override;
    bool putChar(quint8 c) override;
    bool putBlock(const QByteArray& bytes) override;
    int charReady() const override;
    int getChar() override;
    void delayTicks(int ticks) override;

    // Sends queued output now; used by tight loops that want it on the line at once.
    void flush();

private:
    bool openNamed(const QString& name);
    void onReadyRead();
    void onError(QSerialPort::SerialPortError e);

    Chooser m_chooser;
    QSerialPort m_port;
    QString m_name;
    QByteArray m_in;
    int m_inPos = 0;
    bool m_availPosted = false;
};
