#pragma once
#include "gprsmap.h"
#include <QWidget>
#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class RadioGroup;
class SpinEdit;

// The page of the GPRS channel: the two SIM networks, each with the access point name of its
// VPN and two server addresses in it and the access point name of its public network (PBL),
// the server address in the public network, the call attempts, which kinds of network are used
// and which is tried first. The page keeps its own rules: the network rules of the two WAN
// boxes and the edit chain that lets an address be typed only after the name before it.
class GprsPage : public QWidget {
    Q_OBJECT
public:
    explicit GprsPage(QWidget* parent = nullptr);

    // The edit of area i of GprsMap::Areas.
    QLineEdit* areaEdit(int i) const { return m_areaEdits[static_cast<size_t>(i)]; }
    // Brings the enabled states of the edit chain in line with the texts, after texts were put
    // in with the chain held (as a load does, so that nothing it set before is emptied).
    void refreshChainEnabled();

    QLineEdit* editApn1() const { return m_editApn1; }
    QLineEdit* editApn2() const { return m_editApn2; }
    QLineEdit* editIp1() const { return m_editIp1; }
    QLineEdit* editIp2() const { return m_editIp2; }
    QLineEdit* editIp3() const { return m_editIp3; }
    QLineEdit* editIp4() const { return m_editIp4; }
    QLineEdit* editApnPbl1() const { return m_editApnPbl1; }
    QLineEdit* editApnPbl2() const { return m_editApnPbl2; }
    QLineEdit* editIp() const { return m_editIp; }
    SpinEdit* countCallGprs() const { return m_countCallGprs; }
    QCheckBox* checkBoxVpn() const { return m_checkVpn; }
    QCheckBox* checkBoxPbl() const { return m_checkPbl; }
    RadioGroup* firstWan() const { return m_firstWan; }
    RadioGroup* protVpn() const { return m_protVpn; }
    QCheckBox* cidA() const { return m_cidA; }

    bool vpnOn() const;
    bool pblOn() const;
    // Address 24.
    quint8 networksByte() const;
    // Loads address 24: both boxes checked first, then each set from its bit, the network
    // rules running on every change; with both networks used, FirstWAN follows bit 7.
    void loadNetworks(quint8 byte);

private:
    // The edits of one SIM's VPN: its access point name and the two addresses in it.
    struct VpnChain {
        QLineEdit* apn;
        QLineEdit* ipA;
        QLineEdit* ipB;
    };

    void wanBoxClick(QCheckBox* box);
    void chainChange(QLineEdit* edit, QLineEdit* next, QLineEdit* last = nullptr);
    void editIpChange();
    void setPblEditsEnabled(bool on);
    void setVpnEditsEnabled(bool on);

    QGroupBox* m_lan1 = nullptr;
    QGroupBox* m_lan2 = nullptr;
    QLineEdit* m_editApn1 = nullptr;
    QLineEdit* m_editIp1 = nullptr;
    QLineEdit* m_editIp2 = nullptr;
    QLineEdit* m_editApnPbl1 = nullptr;
    QLineEdit* m_editApn2 = nullptr;
    QLineEdit* m_editIp3 = nullptr;
    QLineEdit* m_editIp4 = nullptr;
    QLineEdit* m_editApnPbl2 = nullptr;
    QLineEdit* m_editIp = nullptr;
    SpinEdit* m_countCallGprs = nullptr;
    QGroupBox* m_boxWan = nullptr;
    QCheckBox* m_checkVpn = nullptr;
    QCheckBox* m_checkPbl = nullptr;
    RadioGroup* m_firstWan = nullptr;
    RadioGroup* m_protVpn = nullptr;
    QCheckBox* m_cidA = nullptr;
    std::array<QLineEdit*, GprsMap::AreaCount> m_areaEdits{};
    std::array<VpnChain, 2> m_chains{};
};
