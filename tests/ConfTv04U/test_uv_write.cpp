// The checks of the write handler, and records put back on the form.
#include "uvrig.h"
#include "widgets.h"
#include <QRandomGenerator>
#include <QTabBar>
#include <QTemporaryDir>

using namespace uvtest;
using support::clickCell;

namespace {
constexpr quint32 TopError = 0x40010;
const QString Remote = QStringLiteral("Удаленное конфигурирование");
const QString Blocking = QStringLiteral("Блокирование/Разблокирование");

enum Defect {
    AccountEmpty,
    AccountShort,
    AccountNotHex,
    ListEmpty,
    MacEmpty,
    PortEmpty,
    GsmShort,
    GprsNoPblAddress,
    GprsBadAddress,
    EtherNoGateway,
    VoiceItemNotReachable,
    RemoteNoApn,
    RemoteBadIp,
    RemoteEtherBadConfigurator,
    RemoteEtherBadGateway,
    ZoneOff,
    BlockShort,
    UnblockShort,
    EqualNumbers,
    UnblockQuestionNo,
    MacNotNumber,
    MacTooBig,
};
} // namespace

class TestUvWrite : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void baselineSaves();
    void checks_data();
    void checks();
    void sounderIsSwitchedOn();
    void stoppedWriteKeepsTheFormAndTheNextWriteGoesOn();
    void blockingQuestionYesWritesZeros();
    void codesAndRelayBytes();
    void commandsTakeWhatTheFieldsShow_data();
    void commandsTakeWhatTheFieldsShow();

    void fifteenRecords();
    void sharedEditsShowTheFirstRecord();
    void remoteLocalAddressesAsLoaded();
    void fullFields();
    void kindsNotShown();
    void radioBytesBeyondTheLastItem();
    void simCountFromRecords_data();
    void simCountFromRecords();
    void anyImage();

private:
    // A form that saves: device 1234, one GSM number, the default remote GPRS channel.
    void baseline();
    // The image of a load: account, the given records, every zone on.
    void loadImage(const Image& m);

    QTemporaryDir m_dir;
    std::unique_ptr<UvRig> m_rig;
};

void TestUvWrite::init() {
    m_rig = std::make_unique<UvRig>();
    m_rig->open();
}

void TestUvWrite::cleanup() {
    m_rig.reset();
}

void TestUvWrite::baseline() {
    UvForm* f = m_rig->form.get();
    f->EditAccount->setText(QStringLiteral("1234"));
    f->EditMac->setText(QStringLiteral("77"));
    m_rig->chooseChannels({0x11});
    f->PGSM1->setText(QStringLiteral("050123456"));
    m_rig->prompter.clear();
}

void TestUvWrite::loadImage(const Image& in) {
    Image m = in;
    for (int z = 1; z <= 4; ++z)
        m.set(3880 + 2 * z, 1);
    const QString path = m_dir.filePath(QStringLiteral("crafted.t04"));
    QVERIFY(writeFile(path, m.file()));
    m_rig->load(path);
    QVERIFY(m_rig->prompter.boxes.isEmpty());
}

void TestUvWrite::baselineSaves() {
    baseline();
    const QByteArray file = m_rig->save(m_dir.filePath(QStringLiteral("ok.t04")));
    QVERIFY(m_rig->prompter.boxes.isEmpty());
    QCOMPARE(file.size(), 23706);
    QCOMPARE(file.left(6), QByteArray("Tavri4"));
    // Record 1 is the GSM number, record 2 the remote GPRS channel, record 15 the control
    // record; the first frame is address 1, data 0x11.
    QCOMPARE(file.mid(6, 4), QByteArray::fromHex("57010011"));
    QCOMPARE(quint8(file[6 * 118 + 3]), quint8(0x60));
}

void TestUvWrite::checks_data() {
    QTest::addColumn<int>("defect");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<QString>("page");   // PageConfig's page afterwards ("" unchanged)
    QTest::addColumn<QString>("chPage"); // PageCh's page afterwards ("" unchanged)
    QTest::addColumn<QString>("focus");  // the control that has the focus ("" not checked)

    const QString account = QStringLiteral("Проверьте номер ППК !");
    QTest::newRow("account empty")
        << int(AccountEmpty) << account << QStringLiteral("Ошибка") << quint32(0x10) << "SheetZone"
        << ""
        << "EditAccount";
    QTest::newRow("account of 3 digits")
        << int(AccountShort) << account << QStringLiteral("Ошибка") << quint32(0x10) << "SheetZone"
        << ""
        << "EditAccount";
    QTest::newRow("account not hexadecimal")
        << int(AccountNotHex) << account << QStringLiteral("Ошибка") << quint32(0x10) << "SheetZone"
        << ""
        << "EditAccount";
    QTest::newRow("list empty") << int(ListEmpty) << QStringLiteral("Проверьте список каналов!")
                                << QStringLiteral("Ошибка описания каналов") << TopError
                                << "SheetKS"
                                << ""
                                << "";
    QTest::newRow("factory number empty")
        << int(MacEmpty) << QStringLiteral("Проверьте заполнение \"Заводской номер\"!")
        << QStringLiteral("Ошибка") << TopError << ""
        << ""
        << "";
    QTest::newRow("configurator port empty")
        << int(PortEmpty) << QStringLiteral("Проверьте заполнение \"Порт РС-конфигуратора\"!")
        << QStringLiteral("Ошибка описания Ethernet-канала") << TopError << ""
        << ""
        << "";
    QTest::newRow("GSM number of 8 digits")
        << int(GsmShort) << QStringLiteral("Проверьте второй номера Sim1 GSM-канала!")
        << QStringLiteral("Ошибка описания GSM-канала") << TopError << "SheetKS"
        << "SheetGSM"
        << "";
    QTest::newRow("GPRS PBL without address")
        << int(GprsNoPblAddress) << QStringLiteral("Проверьте APN_PBL и PBL IP Sim2 GPRS-канала!")
        << QStringLiteral("Ошибка описания GPRS-канала") << TopError << "SheetKS"
        << "SheetGPRS"
        << "";
    QTest::newRow("GPRS address not an address")
        << int(GprsBadAddress) << QStringLiteral("Проверьте APN_VPN и VPN IP1 Sim1 GPRS-канала!")
        << QStringLiteral("Ошибка описания GPRS-канала") << TopError << "SheetKS"
        << "SheetGPRS"
        << "";
    QTest::newRow("Ethernet without gateway")
        << int(EtherNoGateway)
        << QStringLiteral("Проверьте заполнение обязательных полей Ethernet-канала!")
        << QStringLiteral("Ошибка описания Ethernet-канала") << TopError << "SheetKS"
        << "SheetEthernet"
        << "";
    QTest::newRow("voice number short")
        << int(VoiceItemNotReachable) << QStringLiteral("Проверьте третий номер речевого канала!")
        << QStringLiteral("Ошибка описания GSM-канала") << TopError << "SheetKS"
        << "SheetVoice"
        << "";
    QTest::newRow("remote GPRS without APN")
        << int(RemoteNoApn) << QStringLiteral("Не определена точка доступа GPRS-канала.") << Remote
        << TopError << ""
        << ""
        << "";
    QTest::newRow("remote GPRS address 0.0.0.0")
        << int(RemoteBadIp) << QStringLiteral("Не определен IP-адрес конфигуратора по GPRS-каналу.")
        << Remote << TopError << ""
        << ""
        << "";
    QTest::newRow("remote Ethernet configurator address")
        << int(RemoteEtherBadConfigurator)
        << QStringLiteral("Не определен IP-адрес конфигуратора по Ethernet-каналу.") << Remote
        << TopError << "SheetKS"
        << "RemConfSheet"
        << "RemConfIPEdit";
    QTest::newRow("remote Ethernet gateway")
        << int(RemoteEtherBadGateway)
        << QStringLiteral("Не определен IP-адрес шлюза Ethernet-канала.") << Remote << TopError
        << "SheetKS"
        << "RemConfSheet"
        << "";
    QTest::newRow("zone 3 off")
        << int(ZoneOff)
        << QStringLiteral("Зона выключена. Для сохранения (записи) должны быть включены ВСЕ зоны.")
        << QStringLiteral("Зоны сигнализации") << TopError << ""
        << ""
        << "";
    QTest::newRow("blocking number short")
        << int(BlockShort) << QStringLiteral("Проверьте номер блокирования!") << Blocking
        << TopError << ""
        << ""
        << "";
    QTest::newRow("unblocking number short")
        << int(UnblockShort) << QStringLiteral("Проверьте номер разблокирования!") << Blocking
        << TopError << ""
        << ""
        << "";
    QTest::newRow("equal numbers")
        << int(EqualNumbers)
        << QStringLiteral("Номера блокирование/разблокирование должны быть разные!") << Blocking
        << TopError << ""
        << ""
        << "";
    QTest::newRow("no unblocking number, No")
        << int(UnblockQuestionNo)
        << QStringLiteral("Внимание! Не определен номер разблокирования! Продолжить?") << Blocking
        << quint32(0x40034) << ""
        << ""
        << "";
    QTest::newRow("factory number not a number")
        << int(MacNotNumber) << QStringLiteral("'12x' - недопустимое целое значение")
        << QStringLiteral("Таврис-04МЕ") << quint32(0x10) << ""
        << ""
        << "";
    QTest::newRow("factory number beyond 32 bits")
        << int(MacTooBig) << QStringLiteral("'4294967296' - недопустимое целое значение")
        << QStringLiteral("Таврис-04МЕ") << quint32(0x10) << ""
        << ""
        << "";
}

// One defect per row: its message, caption and flags, the pages and focus left, nothing
// saved, no records, and the save flag clear.
void TestUvWrite::checks() {
    QFETCH(int, defect);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(quint32, flags);
    QFETCH(QString, page);
    QFETCH(QString, chPage);
    QFETCH(QString, focus);
    baseline();
    UvForm* f = m_rig->form.get();
    switch (defect) {
    case AccountEmpty:
        f->EditAccount->clear();
        break;
    case AccountShort:
        f->EditAccount->setText(QStringLiteral("ABC"));
        break;
    case AccountNotHex:
        f->EditAccount->setText(QStringLiteral("12G4"));
        break;
    case ListEmpty:
        f->ChListBox->clear();
        break;
    case MacEmpty:
        f->EditMac->clear();
        break;
    case PortEmpty:
        f->ConfPortEdit->clear();
        break;
    case GsmShort:
        m_rig->chooseChannels({0x11, 0x12});
        f->PGSM2->setText(QStringLiteral("12345678"));
        break;
    case GprsNoPblAddress:
        m_rig->chooseChannels({0x11, 0x26});
        f->EditAPN_PBL2->setText(QStringLiteral("pbl"));
        break;
    case GprsBadAddress:
        m_rig->chooseChannels({0x21});
        f->EditApn1->setText(QStringLiteral("vpn"));
        f->EditIP1->setText(QStringLiteral("1.2.3"));
        break;
    case EtherNoGateway:
        m_rig->chooseChannels({0x11, 0x32});
        f->EditIP2_PCN->setText(QStringLiteral("10.0.0.2"));
        f->DHCP_IP->setText(QStringLiteral("10.0.0.3"));
        break;
    case VoiceItemNotReachable: {
        Image m;
        m.set(Image::at(1, 0), 0x43);
        m.text(Image::at(1, 10), "12345678");
        m.word(Image::at(1, 2), 0x1234);
        loadImage(m);
        break;
    }
    case RemoteNoApn:
        f->ConfAPNEdit->clear();
        break;
    case RemoteBadIp:
        f->ConfIPEdit->setText(QStringLiteral("0.0.0.0"));
        break;
    case RemoteEtherBadConfigurator:
        f->ConfEtherCheck->setChecked(true);
        f->ConfEtherIPEdit->setText(QStringLiteral("10.0.0.3"));
        f->RemConfIPEdit->setText(QStringLiteral("300.1.1.1"));
        f->ConfEtherSlEdit->setText(QStringLiteral("10.0.0.1"));
        f->PageConfig->setCurrentWidget(f->SheetZone);
        break;
    case RemoteEtherBadGateway:
        f->ConfEtherCheck->setChecked(true);
        f->ConfEtherIPEdit->setText(QStringLiteral("10.0.0.3"));
        f->RemConfIPEdit->setText(QStringLiteral("10.0.0.4"));
        f->ConfEtherSlEdit->clear();
        break;
    case ZoneOff:
        clickCell(f->ZoneGrid, 1, 3);
        break;
    case BlockShort:
        f->PhBlkEdit->setText(QStringLiteral("12345"));
        f->PhUnBlkEdit->setText(QStringLiteral("0123456789"));
        break;
    case UnblockShort:
        f->PhBlkEdit->setText(QStringLiteral("0123456789"));
        f->PhUnBlkEdit->setText(QStringLiteral("012345678"));
        break;
    case EqualNumbers:
        f->PhBlkEdit->setText(QStringLiteral("0123456789"));
        f->PhUnBlkEdit->setText(QStringLiteral("0123456789"));
        break;
    case UnblockQuestionNo:
        f->PhBlkEdit->setText(QStringLiteral("0123456789"));
        m_rig->prompter.answer(MsgResult::No);
        break;
    case MacNotNumber:
        f->EditMac->setText(QStringLiteral("12x"));
        break;
    case MacTooBig:
        f->EditMac->setText(QStringLiteral("4294967296"));
        break;
    }
    m_rig->prompter.clear();
    const QString path = m_dir.filePath(QStringLiteral("stopped.t04"));
    m_rig->prompter.saveAnswers.push_back(path);
    f->itemSave()->trigger();

    QCOMPARE(m_rig->prompter.boxes.size(), 1);
    QCOMPARE(m_rig->prompter.boxes[0].text, text);
    QCOMPARE(m_rig->prompter.boxes[0].caption, caption);
    QCOMPARE(m_rig->prompter.boxes[0].flags, flags);
    QVERIFY(m_rig->prompter.saveDialogs.isEmpty());
    QVERIFY(!QFile::exists(path));
    QVERIFY(f->writeList().isEmpty());
    QVERIFY(!f->saveToFile());
    if (!page.isEmpty())
        QCOMPARE(f->PageConfig->currentWidget()->objectName(), page);
    if (!chPage.isEmpty())
        QCOMPARE(f->PageCh->currentWidget()->objectName(), chPage);
    if (!focus.isEmpty())
        QCOMPARE(f->focusWidget() ? f->focusWidget()->objectName() : QString(), focus);
}

void TestUvWrite::sounderIsSwitchedOn() {
    baseline();
    UvForm* f = m_rig->form.get();
    f->BellGroup->setItemIndex(1);
    QCOMPARE(f->SysGrid->cells(1, 10), QString()); // its codes go with it
    const QByteArray file = m_rig->save(m_dir.filePath(QStringLiteral("bell.t04")));
    QCOMPARE(m_rig->prompter.boxes.size(), 1);
    QCOMPARE(m_rig->prompter.boxes[0].text,
             QStringLiteral("Оповещатель отключен. Для сохранения (записи) оповещатель будет "
                            "включен."));
    QCOMPARE(m_rig->prompter.boxes[0].caption, QStringLiteral("Оповещатель"));
    QCOMPARE(m_rig->prompter.boxes[0].flags, TopError);
    QCOMPARE(file.size(), 23706);
    QCOMPARE(f->BellGroup->itemIndex(), 0);
    QCOMPARE(quint8(file[6 * 3949 + 3]), quint8(0));
    // Back on, the sounder row has its codes again, and they are written.
    QCOMPARE(f->SysGrid->cells(1, 10), QStringLiteral("79"));
    QCOMPARE(quint8(file[6 * 3911 + 3]), quint8(0x79)); // row 10 fault code
}

// A stopped write leaves the typed values and the rebuilt records; the next one goes on.
void TestUvWrite::stoppedWriteKeepsTheFormAndTheNextWriteGoesOn() {
    baseline();
    UvForm* f = m_rig->form.get();
    clickCell(f->ZoneGrid, 1, 3);
    m_rig->prompter.saveAnswers.push_back(m_dir.filePath(QStringLiteral("z.t04")));
    f->itemSave()->trigger();
    QCOMPARE(m_rig->prompter.boxes.size(), 1);
    QCOMPARE(f->PGSM1->text(), QStringLiteral("050123456"));
    QCOMPARE(f->image().byte(1), quint8(0x11)); // the records were rebuilt before the stop
    QVERIFY(f->writeList().isEmpty());
    // The dialog answer was not used: the next run is a write, not a save.
    clickCell(f->ZoneGrid, 1, 3);
    m_rig->prompter.clear();
    f->wrBtnClick();
    QVERIFY(m_rig->prompter.boxes.isEmpty());
    QVERIFY(m_rig->prompter.saveDialogs.isEmpty());
    QCOMPARE(f->writeList().count(), 3950);
}

void TestUvWrite::blockingQuestionYesWritesZeros() {
    baseline();
    UvForm* f = m_rig->form.get();
    f->PhBlkEdit->setText(QStringLiteral("0123456789"));
    m_rig->prompter.answer(MsgResult::Yes);
    const QByteArray file = m_rig->save(m_dir.filePath(QStringLiteral("b.t04")));
    QCOMPARE(m_rig->prompter.boxes.size(), 1);
    QCOMPARE(file.size(), 23706);
    for (int a = 3196; a < 3206; ++a)
        QCOMPARE(file[6 * a + 3], char('0' + (a - 3196)));
    for (int a = 3206; a < 3216; ++a)
        QCOMPARE(file[6 * a + 3], char(0));
}

// Empty event codes take their fallbacks (0x63 for the test, 0 for the switch-on); a relay
// without logic is 0 whatever its zone cells hold.
void TestUvWrite::codesAndRelayBytes() {
    baseline();
    UvForm* f = m_rig->form.get();
    f->Test_Code->clear();
    f->OnPPK_Code->clear();
    f->GrnOnGrid->setCells(2, 1, QStringLiteral("   *"));
    f->GrnOnGrid->setCells(7, 1, QStringLiteral("   *"));
    f->SysGrid->setCells(1, 2, QStringLiteral("1FF")); // beyond a byte: its low 8 bits
    f->EditTestTL->setValue(30);
    const QByteArray file = m_rig->save(m_dir.filePath(QStringLiteral("codes.t04")));
    QCOMPARE(file.size(), 23706);
    auto data = [&file](int addr) { return quint8(file[6 * addr + 3]); };
    QCOMPARE(data(3881), quint8(0x63));
    QCOMPARE(data(3878), quint8(0));
    QCOMPARE(data(3924), quint8(0));
    QCOMPARE(data(3925), quint8(0));
    QCOMPARE(data(3903), quint8(0xFF));
    QCOMPARE(data(3879), quint8(6)); // 30 s in units of 5 s
    QCOMPARE(data(3880), quint8(0));
    QCOMPARE(data(Image::at(7, 6)), quint8(6)); // every record carries the period
    // Read back: the two codes as two digits.
    const QString path = m_dir.filePath(QStringLiteral("codes.t04"));
    m_rig->load(path);
    QCOMPARE(f->Test_Code->text(), QStringLiteral("63"));
    QCOMPARE(f->OnPPK_Code->text(), QStringLiteral("00"));
    QCOMPARE(f->SysGrid->cells(1, 2), QStringLiteral("FF"));
    QCOMPARE(f->SysGrid->cells(1, 6), QString());
    QCOMPARE(f->EditTestTL->value(), 30.0);
}

void TestUvWrite::commandsTakeWhatTheFieldsShow_data() {
    QTest::addColumn<QString>("command"); // save, defaults, load, read (one completed)
    QTest::addColumn<QString>("field");   // the spin edit typed into, or "" for a message cell
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // the field's text after the command
    // Typed beyond its bound, a spin edit holds the value of the text before the last key
    // until editing ends (7 here, also the loaded value).
    const struct {
        const char* name;
        const char* command;
        const char* field;
        const char* typed;
        const char* shown;
    } rows[] = {
        {"save, power-off time beyond 60", "save", "RstSensorEdit", "75", "60"},
        {"save, test period beyond a day", "save", "EditTestTL", "90000", "86400"},
        {"save, message cell", "save", "", "New text", "New text"},
        {"defaults, message cell", "defaults", "", "New text", "Разряд (отказ) аккумулятора"},
        {"load, power-off time beyond 60", "load", "RstSensorEdit", "75", "7"},
        {"load, message cell", "load", "", "New text", "Разряд"},
        {"read, message cell", "read", "", "New text", "Разряд"},
    };
    for (const auto& r : rows)
        QTest::newRow(r.name) << QString::fromUtf8(r.command) << QString::fromUtf8(r.field)
                              << QString::fromUtf8(r.typed) << QString::fromUtf8(r.shown);
}

// A command takes the text a field shows when it starts, also while the field is still being
// edited (it has the focus, or its cell editor is open): a save writes it, the factory settings
// and a load replace it, and nothing typed before comes back afterwards.
void TestUvWrite::commandsTakeWhatTheFieldsShow() {
    QFETCH(QString, command);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    UvForm* f = m_rig->form.get();
    // A voice configuration, so the message page is on the form and a load fills its grids.
    // Voice records carry no factory number: the field keeps the one typed here.
    f->EditMac->setText(QStringLiteral("1"));
    Image m;
    m.word(Image::at(1, 2), 0x1234);
    m.set(Image::at(1, 0), 0x41);
    m.set(Image::at(1, 5), 3);
    m.text(Image::at(1, 10), "0501234567");
    m.word(3879, 17280);
    m.set(3876, 7);
    m.slot(2056, QStringLiteral("Разряд"));
    loadImage(m);
    const QString loaded = m_dir.filePath(QStringLiteral("crafted.t04"));
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f));

    if (field.isEmpty()) {
        f->PageConfig->setCurrentWidget(f->MesSheet);
        f->SysMesGrid->setCurrentCell(1, 1);
        f->SysMesGrid->editItem(f->SysMesGrid->item(1, 1));
        auto* editor = qobject_cast<QLineEdit*>(
            f->SysMesGrid->indexWidget(f->SysMesGrid->model()->index(1, 1)));
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, typed);
    } else {
        auto* spin = f->findChild<SpinEdit*>(field);
        QVERIFY(spin);
        f->PageConfig->setCurrentWidget(field == QStringLiteral("RepVEdit") ? f->SheetKS
                                                                            : f->SheetZone);
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, typed);
        QCOMPARE(spin->text(), typed);
    }

    m_rig->prompter.clear();
    QByteArray file;
    if (command == QStringLiteral("save")) {
        file = m_rig->save(m_dir.filePath(QStringLiteral("typed.t04")));
        QVERIFY2(m_rig->prompter.boxes.isEmpty(), qPrintable(m_rig->prompter.boxes.value(0).text));
    } else if (command == QStringLiteral("defaults")) {
        m_rig->prompter.answer(MsgResult::Yes); // the list question of the SIM choice
        f->itemDefault()->trigger();
    } else if (command == QStringLiteral("load")) {
        m_rig->load(loaded);
        QVERIFY(m_rig->prompter.boxes.isEmpty());
    } else {
        UniversalImage read;
        for (const auto& [addr, value] : m.bytes)
            read.setByte(addr, value);
        for (int z = 1; z <= 4; ++z)
            read.setByte(3880 + 2 * z, 1);
        f->imageRead(read);
        QVERIFY(m_rig->prompter.boxes.isEmpty());
    }

    // Whatever was open is closed now or when the focus leaves; the form keeps what it shows.
    f->SysMesGrid->finishEditing();
    f->ChList->setFocus();
    QCoreApplication::processEvents();
    if (field.isEmpty())
        QCOMPARE(f->SysMesGrid->cells(1, 1), shown);
    else
        QCOMPARE(f->findChild<SpinEdit*>(field)->text(), shown);

    if (command != QStringLiteral("save")) {
        // The factory settings leave the list empty: give the save its voice number again.
        if (f->ChListBox->count() == 0) {
            f->EditAccount->setText(QStringLiteral("1234"));
            m_rig->chooseChannels({0x41});
        }
        m_rig->prompter.clear();
        file = m_rig->save(m_dir.filePath(QStringLiteral("after.t04")));
        QVERIFY2(m_rig->prompter.boxes.isEmpty(), qPrintable(m_rig->prompter.boxes.value(0).text));
    }
    QCOMPARE(file.size(), 23706);
    auto data = [&file](int addr) { return quint8(file[6 * addr + 3]); };
    if (field == QStringLiteral("EditTestTL")) {
        const int units = shown.toInt() / 5;
        QCOMPARE(data(3879) | (data(3880) << 8), units);
        QCOMPARE(data(Image::at(1, 6)) | (data(Image::at(1, 7)) << 8), units);
    } else if (field == QStringLiteral("RstSensorEdit")) {
        QCOMPARE(int(data(3876)), shown.toInt());
    } else {
        Image want;
        want.slot(2056, shown);
        for (int a = 2056; a < 2056 + 60; ++a)
            QCOMPARE(data(a), want.at(a));
    }
}

// Fifteen channel records, one of them a repeated kind: each kind code becomes one list item,
// twelve at most, and what was loaded saves again.
void TestUvWrite::fifteenRecords() {
    const int kinds[] = {0x11, 0x12, 0x13, 0x14, 0x21, 0x22, 0x23, 0x24,
                         0x25, 0x26, 0x31, 0x32, 0x60, 0x70, 0x11};
    Image m;
    for (int n = 1; n <= 15; ++n) {
        m.set(Image::at(n, 0), quint8(kinds[n - 1]));
        m.word(Image::at(n, 2), 0x4321);
        m.text(Image::at(n, 10), "0501234567");
        m.text(Image::at(n, 52), "apn");
        m.text(Image::at(n, 32), QByteArray::fromHex("0A000001"));
        m.text(Image::at(n, 36), QByteArray::fromHex("0A000002"));
        m.text(Image::at(n, 40), QByteArray::fromHex("0A000003"));
        m.set(Image::at(n, 5), 5);
    }
    loadImage(m);
    UvForm* f = m_rig->form.get();
    QCOMPARE(m_rig->listCodes(),
             (QList<int>{0x11, 0x12, 0x13, 0x14, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x31, 0x32}));
    QVERIFY(f->ConfGPRSCheck->isChecked());
    QVERIFY(f->ConfEtherCheck->isChecked());
    QCOMPARE(f->SimCount->itemIndex(), 0);
    QCOMPARE(f->channelKinds(), 7);
    QCOMPARE(f->prevSimCount(), 0);
    // Fourteen records are built again, record 15 stays the control record.
    m_rig->prompter.clear();
    f->wrBtnClick();
    QVERIFY2(m_rig->prompter.boxes.isEmpty(), qPrintable(m_rig->prompter.boxes.value(0).text));
    QCOMPARE(f->image().byte(Image::at(14, 0)), quint8(0x70));
    QCOMPARE(f->image().byte(Image::at(15, 0)), quint8(0));
}

void TestUvWrite::sharedEditsShowTheFirstRecord() {
    Image m;
    m.set(Image::at(1, 0), 0x22);
    m.text(Image::at(1, 52), "first.apn");
    m.text(Image::at(1, 32), QByteArray::fromHex("01020304"));
    m.set(Image::at(2, 0), 0x21);
    m.text(Image::at(2, 52), "second.apn");
    m.text(Image::at(2, 32), QByteArray::fromHex("05060708"));
    m.set(Image::at(3, 0), 0x26);
    m.text(Image::at(3, 32), QByteArray::fromHex("C0A801F9"));
    m.set(Image::at(4, 0), 0x23);
    m.text(Image::at(4, 32), QByteArray::fromHex("09090909"));
    loadImage(m);
    UvForm* f = m_rig->form.get();
    QCOMPARE(f->EditApn1->text(), QStringLiteral("first.apn"));
    QCOMPARE(f->EditIP2->text(), QStringLiteral("1.2.3.4"));
    QCOMPARE(f->EditIP1->text(), QStringLiteral("5.6.7.8"));
    QCOMPARE(f->EditIP->text(), QStringLiteral("192.168.1.249"));
    QCOMPARE(f->PageCh->currentWidget(), f->SheetGPRS);
}

// The remote channel's local address and gateway come back as the file holds them, also next
// to an Ethernet channel with addresses of its own, and save so; a tab the user picks takes
// the Ethernet channel's addresses into them.
void TestUvWrite::remoteLocalAddressesAsLoaded() {
    Image m;
    m.word(Image::at(1, 2), 0x1234);
    m.set(Image::at(1, 0), 0x11);
    m.text(Image::at(1, 10), "0501234567");
    m.set(Image::at(2, 0), 0x31);
    m.dword(Image::at(2, 32), 0x0400000A); // 10.0.0.4
    m.dword(Image::at(2, 36), 0x0200000A); // 10.0.0.2
    m.dword(Image::at(2, 40), 0x0300000A); // 10.0.0.3
    m.set(Image::at(3, 0), 0x70);
    m.dword(Image::at(3, 32), 0x0B00000A); // 10.0.0.11
    m.dword(Image::at(3, 36), 0x0900000A); // 10.0.0.9
    m.dword(Image::at(3, 40), 0x0A00000A); // 10.0.0.10
    loadImage(m);
    UvForm* f = m_rig->form.get();
    QVERIFY(f->EtherBox->isChecked());
    QCOMPARE(f->ConfEtherIPEdit->text(), QStringLiteral("10.0.0.9"));
    QCOMPARE(f->ConfEtherSlEdit->text(), QStringLiteral("10.0.0.10"));
    const QByteArray file = m_rig->save(m_dir.filePath(QStringLiteral("remote.t04")));
    QVERIFY2(m_rig->prompter.boxes.isEmpty(), qPrintable(m_rig->prompter.boxes.value(0).text));
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(quint8(file[6 * Image::at(3, 36 + i) + 3]), m.at(Image::at(3, 36 + i)));
        QCOMPARE(quint8(file[6 * Image::at(3, 40 + i) + 3]), m.at(Image::at(3, 40 + i)));
    }
    // The user opens the remote page: the Ethernet channel's addresses are taken.
    QTabBar* tabs = f->PageCh->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {},
                      tabs->tabRect(f->PageCh->indexOf(f->RemConfSheet)).center());
    QCOMPARE(f->PageCh->currentWidget(), f->RemConfSheet);
    QCOMPARE(f->ConfEtherIPEdit->text(), QStringLiteral("10.0.0.2"));
    QCOMPARE(f->ConfEtherSlEdit->text(), QStringLiteral("10.0.0.3"));
}

// Fields full to their width are read to their end and never past it.
void TestUvWrite::fullFields() {
    Image m;
    m.set(Image::at(1, 0), 0x11);
    m.text(Image::at(1, 10), "0123456789"); // Phone, then TestPhone right after it
    m.text(Image::at(1, 20), "9876543210");
    m.set(Image::at(1, 30), '!');
    m.set(Image::at(2, 0), 0x21);
    const QByteArray apn64(64, 'a');
    m.text(Image::at(2, 52), apn64);
    m.set(Image::at(2, 116), 'Z');
    m.dword(Image::at(2, 44), 0xFFFFFFFF);
    m.text(Image::at(15, 10), "0671112233");
    m.set(Image::at(15, 31), 1);
    loadImage(m);
    UvForm* f = m_rig->form.get();
    QCOMPARE(f->PGSM1->text(), QStringLiteral("0123456789"));
    QCOMPARE(f->PGSMT->text(), QStringLiteral("9876543210"));
    QCOMPARE(f->EditApn1->text(), QString::fromLatin1(apn64));
    QCOMPARE(f->PhCntrlEdit->text(), QStringLiteral("0671112233"));
    QVERIFY(f->chkGL->isChecked());
    // The factory number of record 1 is 0; set the largest one and save it back unsigned.
    f->EditMac->setText(QStringLiteral("4294967295"));
    f->EditIP1->setText(QStringLiteral("1.1.1.1"));
    const QByteArray file = m_rig->save(m_dir.filePath(QStringLiteral("full.t04")));
    QVERIFY2(m_rig->prompter.boxes.isEmpty(), qPrintable(m_rig->prompter.boxes.value(0).text));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(quint8(file[6 * Image::at(1, 44 + i) + 3]), quint8(0xFF));
    // A longer APN text keeps its first 64 characters; the next field is untouched.
    f->EditApn1->setText(QString(70, QLatin1Char('b')));
    const QByteArray longer = m_rig->save(m_dir.filePath(QStringLiteral("long.t04")));
    QCOMPARE(quint8(longer[6 * Image::at(2, 52 + 63) + 3]), quint8('b'));
    QCOMPARE(quint8(longer[6 * Image::at(2, 116) + 3]), quint8(5));
}

// Kinds 0, 0x5n and 0x80 up put nothing on the form, whatever else their records hold.
void TestUvWrite::kindsNotShown() {
    Image m;
    const int kinds[] = {0x00, 0x51, 0x80, 0x91, 0xFF};
    for (int n = 1; n <= 5; ++n) {
        m.set(Image::at(n, 0), quint8(kinds[n - 1]));
        m.text(Image::at(n, 10), "0501234567");
        m.text(Image::at(n, 52), "apn");
        m.word(Image::at(n, 2), 0xABCD);
    }
    loadImage(m);
    UvForm* f = m_rig->form.get();
    QCOMPARE(f->ChListBox->count(), 0);
    for (QCheckBox* b : {f->GSMBox, f->GPRSBox, f->EtherBox, f->VoiceBox})
        QVERIFY(!b->isChecked());
    QCOMPARE(f->channelKinds(), 0);
    QCOMPARE(f->PGSM1->text(), QString());
    // Steps 3 and 4 still look at every record: 0x91 is a GSM kind by its nibble.
    QCOMPARE(f->SimCount->itemIndex(), 1);
    QCOMPARE(f->EditAccount->text(), QStringLiteral("ABCD"));
}

void TestUvWrite::radioBytesBeyondTheLastItem() {
    Image m;
    m.set(Image::at(1, 0), 0x21);
    m.set(Image::at(1, 30), 9);     // ProtVPN
    m.set(Image::at(1, 116), 0x20); // GroupProtGSM: far beyond its last item
    m.set(Image::at(2, 0), 0x31);
    m.set(Image::at(2, 31), 7);  // DHCP_OnOff
    m.set(Image::at(2, 5), 200); // attempts beyond the field's range
    m.set(Image::at(3, 0), 0x41);
    m.set(Image::at(3, 4), 200); // SendEvAs
    m.set(Image::at(3, 116), 5); // AvtProtGroup
    m.set(3948, 9);
    m.set(3950, 4);
    loadImage(m);
    UvForm* f = m_rig->form.get();
    QCOMPARE(f->ProtVPN->itemIndex(), 1);
    QCOMPARE(f->GroupProtGSM->itemIndex(), 1);
    QCOMPARE(f->DHCP_OnOff->itemIndex(), 1);
    QVERIFY(f->SetDHCP->isHidden());
    QCOMPARE(f->CountCallEt->value(), 16.0);
    QCOMPARE(f->SendEvAs->itemIndex(), 2);
    QCOMPARE(f->AvtProtGroup->itemIndex(), 1);
    QCOMPARE(f->VerGroup->itemIndex(), 2);
    QCOMPARE(f->SrnMode->itemIndex(), 1);
    // A protocol byte below 4 selects no CID choice.
    Image low;
    low.set(Image::at(1, 0), 0x11);
    low.set(Image::at(1, 116), 2);
    loadImage(low);
    QCOMPARE(f->GroupProtGSM->itemIndex(), -1);
}

void TestUvWrite::simCountFromRecords_data() {
    QTest::addColumn<QList<int>>("kinds");
    QTest::addColumn<int>("sims");
    QTest::newRow("Ethernet only") << QList<int>{0x31} << 2;
    QTest::newRow("one record of kind 0x24") << QList<int>{0x24} << 0;
    QTest::newRow("SIM1 GSM and GPRS") << QList<int>{0x11, 0x12, 0x23, 0x31} << 1;
    QTest::newRow("SIM2 second number") << QList<int>{0x14} << 0;
}

void TestUvWrite::simCountFromRecords() {
    QFETCH(QList<int>, kinds);
    QFETCH(int, sims);
    Image m;
    for (int n = 1; n <= kinds.size(); ++n)
        m.set(Image::at(n, 0), quint8(kinds[n - 1]));
    loadImage(m);
    QCOMPARE(m_rig->form->SimCount->itemIndex(), sims);
    // The loaded choice is the one a refused list question returns to, and returning to it
    // asks nothing more.
    QCOMPARE(m_rig->form->prevSimCount(), sims);
    if (m_rig->form->ChListBox->count() > 0) {
        m_rig->prompter.answer(MsgResult::No);
        m_rig->form->SimCount->setItemIndex(sims == 1 ? 0 : 1);
        QCOMPARE(m_rig->prompter.boxes.size(), 1);
        QCOMPARE(m_rig->form->SimCount->itemIndex(), sims);
    }
}

// Any byte anywhere: a load shows what the form can hold and a write afterwards ends with a
// message or a list, never outside a list, grid, group or record.
void TestUvWrite::anyImage() {
    QRandomGenerator gen(16);
    for (int round = 0; round < 12; ++round) {
        Image m;
        for (int a = 1; a <= 3950; ++a)
            m.set(a, quint8(gen.bounded(256)));
        // Some rounds with kinds the form shows, to reach every branch of the records.
        if (round % 2 == 0)
            for (int n = 1; n <= 15; ++n)
                m.set(Image::at(n, 0), quint8(0x10 * (1 + gen.bounded(7)) + gen.bounded(8)));
        const QString path = m_dir.filePath(QStringLiteral("any%1.t04").arg(round));
        QVERIFY(writeFile(path, m.file()));
        m_rig->prompter.clear();
        m_rig->load(path);
        QVERIFY(m_rig->prompter.boxes.isEmpty());
        QVERIFY(m_rig->form->ChListBox->count() <= 12);
        for (int a = 1; a <= 3950; ++a)
            QCOMPARE(m_rig->form->image().byte(a), m.at(a));
        m_rig->prompter.answer(MsgResult::Yes);
        m_rig->form->wrBtnClick();
        QVERIFY(m_rig->form->writeList().isEmpty() || m_rig->form->writeList().count() == 3950);
        QVERIFY(!m_rig->form->saveToFile());
    }
}

QTEST_MAIN(TestUvWrite)
#include "test_uv_write.moc"
