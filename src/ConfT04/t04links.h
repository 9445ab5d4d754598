#pragma once
#include "t04linkui.h"
#include "t04transfer.h"
#include "udplink.h"
#include "usblink.h"
#include <QObject>
#include <memory>

class ComPort;
class UdpPort;
class T04Form;

// Both links of ConfT04 over one shared link state: the menu commands, the write start handed
// over by the form, and the read start, each going to the serial link when it is up, else to
// the UDP link when that is ready.
class T04Links : public QObject, public T04Transfer {
    Q_OBJECT
public:
    T04Links(ComPort& port, UdpPort& socket, T04LinkUi& ui, QObject* parent = nullptr);

    // The menu commands.
    void usb2Click();
    void lan3Click() { m_udp.lan3Click(); }
    void remGprsClick() { m_udp.remGprsClick(); }
    void itemReadClick();

    // T04Transfer
    void startWrite(WriteList& list) override;
    void prepareItemWr() override { m_state.readRetries = 7; }
    void closeOnExit() override;

    const T04LinkState& state() const { return m_state; }
    UsbLink& usb() { return m_usb; }
    UdpLink& udp() { return m_udp; }

private:
    T04LinkUi& m_ui;
    T04LinkState m_state;
    UsbLink m_usb;
    UdpLink m_udp;
};

// The links as the program runs them: the serial port behind the port dialog, the UDP
// socket, and the window's menu commands and write hand-over connected to them.
class T04FormLinks {
public:
    explicit T04FormLinks(T04Form& form);
    ~T04FormLinks();
    T04FormLinks(const T04FormLinks&) = delete;
    T04FormLinks& operator=(const T04FormLinks&) = delete;

    // For tests: the links over other ports.
    T04FormLinks(T04Form& form, std::unique_ptr<ComPort> port, std::unique_ptr<UdpPort> socket);

    T04Links& links() { return *m_links; }
    ComPort& port() { return *m_port; }
    UdpPort& socket() { return *m_socket; }

private:
    T04Form& m_form;
    std::unique_ptr<ComPort> m_port;
    std::unique_ptr<UdpPort> m_socket;
    std::unique_ptr<T04LinkUi> m_ui;
    std::unique_ptr<T04Links> m_links;
};
