// Every main window on a 1024x768 screen: it opens in the middle of the screen by its final
// size, it fits the screen with its title bar and status line, and it keeps its size and the
// place of its write button while the user goes through its pages and the states that show or
// hide parts of them. One table for every program; each test program runs the rows of the
// program it is built for.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

#include "widgets.h"
#if defined(WINDOW_PROGRAM_LAUNCHER)
#include "programstarter.h"
#include "start.h"
#else
#include "formrig.h"
#endif
#if defined(WINDOW_PROGRAM_TAV4)
#include "tav4form.h"
#include "tav4profile.h"
#elif defined(WINDOW_PROGRAM_TAV8)
#include "tav8form.h"
#include "tav8profile.h"
#elif defined(WINDOW_PROGRAM_LTK)
#include "ltkform.h"
#include "ltkprofile.h"
#elif defined(WINDOW_PROGRAM_GPRS)
#include "gprsform.h"
#elif defined(WINDOW_PROGRAM_QX)
#include "grnform.h"
#include "grnprofile.h"
#elif defined(WINDOW_PROGRAM_DV3)
#include "dv3form.h"
#include "dv3profile.h"
#endif

namespace {

constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;
// Room kept above a window for the title bar that the window manager adds.
constexpr int TitleBar = 32;

using Step = std::function<void(QWidget* window)>;
struct State {
    const char* name;
    Step step;
};

template <class T> T* find(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

[[maybe_unused]] Step radio(const char* group, int index) {
    return [=](QWidget* w) { find<RadioGroup>(w, group)->button(index)->click(); };
}
[[maybe_unused]] Step check(const char* box, bool on) {
    return [=](QWidget* w) { find<QCheckBox>(w, box)->setChecked(on); };
}
// The user selects item k of a check list and ticks it.
[[maybe_unused]] Step tick(const char* list, int k) {
    return [=](QWidget* w) {
        auto* l = find<CheckListBox>(w, list);
        l->setCurrentRow(k);
        l->item(k)->setCheckState(Qt::Checked);
    };
}

#if !defined(WINDOW_PROGRAM_LAUNCHER)
// The gauge shown and hidden again, as a write and the link's loss do.
[[maybe_unused]] Step gauge(bool on) {
    return [=](QWidget* w) { static_cast<ConfiguratorWindow*>(w)->setGaugeVisible(on); };
}
#endif

// The window of the program under test, with what keeps it alive.
struct Subject {
    virtual ~Subject() = default;
    virtual QWidget* window() = 0;
    virtual std::vector<State> states() const = 0;
};

#if !defined(WINDOW_PROGRAM_LAUNCHER)
template <class Form> struct FormSubject : Subject {
    support::FormRig<Form> rig;
    std::vector<State> list;
    FormSubject(ConfProfile profile, std::vector<State> s)
        : rig(std::move(profile)), list(std::move(s)) {
        rig.open(false);
    }
    QWidget* window() override { return rig.form.get(); }
    std::vector<State> states() const override { return list; }
};
#endif

std::unique_ptr<Subject> makeSubject() {
#if defined(WINDOW_PROGRAM_TAV4)
    return std::make_unique<FormSubject<TA_Form>>(
        tav4Profile(), std::vector<State>{{"gauge shown", gauge(true)},
                                          {"gauge hidden", gauge(false)},
                                          {"LTK off", radio("ModeGroup", 1)}});
#elif defined(WINDOW_PROGRAM_TAV8)
    return std::make_unique<FormSubject<TA_Form>>(
        tav8Profile(), std::vector<State>{{"gauge shown", gauge(true)},
                                          {"gauge hidden", gauge(false)},
                                          {"expander ticked and shown", tick("ListDV", 14)},
                                          {"output module ticked and shown", tick("ListGRN", 14)},
                                          {"LTK off", radio("ModeGroup", 1)}});
#elif defined(WINDOW_PROGRAM_LTK)
    return std::make_unique<FormSubject<LtkForm>>(
        ltkProfile(), std::vector<State>{{"gauge shown", gauge(true)},
                                         {"gauge hidden", gauge(false)},
                                         {"mode 1", radio("ModeGroup", 1)},
                                         {"mode 2", radio("ModeGroup", 2)},
                                         {"mode 3", radio("ModeGroup", 3)},
                                         {"mode 4", radio("ModeGroup", 4)},
                                         {"line off", check("CheckTL", false)},
                                         {"GSM off", check("CheckGSM", false)},
                                         {"both on", check("CheckTL", true)},
                                         {"PIN control", check("PinCheck", true)}});
#elif defined(WINDOW_PROGRAM_GPRS)
    return std::make_unique<FormSubject<GprsForm>>(
        gprsProfile(), std::vector<State>{{"gauge shown", gauge(true)},
                                          {"gauge hidden", gauge(false)},
                                          {"mode 1", radio("ModeGroup", 1)},
                                          {"mode 2", radio("ModeGroup", 2)},
                                          {"mode 3", radio("ModeGroup", 3)},
                                          {"mode 4", radio("ModeGroup", 4)},
                                          {"GPRS on", check("CheckGprs", true)},
                                          {"GSM off", check("CheckGSM", false)},
                                          {"line off", check("CheckTL", false)},
                                          {"all on", check("CheckTL", true)},
                                          {"GSM on", check("CheckGSM", true)},
                                          {"PIN control", check("PinCheck", true)}});
#elif defined(WINDOW_PROGRAM_QX)
    return std::make_unique<FormSubject<GrnForm>>(
        grnProfile(),
        std::vector<State>{{"gauge shown", gauge(true)}, {"gauge hidden", gauge(false)}});
#elif defined(WINDOW_PROGRAM_DV3)
    return std::make_unique<FormSubject<DV3Form>>(
        dv3Profile(),
        std::vector<State>{{"gauge shown", gauge(true)}, {"gauge hidden", gauge(false)}});
#elif defined(WINDOW_PROGRAM_LAUNCHER)
    struct Launcher : Subject {
        struct NoStart : ProgramStarter {
            bool start(const QString&) override { return true; }
        } starter;
        TForm1 form{starter};
        QWidget* window() override { return &form; }
        std::vector<State> states() const override { return {}; }
    };
    return std::make_unique<Launcher>();
#endif
}

// Makes a page of a tab control the current one, with every tab control around it showing
// the page that holds it.
void bringForward(QTabWidget* tabs, int index) {
    for (QWidget* w = tabs; w; w = w->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
            if (auto* outer = qobject_cast<QTabWidget*>(stack->parentWidget()))
                outer->setCurrentWidget(w);
    tabs->setCurrentIndex(index);
}

} // namespace

class TestWindowSizes : public QObject {
    Q_OBJECT
private slots:
    void everyPageAndState();
};

void TestWindowSizes::everyPageAndState() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    QCOMPARE(screen->geometry().size(), QSize(ScreenWidth, ScreenHeight));
    const QRect avail = screen->availableGeometry();

    std::unique_ptr<Subject> subject = makeSubject();
    QWidget* w = subject->window();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCoreApplication::processEvents();

    // Opened in the middle of the screen by the size it shows.
    const QSize size = w->size();
    const QRect frame = w->frameGeometry();
    QVERIFY2(qAbs(frame.center().x() - avail.center().x()) <= 1 &&
                 qAbs(frame.center().y() - avail.center().y()) <= 1,
             qPrintable(QStringLiteral("%1x%2, frame %3x%4 at %5,%6")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(frame.width())
                            .arg(frame.height())
                            .arg(frame.x())
                            .arg(frame.y())));

    QAbstractButton* wrBtn = w->findChild<QAbstractButton*>(QStringLiteral("WrBtn"));
    const QRect wrBtnPlace = wrBtn ? QRect(wrBtn->mapTo(w, QPoint(0, 0)), wrBtn->size()) : QRect();

    // After each state, every page that can be shown; the window never changes its size.
    auto verifyAllPages = [&](const QString& state) {
        const QList<QTabWidget*> tabControls = w->findChildren<QTabWidget*>();
        for (QTabWidget* tabs : tabControls)
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabVisible(i))
                    continue;
                bringForward(tabs, i);
                QCoreApplication::processEvents();
                const QString where = QStringLiteral("%1, %2 page %3 (%4): %5x%6")
                                          .arg(state, tabs->objectName())
                                          .arg(i)
                                          .arg(tabs->tabText(i))
                                          .arg(w->width())
                                          .arg(w->height());
                QVERIFY2(w->width() <= ScreenWidth && w->height() + TitleBar <= ScreenHeight,
                         qPrintable(where));
                QVERIFY2(w->size() == size, qPrintable(where));
                if (wrBtn && wrBtn->isVisible())
                    QVERIFY2(QRect(wrBtn->mapTo(w, QPoint(0, 0)), wrBtn->size()) == wrBtnPlace,
                             qPrintable(QStringLiteral("write button moved: ") + where));
            }
    };
    verifyAllPages(QStringLiteral("at start"));
    for (const State& s : subject->states()) {
        s.step(w);
        verifyAllPages(QString::fromLatin1(s.name));
        if (QTest::currentTestFailed())
            return;
    }
    // Every grid is as wide as its columns: no empty strip beside the last one.
    for (StringGrid* g : w->findChildren<StringGrid*>()) {
        int columns = 0;
        for (int c = 0; c < g->columnCount(); ++c)
            columns += g->columnWidth(c);
        QVERIFY2(g->viewport()->width() == columns,
                 qPrintable(QStringLiteral("%1: %2 wide, columns %3")
                                .arg(g->objectName())
                                .arg(g->viewport()->width())
                                .arg(columns)));
    }
    // The status line lies inside the window.
    if (QWidget* sb = w->findChild<QWidget*>(QStringLiteral("SB"))) {
        QVERIFY(sb->isVisible());
        QVERIFY(w->rect().contains(QRect(sb->mapTo(w, QPoint(0, 0)), sb->size())));
    }
}

QTEST_MAIN(TestWindowSizes)
#include "test_window_sizes.moc"
