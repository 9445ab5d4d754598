#pragma once
#include "comport.h"
#include "devframe.h"
#include "t04linkui.h"
#include <QObject>
#include <array>
#include <functional>
#include <vector>

// The serial link of ConfT04 over a USB virtual COM port: 4-byte frames without CRC, a poll
// while idle, one frame per configuration byte in a write, one acknowledged frame per byte in
// a read. Driven by the port's two events and by the commands; everything on the GUI thread.
class UsbLink : public QObject {
    Q_OBJECT
public:
    using Frame = std::array<quint8, 4>;

    static constexpr int Baud = 115200;
    // A write or read that hears nothing from the device for this long ends.
    static constexpr int SilenceSeconds = 10;
    static constexpr int ReadEndAddress = 1794;

    UsbLink(ComPort& port, T04LinkUi& ui, T04LinkState& state, QObject* parent = nullptr);

    // "USB": opens the port (asking which one) and starts polling.
    void usb2Click();
    // The serial branch of the write start: true when this link took the write.
    bool startWrite(const WriteList& list);
    // The serial branch of the read start: true when this link took the read.
    bool startRead();
    // Closes the port (the LAN link and the exit); its triggers stop with it.
    void closePort();
    // Stops both triggers (a failed UDP read).
    void disarmTriggers();

    int pollTrigger() const { return m_pollTrigger; }
    int linkTrigger() const { return m_linkTrigger; }
    Frame pollFrame() const { return m_pollFrame; }
    bool isOpen() const { return m_port.isOpen(); }

private:
    enum class Sent { Ok, NoRoom, Failed };

    void onTriggerAvail(int count);
    void onTriggerTimer(int handle);
    void onLost(const QString& reason);

    // Puts a frame on the line when LinkMode is 1 (unless roomOnly) and there is room for it;
    // a failed send runs the port-failure steps.
    Sent send(const Frame& f, bool roomOnly = false);
    void portFailure();
    // Ends a serial transfer, whatever stage it reached: both triggers stop, the records of a
    // write are dropped and the read stores nothing more.
    void endTransfer();
    // The window as after a lost line: the commands back but "Записать" and "Прочитать",
    // no write button, no gauge, "Нет связи".
    void linkLostSteps();
    void wrongType();
    void rejected(const Frame& f);
    // True while the port has not been opened again since the link state it captures.
    std::function<bool()> sameOpen() const;
    void armPoll(int ticks);
    void armLink(int ticks);
    void disarmPoll();
    void disarmLink();
    bool transferRuns() const;
    void linkUp();
    void writeStep();
    void endWrite();
    void readStep(const Frame& f);
    void readFailed();
    void silenceEndsTransfer();
    void pumpOnce();

    ComPort& m_port;
    T04LinkUi& m_ui;
    T04LinkState& m_st;
    int m_pollTrigger = 0;
    int m_linkTrigger = 0;
    int m_pollTicks = 0;
    int m_linkTicks = 0;
    Frame m_pollFrame{0x23, 0x01, 0x01, 0x01};
    // The records of the write under way, as they were when it started.
    std::vector<DevFrame> m_records;
    // Ticks of trigger expiries since the device was last heard during a transfer.
    int m_silentTicks = 0;
    bool m_failureShown = false;
    // Counts the opens of the port: a box waiting for its turn that reports on one open of
    // the port is dropped once the port has been opened again.
    int m_opens = 0;
    // The frame last sent was one of the link's own, not an echo of a rejection: a rejection
    // is echoed at most once per frame sent, so two sides that reject everything do not echo
    // each other without end.
    bool m_mayEcho = false;
    bool m_pumping = false;
};
