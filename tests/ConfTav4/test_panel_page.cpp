// The general page both panels share, on a window of its own: what its contract promises to a
// program beyond what either panel's own tests can see (where the program's steps of the
// factory settings and its controls go, and which addresses the shared decode claims).
#include "configwindow.h"
#include "fakecomport.h"
#include "panelmap.h"
#include "panelpage.h"
#include "scriptedprompter.h"
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>
#include <algorithm>
#include <map>
#include <memory>

namespace {

// A window with nothing but the shared page; each of the program's places adds one marker
// label and remembers the column it was given.
class PageHost : public ConfiguratorWindow {
public:
    PageHost(const ConfProfile& p, ComPort& port, Prompter& prompter)
        : ConfiguratorWindow(p, port, prompter) {
        PanelPageOptions options;
        options.periodMinimum = 0;
        options.sysColumnWidths = {110, 70, 96};
        page = new PanelGeneralPage(
            *this, options,
            [this](QWidget* parent, QVBoxLayout* column) {
                leftMark = new QLabel(parent);
                leftColumn = column;
                column->addWidget(leftMark);
            },
            [this](QWidget* parent, QVBoxLayout* column) {
                rightMark = new QLabel(parent);
                rightColumn = column;
                column->addWidget(rightMark);
            });
    }

    template <class T> T* child(const char* name) const {
        return findChild<T*>(QString::fromLatin1(name));
    }
    // The state of the page that the factory settings change, in one line.
    QString snapshot() const {
        const auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
        StringGrid* sys = child<StringGrid>("SysGrid");
        return QStringLiteral("mode=%1 ks=%2 tlf=%3 gsm=%4 gprs=%5 r1=%6 r4=%7/%8 r5=%9/%10 "
                              "period=%11 rst=%12 code=%13")
            .arg(child<RadioGroup>("ModeGroup")->itemIndex())
            .arg(flag(child<QGroupBox>("GroupKS")->isEnabled()))
            .arg(flag(child<QCheckBox>("CheckTLF")->isChecked()))
            .arg(flag(child<QCheckBox>("CheckGSM")->isChecked()))
            .arg(flag(child<QCheckBox>("CheckGPRS")->isChecked()))
            .arg(sys->cells(1, 1), sys->cells(1, 4), sys->cells(2, 4), sys->cells(1, 5),
                 sys->cells(2, 5))
            .arg(child<SpinEdit>("PeriodTestEdit")->value())
            .arg(child<SpinEdit>("RstSensorEdit")->value())
            .arg(child<QLineEdit>("CodeTestEdit")->text());
    }

    PanelGeneralPage* page = nullptr;
    QLabel* leftMark = nullptr;
    QLabel* rightMark = nullptr;
    QVBoxLayout* leftColumn = nullptr;
    QVBoxLayout* rightColumn = nullptr;
    QStringList seen; // snapshots taken by the program's steps of the factory settings

protected:
    void setDefaults() override {
        page->setDefaults([this] { seen << snapshot(); }, [this] { seen << snapshot(); });
    }
    bool buildWriteList(WriteList& out) override {
        PanelMap::addGeneralRecords(page->values(), out);
        return true;
    }
    int decodeRecord(const std::vector<DevFrame>& records, int pos) override {
        const PanelMap::GeneralDecode d = PanelMap::decodeGeneral(records, pos);
        if (d.load)
            page->apply(*d.load);
        return std::max(1, d.taken);
    }
};

struct Fixture {
    ConfProfile profile;
    FakeComPort port;
    ScriptedPrompter prompter;
    std::unique_ptr<PageHost> host;
    Fixture() { host = std::make_unique<PageHost>(profile, port, prompter); }
};

} // namespace

class TestPanelPage : public QObject {
    Q_OBJECT
private slots:
    void programPlaces();
    void defaultsSteps_data();
    void defaultsSteps();
    void decodeClaimsOnlyTheSharedAddresses();
};

void TestPanelPage::programPlaces() {
    Fixture f;
    PageHost& h = *f.host;
    QCOMPARE(h.pageConfig()->widget(0), static_cast<QWidget*>(h.page));
    QCOMPARE(h.page->objectName(), QStringLiteral("SheetZone"));
    QVERIFY(h.leftColumn && h.rightColumn && h.leftColumn != h.rightColumn);
    QCOMPARE(h.leftMark->parentWidget(), static_cast<QWidget*>(h.page));
    QCOMPARE(h.rightMark->parentWidget(), static_cast<QWidget*>(h.page));
    // Left: the periodic test, then the program's controls, then the gauge and the button.
    const int test = h.leftColumn->indexOf(h.child<QWidget>("GroupTest"));
    const int mark = h.leftColumn->indexOf(h.leftMark);
    const int gauge = h.leftColumn->indexOf(h.gauge());
    const int button = h.leftColumn->indexOf(h.wrBtn());
    QVERIFY(test >= 0);
    QVERIFY2(test < mark && mark < gauge && gauge < button,
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(test).arg(mark).arg(gauge).arg(button)));
    // Right: SysGrid, then the program's controls.
    const int sys = h.rightColumn->indexOf(h.child<QWidget>("SysGrid"));
    QVERIFY(sys >= 0);
    QVERIFY(sys < h.rightColumn->indexOf(h.rightMark));
}

void TestPanelPage::defaultsSteps_data() {
    QTest::addColumn<int>("mode");         // ModeGroup before the factory settings
    QTest::addColumn<QStringList>("seen"); // at the program's first step, at its second, after

    QTest::newRow("fresh page") << 0
                                << QStringList{
                                       // ModeGroup already 0: nothing cascades.
                                       QStringLiteral("mode=0 ks=1 tlf=0 gsm=0 gprs=0 r1=11 "
                                                      "r4=12/13 r5=/ period=0 rst=0 code="),
                                       QStringLiteral("mode=0 ks=1 tlf=0 gsm=0 gprs=0 r1=71 "
                                                      "r4=12/13 r5=/ period=1440 rst=10 code=99"),
                                       QStringLiteral("mode=0 ks=1 tlf=0 gsm=1 gprs=0 r1=71 "
                                                      "r4=12/13 r5=75/85 period=1440 rst=10 "
                                                      "code=99")};
    QTest::newRow("communicator off")
        << 1
        << QStringList{
               // ModeGroupClick has run: all three boxes on, row 4 and 5 rewritten.
               QStringLiteral("mode=0 ks=1 tlf=1 gsm=1 gprs=1 r1=11 r4=74/84 r5=75/85 period=0 "
                              "rst=0 code="),
               QStringLiteral("mode=0 ks=1 tlf=1 gsm=1 gprs=1 r1=71 r4=74/84 r5=75/85 "
                              "period=1440 rst=10 code=99"),
               QStringLiteral("mode=0 ks=1 tlf=0 gsm=1 gprs=0 r1=71 r4=/ r5=75/85 period=1440 "
                              "rst=10 code=99")};
}

void TestPanelPage::defaultsSteps() {
    QFETCH(int, mode);
    QFETCH(QStringList, seen);
    Fixture f;
    PageHost& h = *f.host;
    h.child<RadioGroup>("ModeGroup")->setItemIndex(mode);
    QCOMPARE(h.child<QGroupBox>("GroupKS")->isEnabled(), mode == 0);
    // Typed codes: row 1 is a factory row, row 4 belongs to CheckTLF.
    h.child<StringGrid>("SysGrid")->setCells(1, 1, QStringLiteral("11"));
    h.child<StringGrid>("SysGrid")->setCells(1, 4, QStringLiteral("12"));
    h.child<StringGrid>("SysGrid")->setCells(2, 4, QStringLiteral("13"));
    h.itemDefaultClick();
    h.seen << h.snapshot();
    QCOMPARE(h.seen, seen);
}

void TestPanelPage::decodeClaimsOnlyTheSharedAddresses() {
    // Every address but these is left to the program's own decode.
    const std::map<int, int> shared{{3, 1},  {14, 1}, {41, 2}, {80, 1}, {81, 1},  {82, 1}, {83, 1},
                                    {84, 1}, {85, 1}, {86, 1}, {87, 1}, {88, 1},  {89, 1}, {90, 1},
                                    {91, 1}, {92, 1}, {93, 1}, {94, 1}, {248, 1}, {671, 1}};
    for (int addr = 0; addr <= 0xFFFF; ++addr) {
        const std::vector<DevFrame> recs{DevFrame::make(CmdWrite, quint16(addr), 0x01),
                                         DevFrame::make(CmdWrite, 42, 0x02)};
        const PanelMap::GeneralDecode d = PanelMap::decodeGeneral(recs, 0);
        const auto it = shared.find(addr);
        const int want = it == shared.end() ? 0 : it->second;
        if (d.taken != want || d.load.has_value() != (want > 0))
            QFAIL(qPrintable(QStringLiteral("address %1 takes %2").arg(addr).arg(d.taken)));
    }
    // The period without its high byte takes its own record and changes nothing.
    const std::vector<DevFrame> last{DevFrame::make(CmdWrite, 41, 0x80)};
    const PanelMap::GeneralDecode d = PanelMap::decodeGeneral(last, 0);
    QCOMPARE(d.taken, 1);
    QVERIFY(!d.load);
    // Positions outside the records take nothing.
    QCOMPARE(PanelMap::decodeGeneral(last, 1).taken, 0);
    QCOMPARE(PanelMap::decodeGeneral(last, -1).taken, 0);
}

QTEST_MAIN(TestPanelPage)
#include "test_panel_page.moc"
