// ConfT04: what a load or a read puts on the form does not depend on what the form held
// before. A table of files, each put into a fresh form and then again after every file of the
// table, is saved each time: the saves agree, and a file the program saved itself comes back
// byte for byte.
#include "t04rig.h"

using namespace t04;

class TestT04History : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sameSaveWhateverCameBefore_data();
    void sameSaveWhateverCameBefore();

private:
    struct TableFile {
        QString name;
        QByteArray bytes;
        bool ownSave;   // saved by the program from a form set up through its controls
        quint8 byte116; // record 1's Protocol byte when the file is saved again
    };
    QList<TableFile> m_files;
    QTemporaryDir m_dir;
};

namespace {

// Puts a file on the form: through "Загрузить", or as a read does, into an image filled
// afresh.
void putOnForm(Rig& r, const QTemporaryDir& dir, const QByteArray& file, bool read) {
    if (!read) {
        r.load(writeTemp(dir, QStringLiteral("in.vse"), file));
        return;
    }
    T04Image& img = r.form->image();
    img.clearRecords();
    img.panel.fill(0);
    for (int a = 0; a < T04Image::RecordBytes; ++a)
        img.records[static_cast<size_t>(a / ChannelRecord::Size)].setByte(a % ChannelRecord::Size,
                                                                          dataOf(file, a));
    for (int k = 0; k < T04Image::PanelSize; ++k)
        img.panel[static_cast<size_t>(k)] = dataOf(file, T04Image::RecordBytes + k);
    r.form->imageToForm();
}

// A file with record 1's Protocol byte (and its CRC) replaced.
QByteArray withProtocol(const QByteArray& file, quint8 protocol) {
    QByteArray out = file;
    out.replace(6 + 116 * 6, 6, frame(0x3B, 0x1000 + 116, protocol));
    return out;
}

} // namespace

void TestT04History::initTestCase() {
    // The form of each file, set up through the controls after the panel's usual channels
    // (GSM, GPRS, Ethernet); the protocol byte of record 1 worked out by hand.
    struct Setup {
        const char* name;
        int module;       // -1: the panel; else the communicator with this module
        int system;       // behind ЛН-485
        const char* acts; // "a" ticks CId_A, "e" ticks CId_AE, a digit chooses that protocol, in
                          // order; "s" chooses the system at that point
        quint8 byte116;
    };
    const Setup setups[] = {
        {"panel, Ворнек-01", -1, 0, "", 0x00},
        {"panel, Contact ID", -1, 0, "a", 0x03},
        {"panel, Ворнек-04 after Contact ID", -1, 0, "a5", 0x05},
        {"communicator, no module, Contact ID", 0, 0, "3", 0x03},
        {"communicator, КВЛ, Ворнек-04 after Contact ID", 1, 0, "e5", 0x85},
        {"ЛН-485 Таврис, Contact ID", 2, 0, "s3", 0xC3},
        {"ЛН-485 Салвер, Ворнек-01", 2, 1, "s", 0xD0},
        {"ЛН-485 Салвер F", 2, 2, "s", 0xE3},
        {"Мирдан-С, Contact ID from before", 2, 3, "as", 0xF3},
        {"Мирдан-СЦ, Ворнек-04", 2, 4, "s5", 0xF5},
    };
    for (const Setup& s : setups) {
        Rig r;
        fillPanelForm(r);
        if (s.module >= 0) {
            r.choose(r.radio("Device"), 0);
            r.choose(r.radio("ModRadioGroup"), s.module);
        }
        for (const char* c = s.acts; *c; ++c) {
            if (*c == 'a')
                r.click(r.box("CId_A"));
            else if (*c == 'e')
                r.click(r.box("CId_AE"));
            else if (*c == 's')
                r.choose(r.radio("DevRadioGroup"), s.system);
            else
                r.choose(r.radio("GroupProtGSM"), *c - '0');
        }
        if (s.system == 3) {
            r.click(r.box("D2"));
            r.click(r.box("D15"));
        }
        const QByteArray file = r.save(m_dir, QStringLiteral("own.vse"));
        QCOMPARE(r.prompter.boxes.size(), 0);
        QCOMPARE(file.size(), 10776);
        QCOMPARE(dataOf(file, 116), s.byte116);
        m_files << TableFile{QString::fromUtf8(s.name), file, true, s.byte116};
    }
    // Protocols that no click can choose go back to "GSM Ворнек-01"; a gas-alarm module
    // nibble without its system in the records leaves no module.
    const QByteArray panel = m_files[0].bytes;
    m_files << TableFile{QStringLiteral("DTMF, made by hand"), withProtocol(panel, 0x01), false,
                         0x00};
    m_files << TableFile{QStringLiteral("Ворнек-02, made by hand"), withProtocol(panel, 0x02),
                         false, 0x00};
    m_files << TableFile{QStringLiteral("Ворнек-03, made by hand"), withProtocol(panel, 0x04),
                         false, 0x00};
    m_files << TableFile{QStringLiteral("module nibble F without a system, made by hand"),
                         withProtocol(m_files[3].bytes, 0xF3), false, 0x03};
    m_files << TableFile{QStringLiteral("module nibble 5, made by hand"),
                         withProtocol(m_files[4].bytes, 0x55), false, 0x05};
}

void TestT04History::sameSaveWhateverCameBefore_data() {
    QTest::addColumn<int>("file");
    QTest::addColumn<bool>("read");
    for (int f = 0; f < m_files.size(); ++f) {
        QTest::newRow(qPrintable(m_files[f].name + QStringLiteral(", loaded"))) << f << false;
        QTest::newRow(qPrintable(m_files[f].name + QStringLiteral(", read"))) << f << true;
    }
}

void TestT04History::sameSaveWhateverCameBefore() {
    QFETCH(int, file);
    QFETCH(bool, read);
    const TableFile& f = m_files[file];
    Rig r;
    putOnForm(r, m_dir, f.bytes, read);
    const QByteArray fresh = r.save(m_dir, QStringLiteral("fresh.vse"));
    QCOMPARE(r.prompter.boxes.size(), 0);
    QCOMPARE(fresh.size(), 10776);
    QCOMPARE(dataOf(fresh, 116), f.byte116);
    if (f.ownSave)
        QCOMPARE(firstDifference(fresh, f.bytes), QString());
    // The same form, after each file of the table (this one included).
    for (const TableFile& before : m_files) {
        putOnForm(r, m_dir, before.bytes, read);
        putOnForm(r, m_dir, f.bytes, read);
        const QByteArray again = r.save(m_dir, QStringLiteral("again.vse"));
        QVERIFY2(
            firstDifference(again, fresh).isEmpty(),
            qPrintable(
                QStringLiteral("after %1, %2").arg(before.name, firstDifference(again, fresh))));
    }
    QCOMPARE(r.prompter.boxes.size(), 0);
}

QTEST_MAIN(TestT04History)
#include "test_t04_history.moc"
