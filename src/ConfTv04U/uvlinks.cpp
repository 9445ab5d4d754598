#include "uvlinks.h"
#include "comport.h"
#include "tvlink.h"
#include "udpport.h"
#include "uvform.h"
#include <QAction>

UvLinks::UvLinks(UvForm& form, TvLink& link, ComPort& com, UdpPort& udp, QObject* parent)
    : QObject(parent), m_link(link), m_com(com), m_udp(udp) {
    connect(form.usb2(), &QAction::triggered, this, [this] { m_link.usbClick(); });
    connect(form.lan3(), &QAction::triggered, this, [this] { m_link.lanClick(); });
    connect(form.n2(), &QAction::triggered, this, [this] { m_link.remoteClick(); });
    connect(form.itemRead(), &QAction::triggered, this, [this] { m_link.startRead(); });
    form.setTransfer(this);
}

void UvLinks::startWrite(const UvWriteList& list) {
    m_link.startWrite(list);
}

void UvLinks::setConfLocalPort(quint16 port) {
    // Rebinding to the port the socket holds already would drop datagrams under way. While a
    // UDP link uses the socket (a read's channels reaching the form tick these boxes too), its
    // port stays: the panel answers there, and a port that cannot be bound would silence the
    // link. The next "LAN" or "Удаленная" binds the port then in the field.
    if (m_link.udpInUse() || (m_udp.isBound() && m_udp.localPort() == port))
        return;
    m_udp.setLocalPort(port);
}

void UvLinks::closeOnExit() {
    m_com.close();
    m_udp.close();
}
