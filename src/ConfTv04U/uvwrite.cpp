// The write handler, the configuration file and the factory settings.
#include "cfgfile.h"
#include "ipv4.h"
#include "numbers.h"
#include "uvform.h"
#include "uvtransfer.h"
#include "uvwritestop.h"
#include "widgets.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

namespace {
constexpr quint32 ErrorFlags = 0x40010;
const char* const AppTitle = "Таврис-04МЕ";

// Configuration files of this panel: "Tavri4" and the 3950 frames; a load compares bytes 0,
// 2, 3 and 4 of the signature.
FileSignature uvSignature() {
    FileSignature s;
    s.bytes = QByteArrayLiteral("Tavri4");
    s.compared = {{true, false, true, true, true, false}};
    return s;
}

Prompter::FileDialog fileDialog(const QString& name = QString()) {
    Prompter::FileDialog d;
    d.filter = QStringLiteral("Файлы конфигурации ППК|*.t04|Все файлы|*.*");
    d.defaultExt = QStringLiteral("*.t04");
    d.fileName = name;
    return d;
}

QString itemMessage(int code) {
    switch (code & 0x70) {
    case 0x10:
    case 0x20:
    case 0x30:
        return channelCheckText(code);
    default: {
        static const char* const t[] = {"Проверьте первый номер речевого канала!",
                                        "Проверьте второй номер речевого канала!",
                                        "Проверьте третий номер речевого канала!"};
        return QString::fromUtf8(t[(code & 7) - 1]);
    }
    }
}

int itemCode(const QListWidgetItem* item) {
    return item->data(Qt::UserRole).toInt();
}

} // namespace

bool UvForm::stop(const QString& text, const QString& caption, quint32 flags) {
    prompter().message(text, caption, flags);
    return false;
}

void UvForm::wrBtnClick() {
    finishEdits();
    try {
        runWrite();
    } catch (const UvWriteStop& e) {
        prompter().message(e.text, QString::fromUtf8(AppTitle), 0x10);
    }
    // Whichever way the run ended, the next press of the button writes to the panel.
    m_saveToFile = false;
}

bool UvForm::runWrite() {
    m_writeList.clear();
    m_image.zeroRecords();
    m_image.zeroTextArea();

    const QString account = EditAccount->text();
    if (account.size() < 4 || !parseHex(account)) {
        PageConfig->setCurrentIndex(0);
        EditAccount->setFocus();
        return stop(QStringLiteral("Проверьте номер ППК !"), QStringLiteral("Ошибка"), 0x10);
    }

    // Each item and each remote channel takes one record, and record 15 is the control
    // record: a list that would pass record 14 cannot be written.
    int records = (ConfGPRSCheck->isChecked() ? 1 : 0) + (ConfEtherCheck->isChecked() ? 1 : 0);
    for (int i = 0; i < ChListBox->count(); ++i) {
        const int code = itemCode(ChListBox->item(i));
        const int index = code & 7;
        switch (code & 0x70) {
        case 0x10:
            records += index >= 1 && index <= 4;
            break;
        case 0x20:
            records += index >= 1 && index <= 6;
            break;
        case 0x30:
            records += index >= 1 && index <= 2;
            break;
        case 0x40:
            records += index >= 1 && index <= 3;
            break;
        default:
            break;
        }
    }
    if (ChListBox->count() == 0 || records > Uv::RecordCount - 1) {
        PageConfig->setCurrentWidget(SheetKS);
        return stop(QStringLiteral("Проверьте список каналов!"),
                    QStringLiteral("Ошибка описания каналов"), ErrorFlags);
    }
    if (EditMac->text().isEmpty())
        return stop(QStringLiteral("Проверьте заполнение \"Заводской номер\"!"),
                    QStringLiteral("Ошибка"), ErrorFlags);
    if ((ConfGPRSCheck->isChecked() || ConfEtherCheck->isChecked()) &&
        ConfPortEdit->text().isEmpty())
        return stop(QStringLiteral("Проверьте заполнение \"Порт РС-конфигуратора\"!"),
                    QStringLiteral("Ошибка описания Ethernet-канала"), ErrorFlags);

    const quint16 accountValue = static_cast<quint16>(*parseHex(account) & 0xFFFF);
    const quint16 testPeriod =
        static_cast<quint16>(roundHalfEven(EditTestTL->value() / 5) & 0xFFFF);
    for (int n = 1; n <= Uv::RecordCount; ++n) {
        ChannelRecord rec = m_image.record(n);
        rec.setAccount(accountValue);
        rec.setTestPeriod(testPeriod);
        m_image.setRecord(n, rec);
    }

    m_chanCount = 1;
    for (int i = 0; i < ChListBox->count(); ++i) {
        const int code = itemCode(ChListBox->item(i));
        const int index = code & 7;
        int result = 0;
        QWidget* page = nullptr;
        switch (code & 0x70) {
        case 0x10:
            result = gsmToRec(index);
            page = SheetGSM;
            break;
        case 0x20:
            result = gprsToRec(index);
            page = SheetGPRS;
            break;
        case 0x30:
            result = etherToRec(index);
            page = SheetEthernet;
            break;
        case 0x40:
            result = voiceToRec(index);
            page = SheetVoice;
            break;
        default:
            break;
        }
        if (result == -1) {
            prompter().message(itemMessage(code), channelCheckCaption(code), ErrorFlags);
            PageConfig->setCurrentWidget(SheetKS);
            showPage(PageCh, page);
            return false;
        }
    }

    const QString remote = QStringLiteral("Удаленное конфигурирование");
    if (ConfGPRSCheck->isChecked()) {
        if (ConfAPNEdit->text().isEmpty())
            return stop(QStringLiteral("Не определена точка доступа GPRS-канала."), remote,
                        ErrorFlags);
        if (TextToIp(ConfIPEdit->text()) == 0)
            return stop(QStringLiteral("Не определен IP-адрес конфигуратора по GPRS-каналу."),
                        remote, ErrorFlags);
        buildRemoteGprs();
    }
    if (ConfEtherCheck->isChecked()) {
        const std::pair<QLineEdit*, const char*> checks[] = {
            {ConfEtherIPEdit, "Не определен локальный IP-адрес Ethernet-канал ППК."},
            {RemConfIPEdit, "Не определен IP-адрес конфигуратора по Ethernet-каналу."},
            {ConfEtherSlEdit, "Не определен IP-адрес шлюза Ethernet-канала."}};
        for (const auto& [edit, text] : checks) {
            if (TextToIp(edit->text()) != 0)
                continue;
            PageConfig->setCurrentWidget(SheetKS);
            showPage(PageCh, RemConfSheet);
            edit->setFocus();
            return stop(QString::fromUtf8(text), remote, ErrorFlags);
        }
        buildRemoteEther();
    }

    buildControlRecord();
    textStep();
    if (!zoneRelayStep())
        return stop(QStringLiteral("Зона выключена. Для сохранения (записи) должны быть "
                                   "включены ВСЕ зоны."),
                    QStringLiteral("Зоны сигнализации"), ErrorFlags);
    settingsStep();
    codeStep();

    const QString block = PhBlkEdit->text(), unblock = PhUnBlkEdit->text();
    const QString blockCaption = QStringLiteral("Блокирование/Разблокирование");
    if (!block.isEmpty() && unblock.isEmpty() &&
        prompter().message(QStringLiteral("Внимание! Не определен номер разблокирования! "
                                          "Продолжить?"),
                           blockCaption, 0x40034) != MsgResult::Yes)
        return false;
    if (!block.isEmpty() && block.size() < 10)
        return stop(QStringLiteral("Проверьте номер блокирования!"), blockCaption, ErrorFlags);
    if (!unblock.isEmpty() && unblock.size() < 10)
        return stop(QStringLiteral("Проверьте номер разблокирования!"), blockCaption, ErrorFlags);
    if (!block.isEmpty() && block == unblock)
        return stop(QStringLiteral("Номера блокирование/разблокирование должны быть разные!"),
                    blockCaption, ErrorFlags);

    for (int a = Uv::FirstAddress; a <= Uv::LastAddress; ++a)
        m_writeList.addWriteRecord(static_cast<quint16>(a), Uv::CmdWrite, m_image.byte(a));

    if (m_saveToFile)
        saveFile();
    else if (m_transfer)
        m_transfer->startWrite(m_writeList);
    return true;
}

void UvForm::saveFile() {
    const auto path = prompter().saveFile(fileDialog(EditAccount->text()));
    m_saveToFile = false;
    if (!path)
        return;
    QString error;
    if (!writeConfigFile(*path, encodeConfigFile(uvSignature(), m_writeList.list()), &error))
        prompter().message(QStringLiteral("Ошибка ввода-вывода: %1").arg(error),
                           QString::fromUtf8(AppTitle), 0x10);
}

void UvForm::itemLoadClick() {
    const auto path = prompter().openFile(fileDialog());
    if (path)
        loadFile(*path);
}

void UvForm::loadFile(const QString& path) {
    finishEdits();
    m_writeList.clear();
    const QString caption = QStringLiteral("Загрузка конфигурации");
    CfgReadResult r = readConfigFile(path, uvSignature());
    if (r.status == CfgReadResult::BadSignature) {
        if (prompter().message(QStringLiteral("Формат файла не соответствует типу устройства! "
                                              "Загрузить файл конфигурации?"),
                               caption, 0x34) != MsgResult::Yes)
            return;
        FileSignature any = uvSignature();
        any.compared.fill(false);
        r = readConfigFile(path, any);
    }
    // The whole file is read and checked before any byte reaches the image.
    if (r.status != CfgReadResult::Ok || r.records.size() < static_cast<size_t>(Uv::ImageSize)) {
        prompter().message(QStringLiteral("Возникла фатальная ошибка. Часть данных не загружена."),
                           caption, 0x10);
        return;
    }
    m_image.zeroTextArea();
    for (int k = 1; k <= Uv::ImageSize; ++k)
        m_image.setByte(k, r.records[static_cast<size_t>(k - 1)].Data);
    channelsToForm();
    panelToForm();
    setTabShown(PageConfig, MesSheet, VoiceBox->isChecked());
    PageConfig->setCurrentIndex(0);
}

void UvForm::readCompleted() {
    finishEdits();
    channelsToForm();
    panelToForm();
    setTabShown(PageConfig, MesSheet, VoiceBox->isChecked());
}

void UvForm::itemDefaultClick() {
    finishEdits();
    for (int z = 1; z <= 4; ++z) {
        ZoneGrid->setCells(1, z, QStringLiteral("   +"));
        ZoneGrid->setCells(2, z, QStringLiteral("     *"));
        ZoneGrid->setCells(3, z, QStringLiteral("    НЗ"));
    }
    static const char* const codes[11][2] = {{"71", "81"}, {"72", "82"}, {"7E", "8E"}, {"7F", "8F"},
                                             {"73", "83"}, {"", ""},     {"", ""},     {"76", "86"},
                                             {"78", "88"}, {"7D", "8D"}, {"7C", "8C"}};
    for (int r = 1; r <= 11; ++r) {
        SysGrid->setCells(1, r, QString::fromLatin1(codes[r - 1][0]));
        SysGrid->setCells(2, r, QString::fromLatin1(codes[r - 1][1]));
    }
    SimCount->setItemIndex(0);
    GSMBox->setChecked(true);
    GPRSBox->setChecked(true);
    EtherBox->setChecked(true);
    chkGL->setChecked(false);
    PageConfig->setCurrentWidget(SheetZone);
    EditAccount->setFocus();
    m_channelKinds = 7;
    EditAccount->clear();
    PGSM3->clear();
    showPage(PageCh, PageCh->widget(0));
    CountCallGSM->setValue(16);
    CountCallGPRS->setValue(16);
    Test_Code->setText(QStringLiteral("99"));
    OnPPK_Code->setText(QStringLiteral("A5"));
    EditTestGSM->setValue(600);
    EditTestTL->setValue(86400);
    ChListBox->clear();
    GSMBox->setChecked(true);
    GPRSBox->setChecked(true);
    EtherBox->setChecked(true);
    m_prevSimCount = SimCount->itemIndex();
    m_image.zeroRecords();

    static const char* const sysTexts[8][2] = {{"  Извещение", "                Текст извещения"},
                                               {"Разряд аккум.", "Разряд (отказ) аккумулятора"},
                                               {"Откл. 220 В", "Отключение сети 220 В"},
                                               {"Тампер клав.", "Вскрытие (отрыв) клавиатуры"},
                                               {"Связь с клав.", "Нарушение связи с клавиатурой"},
                                               {"Подбор пароля", "Попытка подбора пароля"},
                                               {"Восст. аккум.", "Восст. аккумулятора"},
                                               {"Восст. 220 В", "Восст. сети 220 В"}};
    for (int r = 0; r < 8; ++r) {
        SysMesGrid->setCells(0, r, QString::fromUtf8(sysTexts[r][0]));
        SysMesGrid->setCells(1, r, QString::fromUtf8(sysTexts[r][1]));
    }
    AlarmMesGrid->setCells(0, 0, QStringLiteral("    Шлейф"));
    AlarmMesGrid->setCells(1, 0, QStringLiteral("                Текст извещения"));
    for (int q : {1, 2, 4}) {
        AlarmMesGrid->setCells(0, q, QStringLiteral("Тревога шлейф №%1").arg(q));
        AlarmMesGrid->setCells(1, q, QStringLiteral("Тревога ШС №%1").arg(q));
        AlarmMesGrid->setCells(0, q + 5, QStringLiteral("Восст. шлейф №%1").arg(q));
        AlarmMesGrid->setCells(1, q + 5, QStringLiteral("Восст. ШС №%1").arg(q));
    }
    AlarmMesGrid->setCells(0, 3, QStringLiteral("Тревога тампер (ШС №3)"));
    AlarmMesGrid->setCells(1, 3, QStringLiteral("Вскрытие ППК"));
    AlarmMesGrid->setCells(0, 8, QStringLiteral("Восст. тампера (ШС №3)"));
    AlarmMesGrid->setCells(1, 8, QStringLiteral("Закрытие ППК"));

    simCountClick();
    EditAccount->setFocus();
}
