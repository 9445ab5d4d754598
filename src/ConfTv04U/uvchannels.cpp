// Channel records from the channel pages and back.
#include "channelrecord.h"
#include "cp1251.h"
#include "ipv4.h"
#include "numbers.h"
#include "uvform.h"
#include "uvwritestop.h"
#include "widgets.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSet>
#include <QSignalBlocker>
#include <QTabWidget>
#include <algorithm>
#include <optional>

namespace {

quint8 spinByte(const SpinEdit* s) {
    return static_cast<quint8>(roundHalfEven(s->value()) & 0xFF);
}

quint16 spinWord(const SpinEdit* s) {
    return static_cast<quint16>(roundHalfEven(s->value()) & 0xFFFF);
}

// A port field: the decimal number it holds, or the fallback; the low 16 bits.
quint16 portOf(const QLineEdit* e, int fallback) {
    return static_cast<quint16>(decimalOr(e->text(), fallback) & 0xFFFF);
}

quint8 indexByte(const RadioGroup* g) {
    return static_cast<quint8>(std::max(0, g->itemIndex()));
}

// A radio group set from a byte: a value beyond the last item selects the last item.
void setGroupFrom(RadioGroup* g, int value) {
    g->setItemIndex(value < 0 ? -1 : std::min(value, g->count() - 1));
}

QString fieldText(const QByteArray& bytes) {
    return fromCp1251(bytes);
}

void appendItem(QListWidget* list, const QString& text, int code) {
    auto* item = new QListWidgetItem(text, list);
    item->setData(Qt::UserRole, code);
}

// The kinds whose records carry the factory number: GSM, GPRS, Ethernet and both remote
// channels. A voice record has none, nor has a record that is not shown (0x80 and up).
bool carriesFactoryNumber(quint8 kind) {
    switch (kind >> 4) {
    case 1:
    case 2:
    case 3:
    case 6:
    case 7:
        return true;
    default:
        return false;
    }
}

} // namespace

// The strict decimal number of the factory number field, 0 to 4294967295.
quint32 UvForm::factoryNumber() const {
    const QString text = EditMac->text();
    const auto v = parseUnsigned32(text);
    if (!v)
        throw UvWriteStop{conversionErrorText(text)};
    return *v;
}

void UvForm::gsmCommonToRec(ChannelRecord& rec, int index) {
    const bool test = !PGSMT->text().isEmpty();
    rec.setKind(static_cast<quint8>(0x10 + index));
    rec.setFlags(test ? 1 : 0);
    rec.setAttempts(spinByte(CountCallGSM));
    rec.setProtocol(static_cast<quint8>(4 + std::max(0, GroupProtGSM->itemIndex())));
    if (test)
        rec.setTestPhone(toCp1251(PGSMT->text()));
    rec.setTestInterval(spinWord(EditTestGSM));
    rec.setTestPeriod(static_cast<quint16>(roundHalfEven(EditTestTL->value() / 5) & 0xFFFF));
    rec.setFactoryNumber(factoryNumber());
}

int UvForm::gsmToRec(int index) {
    const QLineEdit* numbers[] = {PGSM1, PGSM2, PGSM3, PGSM4};
    if (index < 1 || index > 4)
        return 0;
    const QString number = numbers[index - 1]->text();
    if (number.size() < 9)
        return -1;
    ChannelRecord rec = m_image.record(m_chanCount);
    rec.setSim(index <= 2 ? 0 : 1);
    rec.setPhone(toCp1251(number));
    try {
        gsmCommonToRec(rec, index);
    } catch (...) {
        m_image.setRecord(m_chanCount, rec);
        throw;
    }
    m_image.setRecord(m_chanCount, rec);
    ++m_chanCount;
    return 0;
}

int UvForm::voiceToRec(int index) {
    const QLineEdit* numbers[] = {PhV1, PhV2, PhV3};
    if (index < 1 || index > 3)
        return 0;
    const QString number = numbers[index - 1]->text();
    if (number.size() < 9)
        return -1;
    ChannelRecord rec = m_image.record(m_chanCount);
    rec.setSim(0);
    rec.setPhone(toCp1251(number));
    rec.setKind(static_cast<quint8>(0x40 + index));
    rec.setAttempts(spinByte(RepVEdit));
    rec.setProtocol(indexByte(AvtProtGroup));
    rec.setFlags(indexByte(SendEvAs));
    m_image.setRecord(m_chanCount, rec);
    ++m_chanCount;
    return 0;
}

int UvForm::gprsToRec(int index) {
    if (index < 1 || index > 6)
        return 0;
    QLineEdit* const apns[] = {EditApn1, EditApn1, EditAPN_PBL1, EditApn2, EditApn2, EditAPN_PBL2};
    QLineEdit* const addresses[] = {EditIP1, EditIP2, EditIP, EditIP3, EditIP4, EditIP};
    ChannelRecord rec = m_image.record(m_chanCount);
    // Protocol and port go in before any check, so a refused item leaves them behind.
    rec.setProtocol(CId_A->isChecked() ? 4 : 5);
    rec.setPort(portOf(PblPortEdit, 9999));
    const QString apn = apns[index - 1]->text();
    const QString address = addresses[index - 1]->text();
    if (apn.isEmpty() || address.isEmpty()) {
        m_image.setRecord(m_chanCount, rec);
        return -1;
    }
    rec.setKind(static_cast<quint8>(0x20 + index));
    rec.setApn(toCp1251(apn));
    rec.setSim(index <= 3 ? 0 : 1);
    rec.setAttempts(spinByte(CountCallGPRS));
    rec.setVpnProtocol(indexByte(ProtVPN));
    rec.setDhcp(0);
    try {
        rec.setFactoryNumber(factoryNumber());
    } catch (...) {
        m_image.setRecord(m_chanCount, rec);
        throw;
    }
    rec.setTargetIp(TextToIp(address));
    m_image.setRecord(m_chanCount, rec);
    if (rec.targetIp() == 0)
        return -1;
    ++m_chanCount;
    return 0;
}

int UvForm::etherToRec(int index) {
    if (index < 1 || index > 2)
        return 0;
    if (EditMac->text().isEmpty())
        return -1;
    if (DHCP_IP->text().isEmpty() && EditPort_Loc->text().isEmpty() && DHCP_OnOff->itemIndex() == 0)
        return -1;
    if (Shl_IP->text().isEmpty())
        return -1;
    ChannelRecord rec = m_image.record(m_chanCount);
    rec.setProtocol(CId_AE->isChecked() ? 4 : 5);
    const QLineEdit* target = index == 1 ? EditIP1_PCN : EditIP2_PCN;
    const QLineEdit* targetPort = index == 1 ? EditPort1_PCN : EditPort2_PCN;
    auto refuse = [&] {
        m_image.setRecord(m_chanCount, rec);
        return -1;
    };
    if (target->text().isEmpty())
        return refuse();
    rec.setTargetIp(TextToIp(target->text()));
    if (rec.targetIp() == 0)
        return refuse();
    rec.setDeviceIp(TextToIp(DHCP_IP->text()));
    if (rec.deviceIp() == 0)
        return refuse();
    rec.setGatewayIp(TextToIp(Shl_IP->text()));
    if (rec.gatewayIp() == 0)
        return refuse();
    rec.setKind(static_cast<quint8>(0x30 + index));
    rec.setAttempts(spinByte(CountCallEt));
    rec.setVpnProtocol(indexByte(EtherProt));
    rec.setPort(portOf(targetPort, 9999));
    rec.setDevicePort(portOf(EditPort_Loc, 9999));
    rec.setDhcp(indexByte(DHCP_OnOff));
    rec.setFlags(0);
    try {
        rec.setFactoryNumber(factoryNumber());
    } catch (...) {
        refuse();
        throw;
    }
    m_image.setRecord(m_chanCount, rec);
    ++m_chanCount;
    return 0;
}

void UvForm::buildRemoteGprs() {
    ChannelRecord rec = m_image.record(m_chanCount);
    rec.setKind(0x60);
    rec.setSim(m_image.record(1).sim());
    rec.setTargetIp(TextToIp(ConfIPEdit->text()));
    rec.setPort(portOf(ConfPortEdit, 9990));
    rec.setDevicePort(portOf(EditPort_Loc, 9999));
    rec.setApn(toCp1251(ConfAPNEdit->text()));
    rec.setFactoryNumber(factoryNumber());
    m_image.setRecord(m_chanCount, rec);
    ++m_chanCount;
}

void UvForm::buildRemoteEther() {
    ChannelRecord rec = m_image.record(m_chanCount);
    rec.setKind(0x70);
    rec.setTargetIp(TextToIp(RemConfIPEdit->text()));
    rec.setDeviceIp(TextToIp(ConfEtherIPEdit->text()));
    rec.setGatewayIp(TextToIp(ConfEtherSlEdit->text()));
    rec.setPort(portOf(ConfPortEdit, 9990));
    rec.setDevicePort(portOf(EditPort_Loc, 9999));
    rec.setFactoryNumber(factoryNumber());
    m_image.setRecord(m_chanCount, rec);
    ++m_chanCount;
}

void UvForm::buildControlRecord() {
    ChannelRecord rec = m_image.record(Uv::RecordCount);
    if (!PhCntrlEdit->text().isEmpty())
        rec.setPhone(toCp1251(PhCntrlEdit->text().left(ChannelRecord::PhoneWidth)));
    rec.setDhcp(chkGL->isChecked() ? 1 : 0);
    m_image.setRecord(Uv::RecordCount, rec);
}

// ---- Records to the form ----

void UvForm::gsmRecToForm(int index, const QByteArray& phone) {
    static const char* const texts[] = {"Sim1 Первый номер", "Sim1 Второй номер",
                                        "Sim2 Первый номер", "Sim2 Второй номер"};
    QLineEdit* const numbers[] = {PGSM1, PGSM2, PGSM3, PGSM4};
    if (index < 1 || index > 4)
        return;
    numbers[index - 1]->setText(fieldText(phone));
    appendItem(ChListBox, QString::fromUtf8(texts[index - 1]), 0x10 + index);
}

void UvForm::voiceRecToForm(int index, const QByteArray& phone) {
    static const char* const texts[] = {"Sim1 Первый номер", "Sim1 Второй номер",
                                        "Sim1 Третий номер"};
    QLineEdit* const numbers[] = {PhV1, PhV2, PhV3};
    if (index < 1 || index > 3)
        return;
    numbers[index - 1]->setText(fieldText(phone));
    appendItem(ChListBox, QString::fromUtf8(texts[index - 1]), 0x40 + index);
}

void UvForm::gprsRecToForm(int index, const QByteArray& apn, quint32 targetIp) {
    static const char* const texts[] = {"Sim1 VPN IP1", "Sim1 VPN IP2", "Sim1 PBL IP",
                                        "Sim2 VPN IP1", "Sim2 VPN IP2", "Sim2 PBL IP"};
    QLineEdit* const apns[] = {EditApn1, EditApn1, EditAPN_PBL1, EditApn2, EditApn2, EditAPN_PBL2};
    QLineEdit* const addresses[] = {EditIP1, EditIP2, EditIP, EditIP3, EditIP4, EditIP};
    if (index < 1 || index > 6)
        return;
    QLineEdit* apnEdit = apns[index - 1];
    if (apnEdit->text().isEmpty())
        apnEdit->setText(fieldText(apn));
    QLineEdit* address = addresses[index - 1];
    // The PBL address is shared by both SIM cards: the first record that names it wins.
    if ((index != 3 && index != 6) || address->text().isEmpty())
        address->setText(IpToText(targetIp));
    appendItem(ChListBox, QString::fromUtf8(texts[index - 1]), 0x20 + index);
}

void UvForm::channelsToForm() {
    for (QLineEdit* e :
         {EditApn1, EditApn2, EditAPN_PBL1, EditAPN_PBL2, ConfAPNEdit, EditIP, EditIP1, EditIP2,
          EditIP3, EditIP4, ConfIPEdit, ConfEtherIPEdit, ConfEtherSlEdit, PGSMT})
        e->clear();
    {
        // The kind boxes and the SIM choice take the records' values without their rules.
        const QSignalBlocker holdGsm(GSMBox);
        const QSignalBlocker holdGprs(GPRSBox);
        const QSignalBlocker holdEther(EtherBox);
        const QSignalBlocker holdVoice(VoiceBox);
        const QSignalBlocker holdSims(SimCount);
        for (QCheckBox* b : {GSMBox, GPRSBox, EtherBox, VoiceBox})
            b->setChecked(false);
        ConfGPRSCheck->setChecked(false);
        ConfEtherCheck->setChecked(false);
        for (QWidget* p : {SheetGSM, SheetGPRS, SheetVoice, SheetEthernet})
            setTabShown(PageCh, p, false);
        ChListBox->clear();
        PhBlkEdit->clear();
        PhUnBlkEdit->clear();
        PhCntrlEdit->clear();

        bool gsmOrGprs = false, sim2 = false;
        for (int n = 1; n <= Uv::RecordCount; ++n) {
            const quint8 kind = m_image.record(n).kind();
            if ((kind & 0x70) == 0x10 || (kind & 0x70) == 0x20)
                gsmOrGprs = true;
            switch (kind & 0x77) {
            case 0x13:
            case 0x14:
            case 0x24:
            case 0x25:
            case 0x26:
                sim2 = true;
                break;
            default:
                break;
            }
        }
        SimCount->setItemIndex(!gsmOrGprs ? 2 : sim2 ? 0 : 1);

        const ChannelRecord first = m_image.record(1);
        EditAccount->setText(
            QStringLiteral("%1").arg(first.account(), 4, 16, QLatin1Char('0')).toUpper());
        // The factory number of the first record that carries one (record 1 may be a voice
        // channel, whose bytes there are no number); without any, the field keeps its text.
        for (int n = 1; n <= Uv::RecordCount; ++n) {
            const ChannelRecord rec = m_image.record(n);
            if (carriesFactoryNumber(rec.kind())) {
                EditMac->setText(QString::number(rec.factoryNumber()));
                break;
            }
        }
        setGroupFrom(GroupProtGSM, int(first.protocol()) - 4);

        PblPortEdit->clear();
        ConfEtherBox->hide();
        m_channelKinds = 0;

        // Record 15 is the control record and at most twelve channels fit the list: each kind
        // code becomes one item, the first record of it in record order.
        QSet<int> listed;
        bool ethernetSeen = false;
        auto mayList = [&listed, this](int code) {
            return !listed.contains(code) && ChListBox->count() < 12;
        };
        for (int n = 1; n <= Uv::RecordCount; ++n) {
            const ChannelRecord rec = m_image.record(n);
            const quint8 kind = rec.kind();
            if (kind >= 0x80)
                continue;
            const int index = kind & 7;
            // The list code of the record's item (the kind as the list holds it).
            const int code = (kind & 0xF0) | index;
            const int before = ChListBox->count();
            switch (kind >> 4) {
            case 1:
                m_channelKinds |= 1;
                if (!GSMBox->isChecked())
                    GSMBox->setChecked(true);
                setTabShown(PageCh, SheetGSM, true);
                if (mayList(code))
                    gsmRecToForm(index, rec.phone());
                if (rec.byte(ChannelRecord::TestPhoneAt) != 0 && PGSMT->text().isEmpty())
                    PGSMT->setText(fieldText(rec.testPhone()));
                CountCallGSM->setValue(rec.attempts());
                EditTestGSM->setValue(rec.testInterval());
                break;
            case 2:
                m_channelKinds |= 2;
                GPRSBox->setChecked(true);
                setTabShown(PageCh, SheetGPRS, true);
                CountCallGPRS->setValue(rec.attempts());
                PblPortEdit->setText(QString::number(rec.port()));
                setGroupFrom(ProtVPN, rec.vpnProtocol());
                if (mayList(code))
                    gprsRecToForm(index, rec.apn(), rec.targetIp());
                break;
            case 3:
                m_channelKinds |= 4;
                EtherBox->setChecked(true);
                setTabShown(PageCh, SheetEthernet, true);
                EditMac->setText(QString::number(rec.factoryNumber()));
                CountCallEt->setValue(rec.attempts());
                EditPort_Loc->setText(QString::number(rec.devicePort()));
                DHCP_IP->setText(IpToText(rec.deviceIp()));
                Shl_IP->setText(IpToText(rec.gatewayIp()));
                setGroupFrom(DHCP_OnOff, rec.dhcp());
                // Every Ethernet record is written with the one protocol choice.
                if (!ethernetSeen)
                    setGroupFrom(EtherProt, rec.vpnProtocol());
                ethernetSeen = true;
                if ((index == 1 || index == 2) && mayList(code)) {
                    (index == 1 ? EditIP1_PCN : EditIP2_PCN)->setText(IpToText(rec.targetIp()));
                    (index == 1 ? EditPort1_PCN : EditPort2_PCN)
                        ->setText(QString::number(rec.port()));
                    appendItem(ChListBox,
                               index == 1 ? QStringLiteral("Ethernet IP1")
                                          : QStringLiteral("Ethernet IP2"),
                               code);
                }
                break;
            case 4:
                m_channelKinds |= 8;
                SimCount->setItemIndex(1);
                VoiceBox->setChecked(true);
                setTabShown(PageCh, SheetVoice, true);
                setGroupFrom(AvtProtGroup, rec.protocol());
                setGroupFrom(SendEvAs, rec.flags());
                if (mayList(code))
                    voiceRecToForm(index, rec.phone());
                RepVEdit->setValue(rec.attempts());
                showPage(PageCh, SheetVoice);
                break;
            case 6:
                setTabShown(PageCh, RemConfSheet, true);
                ConfGPRSCheck->setChecked(true);
                ConfGPRSBox->show();
                ConfAPNEdit->setText(fieldText(rec.apn()));
                ConfIPEdit->setText(IpToText(rec.targetIp()));
                ConfPortEdit->setText(QString::number(rec.port()));
                // The remote channels are written with the local port too, also without an
                // Ethernet channel that would bring it.
                EditPort_Loc->setText(QString::number(rec.devicePort()));
                break;
            case 7:
                setTabShown(PageCh, RemConfSheet, true);
                ConfEtherBox->show();
                ConfEtherCheck->setChecked(true);
                ConfEtherIPEdit->setText(IpToText(rec.deviceIp()));
                RemConfIPEdit->setText(IpToText(rec.targetIp()));
                ConfPortEdit->setText(QString::number(rec.port()));
                ConfEtherSlEdit->setText(IpToText(rec.gatewayIp()));
                EditMac->setText(QString::number(rec.factoryNumber()));
                EditPort_Loc->setText(QString::number(rec.devicePort()));
                break;
            default:
                break;
            }
            if (ChListBox->count() > before)
                listed.insert(code);
        }

        const ChannelRecord control = m_image.record(Uv::RecordCount);
        chkGL->setChecked(control.dhcp() != 0);
        PhCntrlEdit->setText(fieldText(control.phone()));

        PageCh->show();
        // The message texts are written in every mode, so they come back in every mode: the
        // grids show the texts of the image, not of an earlier one.
        for (int r = 1; r <= 10; ++r)
            AlarmMesGrid->setCells(1, r, m_image.slotText(Uv::alarmSlot(r)));
        for (int r = 1; r <= 7; ++r)
            SysMesGrid->setCells(1, r, m_image.slotText(Uv::systemSlot(r)));
        if (!VoiceBox->isChecked()) {
            setTabShown(PageCh, RemConfSheet, true);
            ConfEtherBox->setVisible(ConfEtherCheck->isChecked());
            ConfGPRSBox->setVisible(ConfGPRSCheck->isChecked());
        }
        PhBlkEdit->setText(m_image.phoneText(Uv::BlockPhone));
        PhUnBlkEdit->setText(m_image.phoneText(Uv::UnblockPhone));

        switch (first.kind() >> 4) {
        case 1:
            showPage(PageCh, SheetGSM);
            break;
        case 2:
            showPage(PageCh, SheetGPRS);
            break;
        case 3:
            showPage(PageCh, SheetEthernet);
            break;
        case 4:
            showPage(PageCh, SheetVoice);
            break;
        default:
            break;
        }
    }
    // The SIM choice shown is the one a refused list question returns to.
    m_prevSimCount = SimCount->itemIndex();
}
