// Channel records from and to the channel page.
#include "cp1251.h"
#include "ipv4.h"
#include "numbers.h"
#include "t04form.h"
#include "t04ui.h"
#include <QSignalBlocker>
#include <optional>

namespace {

// The integer of a text with a default, cut to a port's 16 bits.
quint16 portOr(const QString& text, qint32 fallback) {
    return static_cast<quint16>(decimalOr(text, fallback) & 0xFFFF);
}

// A strict port: a number (any 32-bit decimal), of which a port keeps the low 16 bits.
std::optional<quint16> strictPort(const QString& text) {
    const auto v = parseDecimal(text);
    if (!v)
        return std::nullopt;
    return static_cast<quint16>(*v & 0xFFFF);
}

// Reads an edit with a strict reader into *out. A text that is no number is named in *badText
// for the conversion error, and the build stops.
template <class T>
bool readStrict(std::optional<T> (*read)(const QString&), const QLineEdit* e, QString* badText,
                T* out) {
    const auto v = read(e->text());
    if (!v) {
        *badText = e->text();
        return false;
    }
    *out = *v;
    return true;
}

quint8 spinByte(const SpinEdit* s) {
    return static_cast<quint8>(roundHalfEven(s->value()) & 0xFF);
}

quint16 testPeriodOf(const SpinEdit* s) {
    return static_cast<quint16>((roundHalfEven(s->value()) / 5) & 0xFFFF);
}

// A device text of an edit: its code page 1251 bytes (the guard keeps other characters out).
QByteArray deviceText(const QLineEdit* e) {
    return toCp1251(e->text());
}

// The text of a fixed field as its edit shows it: the field's non-zero bytes in order (a
// zero-padded field gives back its text; a zero inside it is passed over).
QString fieldText(const ChannelRecord& r, int at, int width) {
    QByteArray bytes;
    for (int i = 0; i < width; ++i)
        if (const quint8 c = r.byte(at + i))
            bytes += static_cast<char>(c);
    return fromCp1251(bytes);
}

QString phoneText(const ChannelRecord& r) {
    return fieldText(r, ChannelRecord::PhoneAt, ChannelRecord::PhoneWidth);
}

QString apnText(const ChannelRecord& r) {
    return fieldText(r, ChannelRecord::ApnAt, ChannelRecord::ApnWidth);
}

} // namespace

quint8 T04Form::moduleNibble() const {
    const Ui& u = *m_ui;
    switch (u.modRadioGroup->itemIndex()) {
    case 1:
        return 0x8;
    case 2:
        switch (u.devRadioGroup->itemIndex()) {
        case 0:
            return 0xC;
        case 1:
            return 0xD;
        case 2:
            return 0xE;
        case 3:
        case 4:
            return 0xF;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

void T04Form::gsmCommonToRec(ChannelRecord& r, int index) {
    const Ui& u = *m_ui;
    r.setKind(static_cast<quint8>(0x10 + index));
    r.setAttempts(spinByte(u.countCallGSM));
    const int prot = u.groupProtGSM->itemIndex();
    const quint8 low = prot < 0 ? 15 : static_cast<quint8>(prot & 0x0F);
    r.setProtocol(static_cast<quint8>((moduleNibble() << 4) | low));
    const bool test = !u.pgsmt->text().isEmpty();
    if (test) {
        r.setTestPhone(deviceText(u.pgsmt));
        r.setTestInterval(static_cast<quint16>(roundHalfEven(u.editTestGSM->value()) & 0xFFFF));
    }
    r.setFlags(static_cast<quint8>((test ? 1 : 0) | m_image.attachedSystem));
    r.setTestPeriod(testPeriodOf(u.editTestTL));
}

T04Form::Built T04Form::gsmToRec(int index) {
    if (index < 1 || index > 4)
        return Built::Ok;
    ChannelRecord& r = m_image.record(m_chanCount);
    gsmCommonToRec(r, index);
    const QLineEdit* number = m_ui->pgsm[static_cast<size_t>(index - 1)];
    if (number->text().size() < 9)
        return Built::Failed;
    r.setSim(index <= 2 ? 0 : 1);
    r.setPhone(deviceText(number));
    ++m_chanCount;
    return Built::Ok;
}

T04Form::Built T04Form::gprsToRec(int index) {
    if (index < 1 || index > 6)
        return Built::Ok;
    const Ui& u = *m_ui;
    ChannelRecord& r = m_image.record(m_chanCount);
    r.setFlags(m_image.attachedSystem);
    r.setTestPeriod(testPeriodOf(u.editTestTL));
    r.setProtocol(static_cast<quint8>(moduleNibble() << 4));
    const QLineEdit* apn = nullptr;
    const QLineEdit* ip = nullptr;
    switch (index) {
    case 1:
        apn = u.editApn1, ip = u.editIP1;
        break;
    case 2:
        apn = u.editApn1, ip = u.editIP2;
        break;
    case 3:
        apn = u.editAPN_PBL1, ip = u.editIP;
        break;
    case 4:
        apn = u.editApn2, ip = u.editIP3;
        break;
    case 5:
        apn = u.editApn2, ip = u.editIP4;
        break;
    default:
        apn = u.editAPN_PBL2, ip = u.editIP;
        break;
    }
    if (apn->text().isEmpty() || ip->text().isEmpty())
        return Built::Failed;
    r.setKind(static_cast<quint8>(0x20 + index));
    r.setApn(deviceText(apn));
    r.setSim(index <= 3 ? 0 : 1);
    r.setAttempts(spinByte(u.countCallGPRS));
    r.setVpnProtocol(static_cast<quint8>(std::max(0, u.protVPN->itemIndex())));
    r.setDhcp(0);
    const bool pbl = index == 3 || index == 6;
    r.setPort(pbl ? portOr(u.pblPortEdit->text(), 9999) : 9999);
    r.setTargetIp(TextToIp(ip->text()));
    if (r.targetIp() == 0)
        return Built::Failed;
    ++m_chanCount;
    return Built::Ok;
}

T04Form::Built T04Form::etherToRec(int index, QString* badText) {
    if (index < 1 || index > 2)
        return Built::Ok;
    const Ui& u = *m_ui;
    ChannelRecord& r = m_image.record(m_chanCount);
    r.setFlags(m_image.attachedSystem);
    r.setTestPeriod(testPeriodOf(u.editTestTL));
    r.setProtocol(static_cast<quint8>(moduleNibble() << 4));
    const QLineEdit* target = index == 1 ? u.editIP1_PCN : u.editIP2_PCN;
    const QLineEdit* port = index == 1 ? u.editPort1_PCN : u.editPort2_PCN;
    if (u.editMAC->text().isEmpty() || u.shlIP->text().isEmpty() || target->text().isEmpty() ||
        port->text().isEmpty())
        return Built::Failed;
    r.setTargetIp(TextToIp(target->text()));
    r.setDeviceIp(TextToIp(u.dhcpIP->text()));
    r.setGatewayIp(TextToIp(u.shlIP->text()));
    if (r.targetIp() == 0 || r.deviceIp() == 0 || r.gatewayIp() == 0)
        return Built::Failed;
    r.setKind(static_cast<quint8>(0x30 + index));
    r.setAttempts(spinByte(u.countCallEt));
    r.setVpnProtocol(0);
    quint16 number = 0;
    if (!readStrict(strictPort, port, badText, &number))
        return Built::ConversionError;
    r.setPort(number);
    if (!readStrict(strictPort, u.editPortLoc, badText, &number))
        return Built::ConversionError;
    r.setDevicePort(number);
    r.setDhcp(static_cast<quint8>(std::max(0, u.dhcpOnOff->itemIndex())));
    quint32 factory = 0;
    if (!readStrict(parseUnsigned32, u.editMAC, badText, &factory))
        return Built::ConversionError;
    r.setFactoryNumber(factory);
    r.setFlags(0);
    ++m_chanCount;
    return Built::Ok;
}

void T04Form::remoteGprsToRec() {
    const Ui& u = *m_ui;
    ChannelRecord& r = m_image.record(m_chanCount);
    r.setKind(0x60);
    r.setApn(deviceText(u.confAPNEdit));
    r.setSim(m_image.record(1).sim());
    r.setAttempts(0);
    r.setVpnProtocol(0);
    r.setPort(portOr(u.confPortEdit->text(), 9990));
    r.setDhcp(0);
    r.setTargetIp(TextToIp(u.confIPEdit->text()));
    ++m_chanCount;
}

T04Form::Built T04Form::remoteEtherToRec(QString* badText) {
    const Ui& u = *m_ui;
    ChannelRecord& r = m_image.record(m_chanCount);
    r.setKind(0x70);
    r.setGatewayIp(TextToIp(u.confEtherSlEdit->text()));
    r.setAttempts(0);
    r.setVpnProtocol(0);
    r.setPort(portOr(u.confPortEdit->text(), 9999));
    r.setDeviceIp(TextToIp(u.confEtherIPEdit->text()));
    r.setTargetIp(TextToIp(u.remConfIPEdit->text()));
    r.setDhcp(0);
    quint32 factory = 0;
    if (!readStrict(parseUnsigned32, u.confEtherMAC, badText, &factory))
        return Built::ConversionError;
    r.setFactoryNumber(factory);
    r.setFlags(0);
    ++m_chanCount;
    return Built::Ok;
}

void T04Form::channelsToForm() {
    Ui& u = *m_ui;
    // 1. The texts that the records fill again.
    for (QLineEdit* e :
         {u.editApn1, u.editApn2, u.editAPN_PBL1, u.editAPN_PBL2, u.pblPortEdit, u.confAPNEdit,
          u.editIP, u.editIP1, u.editIP2, u.editIP3, u.editIP4, u.confIPEdit, u.confEtherIPEdit,
          u.confEtherSlEdit, u.pgsmt, u.pgsm[0], u.pgsm[1], u.pgsm[2], u.pgsm[3]})
        e->clear();

    // 2. The kind boxes are detached while the records put them on the form.
    const QSignalBlocker gsmBlock(u.gsmBox);
    const QSignalBlocker gprsBlock(u.gprsBox);
    const QSignalBlocker etherBlock(u.etherBox);
    u.gsmBox->setChecked(false);
    u.gprsBox->setChecked(false);
    u.etherBox->setChecked(false);
    m_prevGsmBox = m_prevGprsBox = m_prevEtherBox = false;
    u.confGPRSCheck->setChecked(false);
    u.confEtherCheck->setChecked(false);
    for (QWidget* sheet : {u.sheetGSM, u.sheetGPRS, u.sheetEthernet, u.remConfSheet})
        setTabShown(sheet, false);
    u.groupProtGSM->setItemIndex(-1);
    setContactIdBoxes(false); // no protocol chosen, so no Contact ID either
    // The list goes before the SIM choice is reset, so that resetting it asks nothing: the
    // list is being rebuilt from the records anyway.
    u.chListBox->clear();
    u.simCount->setItemIndex(-1);

    // 3. The SIM cards, judged over all fifteen records.
    bool gsmOrGprs = false;
    bool sim2 = false;
    for (const ChannelRecord& r : m_image.records) {
        const quint8 k = r.kind() & 0x77;
        const int kind = k >> 4;
        if (kind == 1 || kind == 2)
            gsmOrGprs = true;
        if (k == 0x13 || k == 0x14 || k == 0x24 || k == 0x25 || k == 0x26)
            sim2 = true;
    }
    u.simCount->setItemIndex(!gsmOrGprs ? 2 : sim2 ? 0 : 1);

    // 4. From record 1; the attached system from the first GSM or GPRS record, which carries
    // it (an Ethernet record has Flags 0).
    const ChannelRecord& first = m_image.record(1);
    u.editAccount->setText(
        QStringLiteral("%1").arg(first.account(), 4, 16, QLatin1Char('0')).toUpper());
    u.editTestTL->setValue(first.testPeriod() * 5.0);
    m_image.attachedSystem = 0;
    for (const ChannelRecord& r : m_image.records) {
        const int kind = r.kind() >> 4;
        if (r.kind() < 0x80 && (kind == 1 || kind == 2)) {
            m_image.attachedSystem = r.flags() & 0x30;
            break;
        }
    }
    u.confEtherBox->hide();

    // 5. The module from record 1's protocol byte. Whatever the form held before gives way:
    // a module or system left chosen would be written with every record, and its rules
    // would act on the protocols below. A gas-alarm system (nibble 0xF) is put back by
    // PanelToForm from the attached system; without one the records carry no module.
    const int nibble = first.protocol() >> 4;
    u.modRadioGroup->setVisible((first.protocol() & 0x80) != 0);
    if (nibble >= 0xC && nibble <= 0xE) {
        u.modRadioGroup->setItemIndex(2);
        u.devRadioGroup->setItemIndex(nibble - 0xC);
        u.devRadioGroup->show();
    } else {
        u.modRadioGroup->setItemIndex(nibble == 0x8 ? 1 : 0);
        u.devRadioGroup->setItemIndex(0);
        u.devRadioGroup->hide();
    }

    // 6. The records in order.
    for (const ChannelRecord& r : m_image.records) {
        if (r.kind() >= 0x80)
            continue;
        const int index = r.kind() & 7;
        switch (r.kind() >> 4) {
        case 1: {
            m_prevGsmBox = true;
            if (!u.gsmBox->isChecked())
                u.gsmBox->setChecked(true);
            setTabShown(u.sheetGSM, true);
            gsmRecToForm(r, index);
            if (r.byte(ChannelRecord::TestPhoneAt) != 0 && u.pgsmt->text().isEmpty())
                u.pgsmt->setText(
                    fieldText(r, ChannelRecord::TestPhoneAt, ChannelRecord::PhoneWidth));
            const int prot = r.protocol() & 0x0F;
            if (prot < u.groupProtGSM->count())
                u.groupProtGSM->setItemIndex(prot);
            u.countCallGSM->setValue(r.attempts());
            u.editTestGSM->setValue(r.testInterval());
            break;
        }
        case 2:
            m_prevGprsBox = true;
            u.gprsBox->setChecked(true);
            setTabShown(u.sheetGPRS, true);
            u.countCallGPRS->setValue(r.attempts());
            if (r.vpnProtocol() < u.protVPN->count())
                u.protVPN->setItemIndex(r.vpnProtocol());
            gprsRecToForm(r, index);
            break;
        case 3:
            m_prevEtherBox = true;
            u.etherBox->setChecked(true);
            setTabShown(u.sheetEthernet, true);
            u.editMAC->setText(QString::number(r.factoryNumber()));
            u.countCallEt->setValue(r.attempts());
            u.editPortLoc->setText(QString::number(r.devicePort()));
            u.dhcpIP->setText(IpToText(r.deviceIp()));
            u.shlIP->setText(IpToText(r.gatewayIp()));
            if (r.dhcp() < u.dhcpOnOff->count())
                u.dhcpOnOff->setItemIndex(r.dhcp());
            if (index == 1 || index == 2) {
                QLineEdit* ip = index == 1 ? u.editIP1_PCN : u.editIP2_PCN;
                QLineEdit* port = index == 1 ? u.editPort1_PCN : u.editPort2_PCN;
                ip->setText(IpToText(r.targetIp()));
                port->setText(QString::number(r.port()));
                const T04ChannelItem& item = T04ChannelItems[size_t(9 + index)];
                auto* w = new QListWidgetItem(QString::fromUtf8(item.text), u.chListBox);
                w->setData(Qt::UserRole, item.kind);
            }
            break;
        case 6:
            u.confGPRSCheck->setChecked(true);
            u.confAPNEdit->setText(apnText(r));
            u.confIPEdit->setText(IpToText(r.targetIp()));
            u.confPortEdit->setText(QString::number(r.port()));
            break;
        case 7:
            u.confEtherBox->show();
            u.confEtherCheck->setChecked(true);
            u.confEtherIPEdit->setText(IpToText(r.deviceIp()));
            u.remConfIPEdit->setText(IpToText(r.targetIp()));
            u.confPortEdit->setText(QString::number(r.port()));
            u.confEtherSlEdit->setText(IpToText(r.gatewayIp()));
            u.confEtherMAC->setText(QString::number(r.factoryNumber()));
            break;
        default:
            break;
        }
    }
    // 7. The blockers attach the kind boxes again as they go out of scope.
}

void T04Form::gsmRecToForm(const ChannelRecord& r, int index) {
    if (index < 1 || index > 4)
        return;
    m_ui->pgsm[static_cast<size_t>(index - 1)]->setText(phoneText(r));
    const T04ChannelItem& item = T04ChannelItems[size_t(index - 1)];
    auto* w = new QListWidgetItem(QString::fromUtf8(item.text), m_ui->chListBox);
    w->setData(Qt::UserRole, item.kind);
}

void T04Form::gprsRecToForm(const ChannelRecord& r, int index) {
    if (index < 1 || index > 6)
        return;
    Ui& u = *m_ui;
    QLineEdit* apn = nullptr;
    QLineEdit* ip = nullptr;
    switch (index) {
    case 1:
        apn = u.editApn1, ip = u.editIP1;
        break;
    case 2:
        apn = u.editApn1, ip = u.editIP2;
        break;
    case 3:
        apn = u.editAPN_PBL1;
        break;
    case 4:
        apn = u.editApn2, ip = u.editIP3;
        break;
    case 5:
        apn = u.editApn2, ip = u.editIP4;
        break;
    default:
        apn = u.editAPN_PBL2;
        break;
    }
    if (apn->text().isEmpty())
        apn->setText(apnText(r));
    if (ip) {
        ip->setText(IpToText(r.targetIp()));
    } else if (u.editIP->text().isEmpty()) {
        u.pblPortEdit->setText(QString::number(r.port()));
        u.editIP->setText(IpToText(r.targetIp()));
    }
    const T04ChannelItem& item = T04ChannelItems[size_t(3 + index)];
    auto* w = new QListWidgetItem(QString::fromUtf8(item.text), u.chListBox);
    w->setData(Qt::UserRole, item.kind);
}
