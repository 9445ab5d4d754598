#include "programstarter.h"
#include "start.h"
#include "widgets.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Records what the launcher would start instead of starting it.
class RecordingStarter : public ProgramStarter {
public:
    bool start(const QString& program) override {
        started << program;
        return result;
    }
    QStringList started;
    bool result = true;
};

// Writes a small shell script and makes it executable (or not).
void writeScript(const QString& path, const QByteArray& body, bool executable = true) {
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write("#!/bin/sh\n" + body);
    f.close();
    QFile::Permissions perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (executable)
        perms |= QFileDevice::ExeOwner;
    QVERIFY(f.setPermissions(perms));
}

// Closes and records any modal window that comes up while it runs, so that a message box
// shown by mistake fails the test instead of hanging it.
class ModalWatch {
public:
    ModalWatch() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                seen << w->windowTitle();
                w->close();
            }
        });
        m_timer.start(10);
    }
    QStringList seen;

private:
    QTimer m_timer;
};

// The visible message boxes among the top-level windows.
int visibleMessageBoxes() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(w) && w->isVisible())
            ++n;
    return n;
}

bool noneChecked(const RadioGroup* group) {
    for (int i = 0; i < group->count(); ++i)
        if (group->button(i)->isChecked())
            return false;
    return true;
}

} // namespace

class TestLauncher : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void windowAndList();
    void clickStartsProgram_data();
    void clickStartsProgram();
    void missingProgramIsSilent_data();
    void missingProgramIsSilent();
    void resetByCodeStartsNothing();
    void lookupOrder_data();
    void lookupOrder();
    void clickFollowsLookupOrder();
    void realStart();
    void unstartableProgramIsSilent();
    void twoWindows();
    void twoLauncherProcesses();

private:
    void itemTable();
    // Shows the form and clicks the radio button of an item with the mouse.
    static void clickItem(TForm1& form, int item);

    QByteArray m_path;
    bool m_hadPath = false;
    QString m_cwd;
};

void TestLauncher::init() {
    m_hadPath = qEnvironmentVariableIsSet("PATH");
    m_path = qgetenv("PATH");
    m_cwd = QDir::currentPath();
}

void TestLauncher::cleanup() {
    if (m_hadPath)
        qputenv("PATH", m_path);
    else
        qunsetenv("PATH");
    QDir::setCurrent(m_cwd);
}

void TestLauncher::clickItem(TForm1& form, int item) {
    if (!form.isVisible()) {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }
    QAbstractButton* b = form.selApp()->button(item);
    QVERIFY(b);
    // A radio button takes clicks on its indicator and text only, not on the empty rest of
    // its row: click where the style puts them.
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    const QRect hit = b->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &opt, b);
    QVERIFY(!hit.isEmpty());
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, hit.center());
}

void TestLauncher::windowAndList() {
    RecordingStarter starter;
    TForm1 form(starter);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QCOMPARE(TForm1::applicationTitle(), QStringLiteral("Конфигуратор \"Таврис\""));
    QCOMPARE(form.objectName(), QStringLiteral("Form1"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Велстар \"Таврис\"( 16.05.16)"));
    // 429 x 344, widened only where the serif font of this machine needs more room for the
    // captions than the one the window was laid out for.
    QCOMPARE(form.size(), QSize(429, 344).expandedTo(form.minimumSize()));
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(qAbs(form.frameGeometry().center().x() - avail.center().x()) <= 1);
    QVERIFY(qAbs(form.frameGeometry().center().y() - avail.center().y()) <= 1);
    // With no folder given the programs are looked for next to the launcher, not in the
    // current folder.
    QCOMPARE(form.ownDir(), QCoreApplication::applicationDirPath());

    RadioGroup* sel = form.findChild<RadioGroup*>(QStringLiteral("SelApp"));
    QVERIFY(sel);
    QCOMPARE(sel, form.selApp());
    QVERIFY(sel->title().isEmpty());
    QCOMPARE(sel->font().pixelSize(), 19);
    QCOMPARE(sel->font().family(), QStringLiteral("Times New Roman"));
    // The list fills the client area.
    QCOMPARE(sel->geometry(), form.rect());

    // Written out here by hand; "хх" is Cyrillic (U+0445 twice).
    const QStringList captions = {
        QStringLiteral("Конфигуратор ЛТК"),
        QStringLiteral("Конфигуратор Таврис-04"),
        QStringLiteral("Конфигуратор Таврис-08"),
        QStringLiteral("Конфигуратор ДВ3"),
        QStringLiteral("Конфигуратор ГРН"),
        QStringLiteral("Конфигуратор ЛТК-GPRS"),
        QStringLiteral("Конфигуратор ЛТК М/Таврис-04(МЕ)"),
        QString::fromUtf8("\xd0\x9a\xd0\xbe\xd0\xbd\xd1\x84\xd0\xb8\xd0\xb3\xd1\x83\xd1\x80\xd0"
                          "\xb0\xd1\x82\xd0\xbe\xd1\x80 \xd0\x9f\xd0\x9f\xd0\x9a\xd0\x9f \xd0\xa2"
                          "\xd0\xb0\xd0\xb2\xd1\x80\xd0\xb8\xd1\x81-04\xd0\x9c\xd0\x95 (\xd0\xb2"
                          "\xd0\xb5\xd1\x80.1.\xd1\x85\xd1\x85)"),
        QStringLiteral("Конфигуратор ЛТК М (вер. 8.") + QChar(0x0445) + QChar(0x0445) +
            QStringLiteral(")"),
    };
    QCOMPARE(sel->count(), captions.size());
    for (int i = 0; i < captions.size(); ++i) {
        QAbstractButton* b = sel->button(i);
        QCOMPARE(b->text(), captions[i]);
        QCOMPARE(b->objectName(), QStringLiteral("SelApp_%1").arg(i));
        QVERIFY(b->isVisible());
        // No caption is cut off.
        QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(captions[i]));
    }
    QCOMPARE(sel->itemIndex(), -1);
    QVERIFY(noneChecked(sel));
    QVERIFY(starter.started.isEmpty());
}

void TestLauncher::itemTable() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("program");
    QTest::newRow("0 LTK") << 0 << QStringLiteral("ConfLTK");
    QTest::newRow("1 Tavris-04") << 1 << QStringLiteral("ConfTav4");
    QTest::newRow("2 Tavris-08") << 2 << QStringLiteral("ConfTav8");
    QTest::newRow("3 DV3") << 3 << QStringLiteral("ConfDV3");
    QTest::newRow("4 GRN") << 4 << QStringLiteral("ConfQX");
    QTest::newRow("5 LTK-GPRS") << 5 << QStringLiteral("ConfLTK_GPRS");
    QTest::newRow("6 LTK M/Tavris-04(ME)") << 6 << QStringLiteral("ConfT04");
    QTest::newRow("7 universal panel") << 7 << QStringLiteral("ConfTv04U");
    QTest::newRow("8 outside program") << 8 << QStringLiteral("LTK");
}

void TestLauncher::clickStartsProgram_data() {
    itemTable();
}

void TestLauncher::clickStartsProgram() {
    QFETCH(int, item);
    QFETCH(QString, program);
    // Every program of the list lies in the launcher's folder; PATH holds none of them.
    QTemporaryDir own;
    QTemporaryDir empty;
    QVERIFY(own.isValid() && empty.isValid());
    for (const QString& name : TForm1::programNames())
        writeScript(own.filePath(name), "exit 0\n");
    qputenv("PATH", QFile::encodeName(empty.path()));

    RecordingStarter starter;
    TForm1 form(starter, own.path());
    clickItem(form, item);
    QCOMPARE(starter.started, QStringList{own.filePath(program)});
    QCOMPARE(form.selApp()->itemIndex(), -1);
    QVERIFY(noneChecked(form.selApp()));

    // The same entry again at once starts the program again.
    clickItem(form, item);
    QCOMPARE(starter.started, (QStringList{own.filePath(program), own.filePath(program)}));
    QCOMPARE(form.selApp()->itemIndex(), -1);
    QVERIFY(noneChecked(form.selApp()));

    // A neighbouring entry right after starts its own program, not the one before.
    const int other = (item + 1) % TForm1::programNames().size();
    clickItem(form, other);
    QCOMPARE(starter.started.size(), 3);
    QCOMPARE(starter.started.last(), own.filePath(TForm1::programNames()[other]));
}

void TestLauncher::missingProgramIsSilent_data() {
    itemTable();
}

void TestLauncher::missingProgramIsSilent() {
    QFETCH(int, item);
    QFETCH(QString, program);
    QTemporaryDir own;
    QTemporaryDir onPath;
    QVERIFY(own.isValid() && onPath.isValid());
    // Every other program is there; only this one is missing.
    for (const QString& name : TForm1::programNames())
        if (name != program)
            writeScript(own.filePath(name), "exit 0\n");
    qputenv("PATH", QFile::encodeName(onPath.path()));

    RecordingStarter starter;
    TForm1 form(starter, own.path());
    ModalWatch watch;
    clickItem(form, item);
    QTest::qWait(50);
    QVERIFY(starter.started.isEmpty());
    QCOMPARE(watch.seen, QStringList());
    QCOMPARE(visibleMessageBoxes(), 0);
    QCOMPARE(form.selApp()->itemIndex(), -1);
    QVERIFY(noneChecked(form.selApp()));
    QVERIFY(form.isVisible());

    // The list still works: once the program is installed the same entry starts it.
    writeScript(onPath.filePath(program), "exit 0\n");
    clickItem(form, item);
    QCOMPARE(starter.started, QStringList{onPath.filePath(program)});
}

void TestLauncher::resetByCodeStartsNothing() {
    QTemporaryDir own;
    QVERIFY(own.isValid());
    for (const QString& name : TForm1::programNames())
        writeScript(own.filePath(name), "exit 0\n");
    RecordingStarter starter;
    // A starter that reports failure changes nothing for the launcher.
    starter.result = false;
    TForm1 form(starter, own.path());
    form.selApp()->setItemIndex(-1);
    form.SelAppClick();
    QVERIFY(starter.started.isEmpty());
    clickItem(form, 3);
    QCOMPARE(starter.started, QStringList{own.filePath(QStringLiteral("ConfDV3"))});
    form.selApp()->setItemIndex(-1);
    form.SelAppClick();
    QCOMPARE(starter.started.size(), 1);
    QCOMPARE(form.selApp()->itemIndex(), -1);
}

// Places, written as "place:kind" words: places own, a, b (absolute folders), cwd (the current
// folder) and sub (a folder inside it); kinds exe (executable script), plain (not executable),
// dir (a folder of the program's name). PATH is a comma list of A, B, A/ (with a trailing
// slash), ".", "sub", "empty" (an empty entry), or the single word "unset".
void TestLauncher::lookupOrder_data() {
    QTest::addColumn<QString>("files");
    QTest::addColumn<QString>("ownArg");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    QTest::newRow("own folder only") << "own:exe"
                                     << "own"
                                     << "A"
                                     << "own";
    QTest::newRow("PATH only") << "a:exe"
                               << "own"
                               << "A"
                               << "a";
    QTest::newRow("own folder before PATH") << "own:exe a:exe"
                                            << "own"
                                            << "A"
                                            << "own";
    QTest::newRow("PATH in its order") << "a:exe b:exe"
                                       << "own"
                                       << "B,A"
                                       << "b";
    QTest::newRow("first PATH folder lacks it") << "b:exe"
                                                << "own"
                                                << "A,B"
                                                << "b";
    QTest::newRow("trailing slash") << "a:exe"
                                    << "own"
                                    << "A/"
                                    << "a";
    QTest::newRow("own not executable") << "own:plain a:exe"
                                        << "own"
                                        << "A"
                                        << "a";
    QTest::newRow("own has a folder of the name") << "own:dir a:exe"
                                                  << "own"
                                                  << "A"
                                                  << "a";
    QTest::newRow("PATH folder then file") << "a:dir b:exe"
                                           << "own"
                                           << "A,B"
                                           << "b";
    QTest::newRow("nowhere executable") << "own:plain a:dir"
                                        << "own"
                                        << "A"
                                        << "";
    QTest::newRow("current folder never") << "cwd:exe"
                                          << "own"
                                          << "A"
                                          << "";
    QTest::newRow("dot on PATH") << "cwd:exe"
                                 << "own"
                                 << ".,A"
                                 << "";
    QTest::newRow("empty PATH entry") << "cwd:exe"
                                      << "own"
                                      << "empty,A"
                                      << "";
    QTest::newRow("only a dot on PATH") << "cwd:exe"
                                        << "own"
                                        << "."
                                        << "";
    QTest::newRow("relative PATH entry") << "sub:exe"
                                         << "own"
                                         << "sub"
                                         << "";
    QTest::newRow("absolute after relative") << "cwd:exe a:exe"
                                             << "own"
                                             << ".,A"
                                             << "a";
    QTest::newRow("PATH unset") << "cwd:exe"
                                << "own"
                                << "unset"
                                << "";
    QTest::newRow("PATH unset, own folder") << "own:exe cwd:exe"
                                            << "own"
                                            << "unset"
                                            << "own";
    QTest::newRow("relative own folder") << "cwd:exe"
                                         << "."
                                         << "A"
                                         << "";
    QTest::newRow("empty own folder") << "cwd:exe a:exe"
                                      << ""
                                      << "A"
                                      << "a";
}

void TestLauncher::lookupOrder() {
    QFETCH(QString, files);
    QFETCH(QString, ownArg);
    QFETCH(QString, path);
    QFETCH(QString, expected);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir r(root.path());
    for (const char* d : {"own", "a", "b", "cwd", "cwd/sub"})
        QVERIFY(r.mkpath(QString::fromLatin1(d)));
    const QMap<QString, QString> places = {
        {QStringLiteral("own"), r.filePath(QStringLiteral("own"))},
        {QStringLiteral("a"), r.filePath(QStringLiteral("a"))},
        {QStringLiteral("b"), r.filePath(QStringLiteral("b"))},
        {QStringLiteral("cwd"), r.filePath(QStringLiteral("cwd"))},
        {QStringLiteral("sub"), r.filePath(QStringLiteral("cwd/sub"))},
    };
    const QString name = QStringLiteral("ConfQX");
    for (const QString& word : files.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList pk = word.split(QLatin1Char(':'));
        QVERIFY(pk.size() == 2 && places.contains(pk[0]));
        const QString file = QDir(places[pk[0]]).filePath(name);
        if (pk[1] == QLatin1String("dir"))
            QVERIFY(QDir().mkpath(file));
        else
            writeScript(file, "exit 0\n", pk[1] == QLatin1String("exe"));
    }

    QVERIFY(QDir::setCurrent(places[QStringLiteral("cwd")]));
    if (path == QLatin1String("unset")) {
        qunsetenv("PATH");
    } else {
        QStringList entries;
        for (const QString& t : path.split(QLatin1Char(','))) {
            if (t == QLatin1String("A"))
                entries << places[QStringLiteral("a")];
            else if (t == QLatin1String("A/"))
                entries << places[QStringLiteral("a")] + QLatin1Char('/');
            else if (t == QLatin1String("B"))
                entries << places[QStringLiteral("b")];
            else if (t == QLatin1String("empty"))
                entries << QString();
            else
                entries << t;
        }
        qputenv("PATH", QFile::encodeName(entries.join(QLatin1Char(':'))));
    }

    const QString ownDir = ownArg == QLatin1String("own") ? places[ownArg] : ownArg;
    const QString found = locateProgram(name, ownDir);
    if (expected.isEmpty())
        QCOMPARE(found, QString());
    else
        QCOMPARE(found, QDir(places[expected]).filePath(name));
}

void TestLauncher::clickFollowsLookupOrder() {
    QTemporaryDir own;
    QTemporaryDir onPath;
    QTemporaryDir cwd;
    QVERIFY(own.isValid() && onPath.isValid() && cwd.isValid());
    const QString name = QStringLiteral("ConfTav8");
    writeScript(own.filePath(name), "exit 0\n");
    writeScript(onPath.filePath(name), "exit 0\n");
    writeScript(cwd.filePath(name), "exit 0\n");
    QVERIFY(QDir::setCurrent(cwd.path()));
    qputenv("PATH", QFile::encodeName(QStringLiteral(".:") + onPath.path()));

    RecordingStarter starter;
    TForm1 form(starter, own.path());
    clickItem(form, 2);
    QCOMPARE(starter.started, QStringList{own.filePath(name)});
    QVERIFY(QFile::remove(own.filePath(name)));
    clickItem(form, 2);
    QCOMPARE(starter.started, (QStringList{own.filePath(name), onPath.filePath(name)}));
    QVERIFY(QFile::remove(onPath.filePath(name)));
    clickItem(form, 2);
    QCOMPARE(starter.started.size(), 2);
    QCOMPARE(form.selApp()->itemIndex(), -1);
}

void TestLauncher::realStart() {
    QTemporaryDir own;
    QVERIFY(own.isValid());
    // The stand-in writes the number of its arguments into the marker file (shell built-ins
    // only, so it needs no PATH).
    const QString marker = own.filePath(QStringLiteral("started"));
    writeScript(own.filePath(QStringLiteral("ConfQX")),
                "echo \"$#\" > '" + QFile::encodeName(marker) + "'\n");
    qputenv("PATH", QByteArray());

    DetachedStarter starter;
    TForm1 form(starter, own.path());
    clickItem(form, 4);
    QCOMPARE(form.selApp()->itemIndex(), -1);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 15000);
    QByteArray content;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QFile f(marker);
            content = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            return !content.isEmpty();
        }(),
        15000);
    QCOMPARE(content, QByteArray("0\n"));
}

void TestLauncher::unstartableProgramIsSilent() {
    QTemporaryDir own;
    QVERIFY(own.isValid());
    // Executable bit set, but its interpreter does not exist: the start fails.
    const QString program = own.filePath(QStringLiteral("LTK"));
    QFile f(program);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/nonexistent/interpreter\n");
    f.close();
    QVERIFY(
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    DetachedStarter real;
    QVERIFY(!real.start(program));

    TForm1 form(real, own.path());
    ModalWatch watch;
    clickItem(form, 8);
    QTest::qWait(50);
    QCOMPARE(watch.seen, QStringList());
    QCOMPARE(visibleMessageBoxes(), 0);
    QCOMPARE(form.selApp()->itemIndex(), -1);
    QVERIFY(noneChecked(form.selApp()));
}

void TestLauncher::twoWindows() {
    QTemporaryDir own;
    QVERIFY(own.isValid());
    for (const QString& name : TForm1::programNames())
        writeScript(own.filePath(name), "exit 0\n");
    RecordingStarter first;
    RecordingStarter second;
    TForm1 one(first, own.path());
    TForm1 two(second, own.path());
    one.show();
    two.show();
    QVERIFY(QTest::qWaitForWindowExposed(&one));
    QVERIFY(QTest::qWaitForWindowExposed(&two));
    clickItem(one, 0);
    clickItem(two, 4);
    clickItem(one, 0);
    QVERIFY(one.isVisible() && two.isVisible());
    QCOMPARE(first.started, (QStringList{own.filePath(QStringLiteral("ConfLTK")),
                                         own.filePath(QStringLiteral("ConfLTK"))}));
    QCOMPARE(second.started, QStringList{own.filePath(QStringLiteral("ConfQX"))});
}

void TestLauncher::twoLauncherProcesses() {
    const QString exe = QString::fromUtf8(CONFTAVRIS_EXE);
    QVERIFY2(QFileInfo(exe).isExecutable(), qPrintable(exe));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess one;
    QProcess two;
    for (QProcess* p : {&one, &two}) {
        p->setProcessEnvironment(env);
        p->start(exe, QStringList());
        QVERIFY(p->waitForStarted(10000));
    }
    // A second copy that refused to run would end within moments; both keep running.
    QVERIFY(!two.waitForFinished(2000));
    QCOMPARE(one.state(), QProcess::Running);
    QCOMPARE(two.state(), QProcess::Running);
    for (QProcess* p : {&one, &two}) {
        p->kill();
        QVERIFY(p->waitForFinished(10000));
    }
}

QTEST_MAIN(TestLauncher)
#include "test_conftavris.moc"
