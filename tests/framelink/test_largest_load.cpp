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
#include <ctime>

namespace {
// Processor time this thread has used, in milliseconds: unlike the clock on the wall, it does
// not grow while the machine runs other work.
qint64 threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}
} // namespace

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
    const qint64 cpuStart = threadCpuMs();
    form.loadFile(path);
    const qint64 ms = threadCpuMs() - cpuStart;
    qInfo("%d bytes, %d records: %lld ms of processor time, %lld ms in all", int(big.size()),
          int(big.size() / 6 - 1), ms, t.elapsed());
    // The file is accepted and applied (no input/output or format message).
    for (const ScriptedPrompter::Box& b : prompter.boxes) {
        QVERIFY2(!b.text.startsWith(QStringLiteral("Ошибка ввода-вывода")), qPrintable(b.text));
        QVERIFY2(b.text != profile.badSignatureText, qPrintable(b.text));
    }
    QVERIFY2(ms < LOAD_LIMIT_MS, qPrintable(QStringLiteral("%1 ms of processor time").arg(ms)));
}

QTEST_MAIN(TestLargestLoad)
#include "test_largest_load.moc"
