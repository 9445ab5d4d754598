// The write handler, the configuration file and the factory settings.
#include "cfgfile.h"
#include "ipv4.h"
#include "numbers.h"
#include "t04form.h"
#include "t04ui.h"
#include <QProgressBar>

namespace {

const QString FileFilter = QStringLiteral("Файлы конфигурации ППК|*.vse|Все файлы|*.*");
const QString FileExt = QStringLiteral("vse");
const QString LoadCaption = QStringLiteral("Загрузка конфигурации");
const QString RemoteCaption = QStringLiteral("Удаленное конфигурирование");
const QString ListText = QStringLiteral("Проверьте список каналов!");
const QString ListCaption = QStringLiteral("Ошибка описания каналов");

// Signatures of the loader, judged by bytes 0 to 2 and 5: this program's own, an older panel
// file and an older communicator file.
constexpr std::array<bool, 6> Judged{{true, true, true, false, false, true}};
const std::vector<FileSignature>& signatures() {
    static const std::vector<FileSignature> s{{QByteArray("NewLTK"), Judged},
                                              {QByteArray("Tav??E"), Judged},
                                              {QByteArray("LTK??E"), Judged}};
    return s;
}

// Clears the flag however the run that it was set for ends.
struct ClearOnExit {
    bool& flag;
    ~ClearOnExit() { flag = false; }
};

} // namespace

bool T04Form::fail(const QString& text, const QString& caption) {
    prompter().message(text, caption, T04Flags::Error);
    return false;
}

void T04Form::itemWrClick() {
    pageConfig()->setCurrentWidget(m_ui->sheetZone);
    if (m_transfer)
        m_transfer->prepareItemWr();
    wrBtnClick();
}

void T04Form::itemSaveClick() {
    m_saveToFile = true;
    wrBtnClick();
}

void T04Form::wrBtnClick() {
    Ui& u = *m_ui;
    const ClearOnExit clearSave{m_saveToFile};
    finishEdits();

    // 1.
    m_writeList.clear();
    m_image.clearRecords();

    // 2. The device number.
    const QString account = u.editAccount->text();
    const auto accountValue = parseHex(account);
    if (account.size() < 4 || !accountValue) {
        fail(QStringLiteral("Проверьте номер устройства!"), QStringLiteral("Ошибка"));
        pageConfig()->setCurrentIndex(0);
        u.editAccount->setFocus();
        return;
    }

    // 3. The channel list.
    if (u.chListBox->count() == 0) {
        fail(ListText, ListCaption);
        pageConfig()->setCurrentIndex(1);
        return;
    }

    // 4.
    for (ChannelRecord& r : m_image.records)
        r.setAccount(static_cast<quint16>(*accountValue & 0xFFFF));

    // The attached system comes from the form before the records take it, so that the
    // records and the panel block agree.
    m_image.attachedSystem = attachedSystemFromForm();

    // A slot beyond the fifteenth has no place in the image.
    auto slotLeft = [this, &u] {
        if (m_chanCount <= T04Image::RecordCount)
            return true;
        fail(ListText, ListCaption);
        pageConfig()->setCurrentIndex(1);
        return false;
    };
    auto conversionError = [this](const QString& text) {
        prompter().message(conversionErrorText(text), shellProfile().title,
                           T04Flags::ConversionError);
    };

    // 5. The list channels.
    m_chanCount = 1;
    bool gsmOrGprs = false;
    bool ether = false;
    for (int i = 0; i < u.chListBox->count(); ++i) {
        const int kind = u.chListBox->item(i)->data(Qt::UserRole).toInt();
        const int nibble = (kind >> 4) & 0x0F;
        const int index = kind & 7;
        if (nibble < 1 || nibble > 3)
            continue;
        if (!slotLeft())
            return;
        QString bad;
        Built b = Built::Ok;
        QWidget* sheet = nullptr;
        const QString text = channelCheckText(kind);
        const QString caption = channelCheckCaption(kind);
        if (nibble == 1) {
            b = gsmToRec(index);
            sheet = u.sheetGSM;
            gsmOrGprs = true;
        } else if (nibble == 2) {
            b = gprsToRec(index);
            sheet = u.sheetGPRS;
            gsmOrGprs = true;
        } else {
            b = etherToRec(index, &bad);
            sheet = u.sheetEthernet;
            ether = true;
        }
        if (b == Built::ConversionError) {
            conversionError(bad);
            return;
        }
        if (b == Built::Failed) {
            fail(text, caption);
            pageConfig()->setCurrentWidget(u.sheetKS);
            u.pageCh->setCurrentWidget(sheet);
            return;
        }
    }

    // 6. Remote configuration over GPRS.
    if (u.confGPRSCheck->isChecked()) {
        if ((m_image.record(1).kind() & 0x30) == 0x30)
            return void(fail(QStringLiteral("Для конфигурирования по GPRS-каналу первым в списке "
                                            "каналов должен быть GPRS-канал или GSM-канал."),
                             RemoteCaption));
        if (u.confAPNEdit->text().isEmpty())
            return void(
                fail(QStringLiteral("Не определена точка доступа GPRS-канала."), RemoteCaption));
        if (TextToIp(u.confIPEdit->text()) == 0)
            return void(fail(QStringLiteral("Не определен IP-адрес конфигуратора по GPRS-каналу."),
                             RemoteCaption));
        if (!slotLeft())
            return;
        remoteGprsToRec();
    }

    // 7. Remote configuration over Ethernet.
    if (!u.etherBox->isChecked() && u.confEtherCheck->isChecked()) {
        auto stopAt = [this, &u](const QString& text, QLineEdit* field) {
            fail(text, RemoteCaption);
            pageConfig()->setCurrentWidget(u.sheetKS);
            u.pageCh->setCurrentWidget(u.remConfSheet);
            field->setFocus();
        };
        if (u.confEtherMAC->text().isEmpty())
            return stopAt(QStringLiteral("Не определен заводской номер устройства."),
                          u.confEtherMAC);
        if (TextToIp(u.confEtherIPEdit->text()) == 0)
            return stopAt(
                QStringLiteral("Не определен локальный IP-адрес Ethernet-канал устройство."),
                u.confEtherIPEdit);
        if (TextToIp(u.remConfIPEdit->text()) == 0)
            return stopAt(QStringLiteral("Не определен IP-адрес конфигуратора по Ethernet-каналу."),
                          u.remConfIPEdit);
        if (TextToIp(u.confEtherSlEdit->text()) == 0)
            return stopAt(QStringLiteral("Не определен IP-адрес шлюза Ethernet-канала."),
                          u.confEtherSlEdit);
        if (!slotLeft())
            return;
        QString bad;
        if (remoteEtherToRec(&bad) == Built::ConversionError) {
            conversionError(bad);
            return;
        }
    }

    // 8. The device type.
    if (u.device->itemIndex() < 0)
        return void(fail(QStringLiteral("Проверьте тип конфигурируемого устройства."),
                         QStringLiteral("Описание устройства")));

    // 9 to 12. The panel block and the frames.
    panelBlockStep(gsmOrGprs, ether);
    for (int n = 1; n <= T04Image::RecordCount; ++n)
        for (int i = 0; i < ChannelRecord::Size; ++i)
            m_writeList.addWriteRecord(T04Map::recordWriteAddress(n, i), T04Map::CmdWriteRecord,
                                       m_image.record(n).byte(i));
    communicatorVariants();
    for (int k = 0; k < T04Image::PanelSize; ++k)
        m_writeList.addWriteRecord(static_cast<quint16>(k), T04Map::CmdWritePanel,
                                   m_image.panel[static_cast<size_t>(k)]);

    // 13. The save.
    if (m_saveToFile) {
        const auto path = prompter().saveFile({FileFilter, FileExt, u.editAccount->text()});
        if (!path)
            return;
        m_saveToFile = false;
        QString error;
        if (!writeConfigFile(*path, encodeConfigFile(signatures()[0], m_writeList), &error))
            prompter().message(QStringLiteral("Ошибка ввода-вывода: %1").arg(error),
                               QStringLiteral("Сохранение конфигурации"), T04Flags::Error);
        return;
    }

    // 14. The transfer, when a link is up.
    gauge()->setValue(0);
    if (m_transfer)
        m_transfer->startWrite(m_writeList);
}

void T04Form::itemLoadClick() {
    const auto path = prompter().openFile({FileFilter, FileExt, {}});
    if (!path)
        return;
    loadFile(*path);
}

void T04Form::loadFile(const QString& path) {
    Ui& u = *m_ui;
    finishEdits();
    m_writeList.clear();
    auto fatal = [this] {
        prompter().message(QStringLiteral("Возникла фатальная ошибка. Часть данных не загружена."),
                           LoadCaption, T04Flags::Error);
    };
    const CfgReadResult file = readConfigFileRecords(path);
    if (file.signature.size() < DevFrame::Size)
        return fatal();
    int device = -1; // the choice the signature makes, -1 to keep the current one
    switch (classifySignature(signatures(), file.signature)) {
    case 0:
        break;
    case 1:
        device = 1;
        break;
    case 2:
        device = 0;
        break;
    default:
        if (prompter().message(QStringLiteral("Формат файла не соответствует типу устройства! "
                                              "Загрузить файл конфигурации?"),
                               LoadCaption, T04Flags::Question) != MsgResult::Yes)
            return;
        break;
    }
    if (file.status != CfgReadResult::Ok)
        return fatal();

    // Decode into a copy: a load that fails leaves the image, the device choice and the form
    // as they were.
    const std::vector<DevFrame>& e = file.records;
    const size_t n = e.size();
    if (n == 0)
        return fatal();
    T04Image img = m_image;
    constexpr size_t PanelRun = T04Image::PanelSize - 1; // bytes 0 to 38
    constexpr size_t RecordRun = T04Image::RecordBytes;
    for (size_t i = 0; i + 1 < n;) {
        const quint16 addr = e[i].address();
        if (addr == 0) {
            // A run must be followed by at least one further entry.
            if (i + PanelRun >= n)
                return fatal();
            for (size_t k = 0; k < PanelRun; ++k)
                img.panel[k] = e[i + k].Data;
            i += PanelRun;
        } else if (addr == T04Map::RecordWriteBase) {
            if (i + RecordRun >= n)
                return fatal();
            for (size_t k = 0; k < RecordRun; ++k)
                img.records[k / ChannelRecord::Size].setByte(
                    static_cast<int>(k % ChannelRecord::Size), e[i + k].Data);
            i += RecordRun;
        } else {
            ++i;
        }
    }
    m_image = img;
    if (device >= 0)
        u.device->setItemIndex(device);
    imageToForm();
    m_writeList.clear();
}

void T04Form::itemDefaultClick() {
    Ui& u = *m_ui;
    finishEdits();
    for (int a = 1; a <= 4; ++a) {
        u.zoneGrid->setCells(1, a, QStringLiteral("+"));
        u.zoneGrid->setCells(2, a, QStringLiteral("+"));
        u.zoneGrid->setCells(3, a, QStringLiteral("З"));
        u.zoneGrid->setCells(4, a, hex2(static_cast<quint8>(0x10 + a)));
        u.zoneGrid->setCells(5, a, hex2(static_cast<quint8>(0x20 + a)));
        u.zoneGrid->setCells(6, a, hex2(static_cast<quint8>(0x30 + a)));
    }
    auto codes = [&u](int row, const char* fault, const char* restore) {
        u.sysGrid->setCells(1, row, QString::fromLatin1(fault));
        u.sysGrid->setCells(2, row, QString::fromLatin1(restore));
    };
    codes(1, "71", "81");
    codes(2, "72", "82");
    codes(8, "74", "84");
    codes(6, "75", "85");
    codes(7, "70", "80");
    codes(3, "76", "86");
    if (u.device->itemIndex() == 1) {
        codes(10, "79", "89");
        codes(9, "78", "88");
        codes(5, "73", "83");
        codes(11, "7A", "8A");
        codes(4, "77", "87");
    } else {
        codes(11, "7D", "8D");
    }
    // The attached system goes back to "Таврис", and with it the rules of any other.
    u.devRadioGroup->setItemIndex(0);
    u.simCount->setItemIndex(0);
    u.gsmBox->setChecked(true);
    u.gprsBox->setChecked(true);
    u.etherBox->setChecked(true);
    // The focus goes to the device number when its page is shown; elsewhere it stays.
    if (pageConfig()->currentWidget() == u.sheetZone)
        u.editAccount->setFocus();
}
