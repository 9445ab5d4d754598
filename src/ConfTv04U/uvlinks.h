#pragma once
#include "uvtransfer.h"
#include <QObject>

class ComPort;
class TvLink;
class UdpPort;
class UvForm;

// The links behind the form: the form's hand-over (UvTransfer) passed on to TvLink, and the
// link menu, ItemRead and the exit wired to it.
class UvLinks : public QObject, public UvTransfer {
    Q_OBJECT
public:
    UvLinks(UvForm& form, TvLink& link, ComPort& com, UdpPort& udp, QObject* parent = nullptr);

    void startWrite(const UvWriteList& list) override;
    // The link's write start sets the transfer's retry budget itself.
    void prepareItemWr() override {}
    void setConfLocalPort(quint16 port) override;
    void closeOnExit() override;

private:
    TvLink& m_link;
    ComPort& m_com;
    UdpPort& m_udp;
};
