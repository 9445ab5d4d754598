// The largest configuration file a program accepts loads quickly, however its records change
// the form. Compiled once per program (see CMakeLists.txt).
#include LOAD_PROFILE_HEADER
#include LOAD_FORM_HEADER
#include "fakecomport.h"
#include "filebytes.h"
#include "pumpwait.h"
#include "scriptedprompter.h"
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

class TestLargestLoad : public QObject {
    Q_OBJECT
private slots:
    void largestFileLoadsQuickly();
};

void TestLargestLoad::largestFileLoadsQuickly() {
    PumpWait::setClosing(false);
    static const ConfProfile profile = LOAD_PROFILE();
    FakeComPort port;
    ScriptedPrompter prompter;
    LOAD_FORM form(profile, port, prompter);
    QVERIFY(form.formCreate());
    QVERIFY(form.formShow());
    // Every address from 0 to 4095 in turn, over and over, each time with other data, so that
    // every address of the program's table comes up again and again and changes its control.
    QByteArray big = profile.signature.bytes;
    for (int k = 0; big.size() + DevFrame::Size <= MaxConfigFileSize; ++k) {
        const int addr = k % 4096;
        big +=
            DevFrame::make(CmdWrite, quint16(addr), quint8(addr * 7 + k / 4096 * 13)).toByteArray();
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.vsg"));
    support::writeFile(path, big);

    prompter.clear();
    QElapsedTimer t;
    t.start();
    form.loadFile(path);
    const qint64 ms = t.elapsed();
    qInfo("%d bytes, %d records: %lld ms", int(big.size()), int(big.size() / 6 - 1), ms);
    // The file is accepted and applied (no input/output or format message).
    for (const ScriptedPrompter::Box& b : prompter.boxes) {
        QVERIFY2(!b.text.startsWith(QStringLiteral("Ошибка ввода-вывода")), qPrintable(b.text));
        QVERIFY2(b.text != profile.badSignatureText, qPrintable(b.text));
    }
    QVERIFY2(ms < LOAD_LIMIT_MS, qPrintable(QStringLiteral("%1 ms").arg(ms)));
}

QTEST_MAIN(TestLargestLoad)
#include "test_largest_load.moc"
