// Save and load of the universal panel configurator against files worked out by hand.
#include "uvrig.h"
#include "widgets.h"
#include <QTemporaryDir>

using namespace uvtest;
using support::clickCell;

class TestUvFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void goldenChannels();
    void loadGivesTheSameImage();
    void voiceMode();
    void signatures_data();
    void signatures();
    void badFiles_data();
    void badFiles();
    void dataByteGoesToItsRecordNumber();
    void saveFailureKeepsTheOldFile();

private:
    // The form of the golden file: GSM, two GPRS and an Ethernet channel with both remote
    // records, the control number, blocking numbers, texts, relays and codes.
    void fillChannelForm();
    Image channelImage() const;

    QTemporaryDir m_dir;
    std::unique_ptr<UvRig> m_rig;
};

void TestUvFile::init() {
    m_rig = std::make_unique<UvRig>();
    m_rig->open();
}

void TestUvFile::cleanup() {
    m_rig.reset();
}

const QString LongText = QStringLiteral("Пожар в серверной комнате 2 этажа"); // 33 characters

void TestUvFile::fillChannelForm() {
    UvForm* f = m_rig->form.get();
    f->EditAccount->setText(QStringLiteral("1A2B"));
    f->EditMac->setText(QStringLiteral("305419896")); // 0x12345678
    m_rig->chooseChannels({0x11, 0x21, 0x23, 0x31});
    QCOMPARE(m_rig->listCodes(), (QList<int>{0x11, 0x21, 0x23, 0x31}));
    f->PGSM1->setText(QStringLiteral("0501234567"));
    f->PGSMT->setText(QStringLiteral("123"));
    f->EditApn1->setText(QStringLiteral("internet.vpn"));
    f->EditIP1->setText(QStringLiteral("10.0.0.1"));
    f->EditIP->setText(QStringLiteral("192.168.1.249"));
    f->EditAPN_PBL1->setText(QStringLiteral("pbl.apn"));
    f->ProtVPN->setItemIndex(1);
    f->EditIP1_PCN->setText(QStringLiteral("10.1.2.3"));
    f->EditPort1_PCN->setText(QStringLiteral("5000"));
    f->DHCP_IP->setText(QStringLiteral("192.168.0.10"));
    f->Shl_IP->setText(QStringLiteral("192.168.0.1"));
    f->ConfEtherCheck->setChecked(true);
    f->ConfEtherIPEdit->setText(QStringLiteral("192.168.0.10"));
    f->ConfEtherSlEdit->setText(QStringLiteral("192.168.0.1"));
    f->RemConfIPEdit->setText(QStringLiteral("192.168.0.100"));
    f->PhCntrlEdit->setText(QStringLiteral("0671112233"));
    f->chkGL->setChecked(true);
    f->PhBlkEdit->setText(QStringLiteral("0501111111"));
    f->PhUnBlkEdit->setText(QStringLiteral("0502222222"));
    f->AlarmMesGrid->setCells(1, 5, LongText);
    f->RstSensorEdit->setValue(10);
    f->WaitNextEdit->setValue(30);
    f->VerGroup->setItemIndex(2);
    // Zone 2 with normally open detectors.
    clickCell(f->ZoneGrid, 3, 2);
    // Relay 1: "ИЛИ" over Z1 and Z3, a delay of 65535 s.
    clickCell(f->GrnOnGrid, 1, 1);
    clickCell(f->GrnOnGrid, 1, 1);
    clickCell(f->GrnOnGrid, 2, 1);
    clickCell(f->GrnOnGrid, 4, 1);
    m_rig->prompter.inputAnswers.push_back(QStringLiteral("65535"));
    clickCell(f->GrnOnGrid, 11, 1);
    // Relay 2: "И" over Z4, blocked by "ИЛИ" over Z2_R, on for 300 s.
    clickCell(f->GrnOnGrid, 1, 2);
    clickCell(f->GrnOnGrid, 5, 2);
    clickCell(f->GrnOnGrid, 6, 2);
    clickCell(f->GrnOnGrid, 6, 2);
    clickCell(f->GrnOnGrid, 8, 2);
    m_rig->prompter.inputAnswers.push_back(QStringLiteral("300"));
    clickCell(f->GrnOnGrid, 12, 2);
}

Image TestUvFile::channelImage() const {
    Image m;
    const quint32 factory = 0x12345678;
    for (int n = 1; n <= 15; ++n) {
        m.word(Image::at(n, 2), 0x1A2B); // Account
        m.word(Image::at(n, 6), 17280);  // TestPeriod: 86400 s / 5
    }
    // Record 1: GSM, SIM1 first number, with a test number.
    m.set(Image::at(1, 0), 0x11);
    m.set(Image::at(1, 4), 1);
    m.set(Image::at(1, 5), 16);
    m.word(Image::at(1, 8), 600);
    m.text(Image::at(1, 10), "0501234567");
    m.text(Image::at(1, 20), "123");
    m.dword(Image::at(1, 44), factory);
    m.set(Image::at(1, 116), 5); // selective CID
    // Records 2 and 3: GPRS VPN address 1 and PBL address of SIM1, over TCP.
    for (int n : {2, 3}) {
        m.set(Image::at(n, 5), 16);
        m.set(Image::at(n, 30), 1);
        m.dword(Image::at(n, 44), factory);
        m.word(Image::at(n, 48), 9999);
        m.set(Image::at(n, 116), 5);
    }
    m.set(Image::at(2, 0), 0x21);
    m.text(Image::at(2, 32), QByteArray::fromHex("0A000001"));
    m.text(Image::at(2, 52), "internet.vpn");
    m.set(Image::at(3, 0), 0x23);
    m.text(Image::at(3, 32), QByteArray::fromHex("C0A801F9"));
    m.text(Image::at(3, 52), "pbl.apn");
    // Record 4: Ethernet receiver 1.
    m.set(Image::at(4, 0), 0x31);
    m.set(Image::at(4, 5), 1);
    m.text(Image::at(4, 32), QByteArray::fromHex("0A010203"));
    m.text(Image::at(4, 36), QByteArray::fromHex("C0A8000A"));
    m.text(Image::at(4, 40), QByteArray::fromHex("C0A80001"));
    m.dword(Image::at(4, 44), factory);
    m.word(Image::at(4, 48), 5000);
    m.word(Image::at(4, 50), 9999);
    m.set(Image::at(4, 116), 5);
    // Record 5: remote configuration over GPRS (the form's APN and configurator address).
    m.set(Image::at(5, 0), 0x60);
    m.text(Image::at(5, 32), QByteArray::fromHex("C0A80001"));
    m.dword(Image::at(5, 44), factory);
    m.word(Image::at(5, 48), 8990);
    m.word(Image::at(5, 50), 9999);
    m.text(Image::at(5, 52), "internet");
    // Record 6: remote configuration over Ethernet.
    m.set(Image::at(6, 0), 0x70);
    m.text(Image::at(6, 32), QByteArray::fromHex("C0A80064"));
    m.text(Image::at(6, 36), QByteArray::fromHex("C0A8000A"));
    m.text(Image::at(6, 40), QByteArray::fromHex("C0A80001"));
    m.dword(Image::at(6, 44), factory);
    m.word(Image::at(6, 48), 8990);
    m.word(Image::at(6, 50), 9999);
    // Record 15: the control number and the GSM level flag.
    m.text(Image::at(15, 10), "0671112233");
    m.set(Image::at(15, 31), 1);

    // Texts: the factory texts, the long one cut to 29 characters, the status texts.
    const int alarm[] = {1756, 1816, 1876, 1936, 1996, 3216, 3276, 3336, 3396, 3456};
    m.slot(alarm[0], QStringLiteral("Тревога ШС №1"));
    m.slot(alarm[1], QStringLiteral("Тревога ШС №2"));
    m.slot(alarm[2], QStringLiteral("Вскрытие ППК"));
    m.slot(alarm[3], QStringLiteral("Тревога ШС №4"));
    m.slot(alarm[4], LongText.left(29));
    m.slot(alarm[5], QStringLiteral("Восст. ШС №1"));
    m.slot(alarm[6], QStringLiteral("Восст. ШС №2"));
    m.slot(alarm[7], QStringLiteral("Закрытие ППК"));
    m.slot(alarm[8], QStringLiteral("Восст. ШС №4"));
    const int sys[] = {2056, 2116, 2176, 2236, 2296, 3516, 3576};
    m.slot(sys[0], QStringLiteral("Разряд (отказ) аккумулятора"));
    m.slot(sys[1], QStringLiteral("Отключение сети 220 В"));
    m.slot(sys[2], QStringLiteral("Вскрытие (отрыв) клавиатуры"));
    m.slot(sys[3], QStringLiteral("Нарушение связи с клавиатурой"));
    m.slot(sys[4], QStringLiteral("Попытка подбора пароля"));
    m.slot(sys[5], QStringLiteral("Восст. аккумулятора"));
    m.slot(sys[6], QStringLiteral("Восст. сети 220 В"));
    m.statusTexts();
    m.text(3196, "0501111111");
    m.text(3206, "0502222222");

    // Panel block.
    m.set(3876, 10);
    m.set(3877, 30);
    m.set(3878, 0xA5);
    m.word(3879, 17280);
    m.set(3881, 0x99);
    const quint8 modes[] = {7, 3, 7, 7};
    for (int z = 1; z <= 4; ++z)
        m.set(3880 + 2 * z, modes[z - 1]);
    m.zoneConstants();
    const quint8 faults[] = {0x71, 0x72, 0x7E, 0x7F, 0x73, 0, 0, 0x76, 0x78, 0x7D, 0x7C};
    const quint8 restores[] = {0x81, 0x82, 0x8E, 0x8F, 0x83, 0, 0, 0x86, 0x88, 0x8D, 0x8C};
    for (int r = 1; r <= 11; ++r) {
        m.set(3901 + r, faults[r - 1]);
        m.set(3912 + r, restores[r - 1]);
    }
    m.set(3924, 0x85);
    m.word(3926, 65535);
    m.set(3930, 0x48);
    m.set(3931, 0x82);
    m.word(3934, 300);
    m.set(3948, 2);
    return m;
}

void TestUvFile::goldenChannels() {
    fillChannelForm();
    const QByteArray want = channelImage().file();
    QCOMPARE(want.size(), 23706);
    const QString path = m_dir.filePath(QStringLiteral("golden.t04"));
    const QByteArray got = m_rig->save(path);
    QVERIFY2(got == want, qPrintable(firstDifference(got, want)));
    // The dialog: the device number as the preset name, the program's filter.
    QCOMPARE(m_rig->prompter.saveDialogs.size(), 1);
    QCOMPARE(m_rig->prompter.saveDialogs[0].fileName, QStringLiteral("1A2B"));
    QCOMPARE(m_rig->prompter.saveDialogs[0].filter,
             QStringLiteral("Файлы конфигурации ППК|*.t04|Все файлы|*.*"));
    QVERIFY(m_rig->prompter.boxes.isEmpty());
    QVERIFY(!m_rig->form->saveToFile());
    // The list's data bytes are WriteImage.
    const UvWriteList& l = m_rig->form->writeList();
    QCOMPARE(l.count(), 3950);
    const Image m = channelImage();
    for (int a = 1; a <= 3950; ++a)
        QCOMPARE(l.writeImage(a), m.at(a));
    // A load empties the list but leaves WriteImage as the last build made it.
    Image other;
    other.word(Image::at(1, 2), 0xBEEF);
    const QString otherPath = m_dir.filePath(QStringLiteral("other.t04"));
    QVERIFY(writeFile(otherPath, other.file()));
    m_rig->load(otherPath);
    QCOMPARE(m_rig->form->EditAccount->text(), QStringLiteral("BEEF"));
    QVERIFY(l.isEmpty());
    for (int a = 1; a <= 3950; ++a)
        QCOMPARE(l.writeImage(a), m.at(a));
}

void TestUvFile::loadGivesTheSameImage() {
    const Image m = channelImage();
    const QString path = m_dir.filePath(QStringLiteral("in.t04"));
    QVERIFY(writeFile(path, m.file()));
    // Outside voice mode too the message grids show the file's texts, not what they held.
    m_rig->form->AlarmMesGrid->setCells(1, 5, QStringLiteral("Текст до загрузки"));
    m_rig->load(path);
    QCOMPARE(m_rig->form->AlarmMesGrid->cells(1, 5), LongText.left(29));
    QVERIFY(m_rig->prompter.boxes.isEmpty());
    UvForm* f = m_rig->form.get();
    for (int a = 1; a <= 3950; ++a)
        QCOMPARE(f->image().byte(a), m.at(a));
    // A load leaves WriteImage and the list alone (empty).
    QVERIFY(f->writeList().isEmpty());
    QCOMPARE(f->writeList().writeImage(1), quint8(0));
    // The form shows the file; saving it again gives the same bytes.
    QCOMPARE(f->EditAccount->text(), QStringLiteral("1A2B"));
    QCOMPARE(m_rig->listCodes(), (QList<int>{0x11, 0x21, 0x23, 0x31}));
    QCOMPARE(f->GrnOnGrid->cells(11, 1), QStringLiteral("65535"));
    QCOMPARE(f->EditTestTL->value(), 86400.0);
    QCOMPARE(f->PageConfig->currentIndex(), 0);
    const QByteArray again = m_rig->save(m_dir.filePath(QStringLiteral("again.t04")));
    QVERIFY2(again == m.file(), qPrintable(firstDifference(again, m.file())));
}

// Voice mode comes only from a device or a file: a file with two voice numbers shows the
// message page, and saving it writes zeros for the blocking numbers.
void TestUvFile::voiceMode() {
    Image in;
    for (int n = 1; n <= 15; ++n) {
        in.word(Image::at(n, 2), 0x0042);
        in.word(Image::at(n, 6), 120);
    }
    in.set(Image::at(1, 0), 0x41);
    in.set(Image::at(1, 4), 2); // SMS and voice
    in.set(Image::at(1, 5), 3); // attempts
    in.text(Image::at(1, 10), "0509998877");
    in.set(Image::at(1, 116), 1); // to everyone
    in.set(Image::at(2, 0), 0x42);
    in.set(Image::at(2, 4), 2);
    in.set(Image::at(2, 5), 3);
    in.text(Image::at(2, 10), "0509998866");
    in.set(Image::at(2, 116), 1);
    const QString text29 = QStringLiteral("Тревога на складе №7, ряд 12А");
    QCOMPARE(text29.size(), 29);
    in.slot(1756, text29);
    in.slot(2056, QStringLiteral("Ёмкость"));
    in.text(3196, "0501111111"); // a blocking number, and no unblocking number
    in.word(3879, 120);
    for (int z = 1; z <= 4; ++z)
        in.set(3880 + 2 * z, 1);            // on, no verification, normally open
    m_rig->prompter.answer(MsgResult::Yes); // the unblocking number question of the save
    const QString path = m_dir.filePath(QStringLiteral("voice.t04"));
    QVERIFY(writeFile(path, in.file()));
    // Voice records carry no factory number: the field keeps the one typed before.
    m_rig->form->EditMac->setText(QStringLiteral("1"));
    m_rig->load(path);
    UvForm* f = m_rig->form.get();
    QCOMPARE(f->EditMac->text(), QStringLiteral("1"));
    QVERIFY(f->VoiceBox->isChecked());
    QVERIFY(m_rig->tabShown(f->PageConfig, f->MesSheet));
    QCOMPARE(m_rig->listCodes(), (QList<int>{0x41, 0x42}));
    QCOMPARE(f->ChListBox->item(0)->text(), QStringLiteral("Sim1 Первый номер"));
    QCOMPARE(f->SendEvAs->itemIndex(), 2);
    QCOMPARE(f->AvtProtGroup->itemIndex(), 1);
    QCOMPARE(f->AlarmMesGrid->cells(1, 1), text29);
    QCOMPARE(f->SysMesGrid->cells(1, 1), QStringLiteral("Ёмкость"));
    QCOMPARE(f->PhBlkEdit->text(), QStringLiteral("0501111111"));

    Image want = in;
    for (int a = 3196; a < 3216; ++a)
        want.set(a, 0);
    // In voice mode the grids show the file's texts (empty where its slots are 0); the status
    // texts are the program's own.
    want.statusTexts();
    want.zoneConstants();
    const QByteArray got = m_rig->save(m_dir.filePath(QStringLiteral("voice2.t04")));
    QCOMPARE(m_rig->prompter.boxes.size(), 1);
    QCOMPARE(m_rig->prompter.boxes[0].caption, QStringLiteral("Блокирование/Разблокирование"));
    QVERIFY2(got == want.file(), qPrintable(firstDifference(got, want.file())));
}

void TestUvFile::signatures_data() {
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("own") << QByteArray("Tavri4") << false << false << true;
    QTest::newRow("bytes 1 and 5 differ") << QByteArray("TXvriX") << false << false << true;
    QTest::newRow("other program, Yes") << QByteArray("Tavr04") << true << true << true;
    QTest::newRow("other program, No") << QByteArray("Tavr04") << true << false << false;
    QTest::newRow("byte 0 differs, No") << QByteArray("xavri4") << true << false << false;
}

void TestUvFile::signatures() {
    QFETCH(QByteArray, signature);
    QFETCH(bool, asked);
    QFETCH(bool, yes);
    QFETCH(bool, loaded);
    Image m;
    m.word(Image::at(1, 2), 0xBEEF);
    for (int z = 1; z <= 4; ++z)
        m.set(3880 + 2 * z, 1);
    const QString path = m_dir.filePath(QStringLiteral("sig.t04"));
    QVERIFY(writeFile(path, m.file(signature)));
    if (asked)
        m_rig->prompter.answer(yes ? MsgResult::Yes : MsgResult::No);
    m_rig->load(path);
    QCOMPARE(m_rig->prompter.boxes.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(m_rig->prompter.boxes[0].text,
                 QStringLiteral("Формат файла не соответствует типу устройства! Загрузить файл "
                                "конфигурации?"));
        QCOMPARE(m_rig->prompter.boxes[0].caption, QStringLiteral("Загрузка конфигурации"));
        QCOMPARE(m_rig->prompter.boxes[0].flags, quint32(0x34));
    }
    QCOMPARE(m_rig->form->EditAccount->text(), loaded ? QStringLiteral("BEEF") : QString());
    QCOMPARE(m_rig->form->image().word(Image::at(1, 2)), quint16(loaded ? 0xBEEF : 0));
}

void TestUvFile::badFiles_data() {
    QTest::addColumn<int>("kind"); // 0: bytes below, 1: a directory, 2: no such file
    QTest::addColumn<QByteArray>("bytes");
    Image m;
    m.word(Image::at(1, 2), 0xBEEF);
    const QByteArray full = m.file();
    QTest::newRow("3949 records") << 0 << full.left(6 + 3949 * 6);
    QTest::newRow("broken last record") << 0 << full.left(full.size() - 1);
    QTest::newRow("signature only") << 0 << full.left(6);
    QTest::newRow("half a signature") << 0 << full.left(3);
    QTest::newRow("empty") << 0 << QByteArray();
    QTest::newRow("odd length, other signature") << 0 << (QByteArray("zzzzzz") + full.mid(6, 13));
    QTest::newRow("directory") << 1 << QByteArray();
    QTest::newRow("missing") << 2 << QByteArray();
}

// Every bad file gives the one load failure message and changes neither image nor form.
void TestUvFile::badFiles() {
    QFETCH(int, kind);
    QFETCH(QByteArray, bytes);
    UvForm* f = m_rig->form.get();
    f->EditAccount->setText(QStringLiteral("0001"));
    f->image().setByte(1, 0x11);
    f->image().setByte(3000, 0x22);
    QString path = m_dir.filePath(QStringLiteral("bad.t04"));
    if (kind == 0)
        QVERIFY(writeFile(path, bytes));
    else if (kind == 1)
        path = m_dir.path();
    else
        path = m_dir.filePath(QStringLiteral("absent.t04"));
    m_rig->prompter.answer(MsgResult::Yes); // should a signature question come
    m_rig->load(path);
    QVERIFY(!m_rig->prompter.boxes.isEmpty());
    const auto& box = m_rig->prompter.boxes.last();
    QCOMPARE(box.text, QStringLiteral("Возникла фатальная ошибка. Часть данных не загружена."));
    QCOMPARE(box.caption, QStringLiteral("Загрузка конфигурации"));
    QCOMPARE(box.flags, quint32(0x10));
    QCOMPARE(f->EditAccount->text(), QStringLiteral("0001"));
    QCOMPARE(f->image().byte(1), quint8(0x11));
    QCOMPARE(f->image().byte(3000), quint8(0x22));
    QCOMPARE(f->image().word(Image::at(1, 2)), quint16(0));
}

// A file's k-th record fills address k, whatever its own address bytes say; records past the
// 3950th are ignored.
void TestUvFile::dataByteGoesToItsRecordNumber() {
    Image m;
    m.word(Image::at(1, 2), 0x00C4); // addresses 3 and 4
    QByteArray file = m.file();
    // Record 3 (address 3) claims address 3000.
    file[6 * 3 + 1] = char(3000 & 0xFF);
    file[6 * 3 + 2] = char(3000 >> 8);
    file += QByteArray::fromHex("5701000077FF"); // a 3951st record
    const QString path = m_dir.filePath(QStringLiteral("odd.t04"));
    QVERIFY(writeFile(path, file));
    m_rig->load(path);
    QVERIFY(m_rig->prompter.boxes.isEmpty());
    QCOMPARE(m_rig->form->image().byte(3), quint8(0xC4));
    QCOMPARE(m_rig->form->image().byte(3000), quint8(0));
    QCOMPARE(m_rig->form->EditAccount->text(), QStringLiteral("00C4"));
}

void TestUvFile::saveFailureKeepsTheOldFile() {
    fillChannelForm();
    const QString path = m_dir.filePath(QStringLiteral("nofolder/x.t04"));
    m_rig->prompter.saveAnswers.push_back(path);
    m_rig->form->itemSave()->trigger();
    QCOMPARE(m_rig->prompter.boxes.size(), 1);
    QVERIFY(m_rig->prompter.boxes[0].text.startsWith(QStringLiteral("Ошибка ввода-вывода")));
    QVERIFY(!m_rig->form->saveToFile());
    QVERIFY(!QFile::exists(path));
    // A cancelled dialog writes nothing either.
    m_rig->prompter.clear();
    m_rig->form->itemSave()->trigger();
    QVERIFY(m_rig->prompter.boxes.isEmpty());
    QVERIFY(!m_rig->form->saveToFile());
}

QTEST_MAIN(TestUvFile)
#include "test_uv_file.moc"
