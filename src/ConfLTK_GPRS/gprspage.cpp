#include "gprspage.h"
#include "inputguards.h"
#include "widgets.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QLineEdit* makeEdit(const QString& name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    installDeviceTextGuard(e);
    // No text may run into the next area: the edit holds what its area less the terminator
    // holds.
    for (const auto& a : GprsMap::Areas)
        if (name == QLatin1String(a.edit))
            e->setMaxLength(a.maxChars);
    return e;
}

QLabel* makeLabel(const QString& text, QWidget* parent) {
    return new QLabel(text, parent);
}

} // namespace

GprsPage::GprsPage(QWidget* parent) : QWidget(parent) {
    auto* lay = new QVBoxLayout(this);

    auto buildLan = [this](const QString& name, const QString& caption, const QString& apn,
                           const QString& ipA, const QString& ipB, const QString& pbl,
                           QLineEdit** eApn, QLineEdit** eIpA, QLineEdit** eIpB, QLineEdit** ePbl) {
        auto* box = new QGroupBox(caption, this);
        box->setObjectName(name);
        auto* g = new QGridLayout(box);
        *eApn = makeEdit(apn, box);
        *eIpA = makeEdit(ipA, box);
        *eIpB = makeEdit(ipB, box);
        *ePbl = makeEdit(pbl, box);
        g->addWidget(makeLabel(QStringLiteral("APN_VPN"), box), 0, 0);
        g->addWidget(*eApn, 0, 1);
        g->addWidget(makeLabel(QStringLiteral("IP адрес 1"), box), 1, 0);
        g->addWidget(*eIpA, 1, 1);
        g->addWidget(makeLabel(QStringLiteral("IP адрес 2"), box), 2, 0);
        g->addWidget(*eIpB, 2, 1);
        g->addWidget(makeLabel(QStringLiteral("APN_PBL"), box), 3, 0);
        g->addWidget(*ePbl, 3, 1);
        // The addresses of a VPN are disabled until its access point name is typed.
        (*eIpA)->setEnabled(false);
        (*eIpB)->setEnabled(false);
        return box;
    };
    m_lan1 = buildLan(QStringLiteral("Lan1"), QStringLiteral(" Сеть 1 (SIM 1) "),
                      QStringLiteral("EditApn1"), QStringLiteral("EditIP1"),
                      QStringLiteral("EditIP2"), QStringLiteral("EditAPN_PBL1"), &m_editApn1,
                      &m_editIp1, &m_editIp2, &m_editApnPbl1);
    m_lan2 = buildLan(QStringLiteral("Lan2"), QStringLiteral(" Сеть 2 (SIM 2) "),
                      QStringLiteral("EditApn2"), QStringLiteral("EditIP3"),
                      QStringLiteral("EditIP4"), QStringLiteral("EditAPN_PBL2"), &m_editApn2,
                      &m_editIp3, &m_editIp4, &m_editApnPbl2);
    auto* lans = new QHBoxLayout;
    lans->addWidget(m_lan1);
    lans->addWidget(m_lan2);
    lay->addLayout(lans);

    auto* bottom = new QGridLayout;
    m_editIp = makeEdit(QStringLiteral("EditIP"), this);
    bottom->addWidget(makeLabel(QStringLiteral("PBL IP адрес"), this), 0, 0);
    bottom->addWidget(m_editIp, 0, 1);
    m_countCallGprs = new SpinEdit(1, 250, 1, 0, this);
    m_countCallGprs->setObjectName(QStringLiteral("CountCallGPRS"));
    m_countCallGprs->setValue(3);
    bottom->addWidget(makeLabel(QStringLiteral("Количество \"дозвонов\""), this), 1, 0);
    bottom->addWidget(m_countCallGprs, 1, 1);

    m_boxWan = new QGroupBox(QStringLiteral(" WAN "), this);
    m_boxWan->setObjectName(QStringLiteral("BoxWAN"));
    auto* wl = new QVBoxLayout(m_boxWan);
    m_checkVpn = new QCheckBox(QStringLiteral("VPN"), m_boxWan);
    m_checkVpn->setObjectName(QStringLiteral("CheckBoxVPN"));
    m_checkVpn->setChecked(true);
    m_checkPbl = new QCheckBox(QStringLiteral("PBL"), m_boxWan);
    m_checkPbl->setObjectName(QStringLiteral("CheckBoxPBL"));
    wl->addWidget(m_checkVpn);
    wl->addWidget(m_checkPbl);
    bottom->addWidget(m_boxWan, 0, 2, 2, 1);

    m_firstWan = new RadioGroup(QStringLiteral(" Первый"),
                                {QStringLiteral("VPN"), QStringLiteral("PBL")}, 2, this);
    m_firstWan->setObjectName(QStringLiteral("FirstWAN"));
    m_firstWan->setItemIndex(0);
    m_firstWan->setEnabled(false);
    bottom->addWidget(m_firstWan, 0, 3);
    m_protVpn = new RadioGroup(QStringLiteral(" Протокол VPN "),
                               {QStringLiteral("UDP"), QStringLiteral("TCP")}, 2, this);
    m_protVpn->setObjectName(QStringLiteral("ProtVPN"));
    m_protVpn->setItemIndex(0);
    m_protVpn->setEnabled(false);
    bottom->addWidget(m_protVpn, 1, 3);

    m_cidA = new QCheckBox(QStringLiteral("Авто ContactId"), this);
    m_cidA->setObjectName(QStringLiteral("CId_A"));
    bottom->addWidget(m_cidA, 2, 0, 1, 2);
    lay->addLayout(bottom);
    lay->addStretch(1);

    for (int i = 0; i < GprsMap::AreaCount; ++i)
        m_areaEdits[static_cast<size_t>(i)] =
            findChild<QLineEdit*>(QLatin1String(GprsMap::Areas[i].edit));

    connect(m_checkVpn, &QCheckBox::toggled, this, [this] { wanBoxClick(m_checkVpn); });
    connect(m_checkPbl, &QCheckBox::toggled, this, [this] { wanBoxClick(m_checkPbl); });
    m_chains = {{{m_editApn1, m_editIp1, m_editIp2}, {m_editApn2, m_editIp3, m_editIp4}}};
    for (const VpnChain& c : m_chains) {
        connect(c.apn, &QLineEdit::textChanged, this,
                [this, c] { chainChange(c.apn, c.ipA, c.ipB); });
        connect(c.ipA, &QLineEdit::textChanged, this, [this, c] { chainChange(c.ipA, c.ipB); });
    }
    connect(m_editIp, &QLineEdit::textChanged, this, &GprsPage::editIpChange);
}

bool GprsPage::vpnOn() const {
    return m_checkVpn->isChecked();
}
bool GprsPage::pblOn() const {
    return m_checkPbl->isChecked();
}

quint8 GprsPage::networksByte() const {
    return GprsMap::networksByte(vpnOn(), pblOn(), m_firstWan->itemIndex() == 1);
}

void GprsPage::loadNetworks(quint8 byte) {
    m_checkVpn->setChecked(true);
    m_checkPbl->setChecked(true);
    m_checkVpn->setChecked((byte & 0x01) != 0);
    m_checkPbl->setChecked((byte & 0x02) != 0);
    // With only one network the rules have chosen the first; with both, the file says which.
    if (vpnOn() && pblOn())
        m_firstWan->setItemIndex((byte & 0x80) != 0 ? 1 : 0);
}

void GprsPage::refreshChainEnabled() {
    for (const VpnChain& c : m_chains) {
        c.ipA->setEnabled(!c.apn->text().isEmpty());
        c.ipB->setEnabled(c.ipA->isEnabled() && !c.ipA->text().isEmpty());
    }
}

void GprsPage::setPblEditsEnabled(bool on) {
    m_editIp->setEnabled(on);
    m_editApnPbl1->setEnabled(on);
    m_editApnPbl2->setEnabled(on);
}

void GprsPage::setVpnEditsEnabled(bool on) {
    m_editApn1->setEnabled(on);
    m_editApn2->setEnabled(on);
}

// At least one of the two kinds of network stays on: clearing the last one checks it again at
// once, and that run of the handler sets the page up. The first one can be chosen only while
// both are used. Clearing VPN empties the names of both VPNs; clearing PBL empties the public
// server address (and with it, by the chain, the public names).
void GprsPage::wanBoxClick(QCheckBox* box) {
    const bool vpn = vpnOn();
    const bool pbl = pblOn();
    if (!vpn && !pbl) {
        box->setChecked(true);
        return;
    }
    if (!vpn || !pbl)
        m_firstWan->setItemIndex(vpn ? 0 : 1);
    m_firstWan->setEnabled(vpn && pbl);
    if (!vpn) {
        m_protVpn->setEnabled(false);
        if (box == m_checkVpn) {
            m_editApn1->clear();
            m_editApn2->clear();
        }
    }
    if (!pbl)
        m_editIp->clear();
    setPblEditsEnabled(pbl);
    setVpnEditsEnabled(vpn);
}

// The edit chain: an address can be typed only after the name (or address) before it, and
// emptying one empties what depends on it. next is the edit the text of edit opens; last, when
// given, is the one after next.
void GprsPage::chainChange(QLineEdit* edit, QLineEdit* next, QLineEdit* last) {
    if (!edit->text().isEmpty()) {
        next->setEnabled(true);
        return;
    }
    next->clear();
    if (last)
        last->clear();
    next->setEnabled(false);
    if (last)
        last->setEnabled(false);
}

void GprsPage::editIpChange() {
    if (!m_editIp->text().isEmpty())
        return;
    m_editApnPbl1->clear();
    m_editApnPbl2->clear();
}
