#include "panelpage.h"
#include "configwindow.h"
#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString SysNames[PanelMap::SysRows] = {
    QStringLiteral("Тампер бокса"), QStringLiteral("Аккумулятор"), QStringLiteral("Сеть 220В"),
    QStringLiteral("Тел. линия"),   QStringLiteral("GSM-канал"),   QStringLiteral("RS-485"),
    QStringLiteral("Оповещатель")};

// Factory event codes of SysGrid by row; the two channel rows follow their check boxes.
struct SysDefault {
    int row;
    const char* raised;
    const char* cleared;
};
constexpr SysDefault SysDefaults[] = {
    {1, "71", "81"}, {2, "72", "82"}, {3, "73", "83"}, {6, "77", "87"}, {7, "79", "89"}};

} // namespace

PanelGeneralPage::PanelGeneralPage(ConfiguratorWindow& window, const PanelPageOptions& options,
                                   const Place& left, const Place& right)
    : m_window(window) {
    setObjectName(QStringLiteral("SheetZone"));
    setMouseTracking(true);
    auto* columns = new QHBoxLayout(this);
    auto* leftColumn = new QVBoxLayout;
    auto* rightColumn = new QVBoxLayout;
    columns->addLayout(leftColumn);
    columns->addLayout(rightColumn);

    // Channels of the attached communicator.
    m_groupKS = new QGroupBox(QStringLiteral(" Каналы связи "), this);
    m_groupKS->setObjectName(QStringLiteral("GroupKS"));
    auto* ks = new QHBoxLayout(m_groupKS);
    auto makeCheck = [this, ks](const QString& name, const QString& text) {
        auto* c = new QCheckBox(text, m_groupKS);
        c->setObjectName(name);
        ks->addWidget(c);
        return c;
    };
    m_checkTLF = makeCheck(QStringLiteral("CheckTLF"), QStringLiteral("ТЛФ"));
    m_checkGSM = makeCheck(QStringLiteral("CheckGSM"), QStringLiteral("GSM"));
    m_checkGPRS = makeCheck(QStringLiteral("CheckGPRS"), QStringLiteral("GPRS"));
    leftColumn->addWidget(m_groupKS);

    const QStringList onOff{QStringLiteral("Подключен"), QStringLiteral("Отключен")};
    m_modeGroup = new RadioGroup(QStringLiteral("  ЛТК  "), onOff, 2, this);
    m_modeGroup->setObjectName(QStringLiteral("ModeGroup"));
    leftColumn->addWidget(m_modeGroup);
    m_bellGroup = new RadioGroup(QStringLiteral("  Оповещатель  "), onOff, 2, this);
    m_bellGroup->setObjectName(QStringLiteral("BellGroup"));
    leftColumn->addWidget(m_bellGroup);

    // Sensor power-off time: 0 to 1275 s in steps of 5, changed only with the spin buttons.
    auto* rst = new QHBoxLayout;
    rst->addWidget(new QLabel(QStringLiteral("Сброс датчиков "), this));
    m_rstSensorEdit = new SpinEdit(0, 1275, 5, 0, this);
    m_rstSensorEdit->setObjectName(QStringLiteral("RstSensorEdit"));
    m_rstSensorEdit->setTypingAllowed(false);
    m_rstSensorEdit->setToolTip(QStringLiteral("Время отключения питания датчиков"));
    rst->addWidget(m_rstSensorEdit);
    rst->addWidget(new QLabel(QStringLiteral(", сек"), this));
    rst->addStretch(1);
    leftColumn->addLayout(rst);

    // Periodic test. The period is stored as a 16-bit count of 5-second units, which holds
    // at most 5461 minutes; the edit stops at 5460 so that no accepted value is cut.
    auto* test = new QGroupBox(QStringLiteral(" Периодический тест "), this);
    test->setObjectName(QStringLiteral("GroupTest"));
    auto* tl = new QHBoxLayout(test);
    tl->addWidget(new QLabel(QStringLiteral("Код"), test));
    m_codeTestEdit = new QLineEdit(test);
    m_codeTestEdit->setObjectName(QStringLiteral("CodeTestEdit"));
    m_codeTestEdit->setMaximumWidth(40);
    tl->addWidget(m_codeTestEdit);
    tl->addWidget(new QLabel(QStringLiteral("Период"), test));
    m_periodTestEdit = new SpinEdit(options.periodMinimum, PanelMap::PeriodMaxMinutes, 10, 0, test);
    m_periodTestEdit->setObjectName(QStringLiteral("PeriodTestEdit"));
    // Two decimals of a minute hold every count of 5-second units exactly (1/12 minute each).
    m_periodTestEdit->setFractionDigits(2);
    tl->addWidget(m_periodTestEdit);
    tl->addWidget(new QLabel(QStringLiteral(", мин"), test));
    leftColumn->addWidget(test);

    if (left)
        left(this, leftColumn);
    leftColumn->addStretch(1);
    leftColumn->addWidget(window.gauge());
    leftColumn->addWidget(window.wrBtn());

    m_sysGrid = new StringGrid(3, 8, this);
    m_sysGrid->setObjectName(QStringLiteral("SysGrid"));
    m_sysGrid->setFixed(1, 1);
    m_sysGrid->setEditable(true);
    m_sysGrid->setColumnWidths(options.sysColumnWidths);
    m_sysGrid->setRowHeights(20);
    m_sysGrid->fitToContents();
    rightColumn->addWidget(m_sysGrid);
    if (right)
        right(this, rightColumn);
    rightColumn->addStretch(1);

    window.pageConfig()->addTab(this, QStringLiteral("Общие установки"));

    // The state of a fresh form: communicator and sounder attached, no channel box checked.
    // Set before the rules are connected, so nothing cascades from here.
    m_modeGroup->setItemIndex(0);
    m_bellGroup->setItemIndex(0);

    // The rules follow every change of state, by the user or by code; setting a value a
    // control already has runs nothing.
    connect(m_modeGroup, &RadioGroup::indexChanged, this, &PanelGeneralPage::modeGroupClick);
    connect(m_checkTLF, &QCheckBox::toggled, this, &PanelGeneralPage::checkTLFClick);
    connect(m_checkGSM, &QCheckBox::toggled, this, &PanelGeneralPage::checkGSMClick);
}

void PanelGeneralPage::fillFixedTexts() {
    m_sysGrid->setCells(1, 0, QStringLiteral("Нарушен"));
    m_sysGrid->setCells(2, 0, QStringLiteral("Восстановлен"));
    for (int r = 1; r <= PanelMap::SysRows; ++r)
        m_sysGrid->setCells(0, r, SysNames[r - 1]);
}

void PanelGeneralPage::finishSysGridEdit() const {
    m_sysGrid->finishEditing();
}

void PanelGeneralPage::setDefaults(const std::function<void()>& afterGroups,
                                   const std::function<void()>& beforeChannels) {
    finishSysGridEdit();
    m_modeGroup->setItemIndex(0);
    m_bellGroup->setItemIndex(0);
    if (afterGroups)
        afterGroups();
    for (const SysDefault& d : SysDefaults) {
        m_sysGrid->setCells(1, d.row, QString::fromLatin1(d.raised));
        m_sysGrid->setCells(2, d.row, QString::fromLatin1(d.cleared));
    }
    m_periodTestEdit->setValue(1440);
    m_rstSensorEdit->setValue(10);
    m_codeTestEdit->setText(QStringLiteral("99"));
    if (beforeChannels)
        beforeChannels();
    m_checkTLF->setChecked(false);
    m_checkGSM->setChecked(true);
    m_checkGPRS->setChecked(false);
}

PanelMap::GeneralValues PanelGeneralPage::values() const {
    finishSysGridEdit();
    PanelMap::GeneralValues g;
    g.checkTLF = m_checkTLF->isChecked();
    g.checkGSM = m_checkGSM->isChecked();
    g.checkGPRS = m_checkGPRS->isChecked();
    g.modeIndex = m_modeGroup->itemIndex();
    g.bellIndex = m_bellGroup->itemIndex();
    g.rstSensor = m_rstSensorEdit->value();
    g.periodTest = m_periodTestEdit->value();
    g.codeTest = m_codeTestEdit->text();
    for (int r = 1; r <= PanelMap::SysRows; ++r)
        for (int c = 1; c <= 2; ++c)
            g.sysCodes[size_t(r - 1)][size_t(c - 1)] = m_sysGrid->cells(c, r);
    return g;
}

void PanelGeneralPage::apply(const PanelMap::GeneralLoad& load) {
    using L = PanelMap::GeneralLoad;
    finishSysGridEdit();
    switch (load.kind) {
    case L::Channels:
        // Each box whose state changes runs its rule.
        m_checkTLF->setChecked((load.a & 0x01) != 0);
        m_checkGSM->setChecked((load.a & 0x02) != 0);
        m_checkGPRS->setChecked((load.a & 0x04) != 0);
        break;
    case L::RstSensor:
        m_rstSensorEdit->setValue(load.a);
        break;
    case L::Period:
        // Minutes within the edit's range, a fraction kept (a count beyond 5460 minutes shows
        // as 5460): a count that is no whole number of minutes is written back as it came.
        m_periodTestEdit->setValue(std::clamp(load.a * 5.0 / 60.0, m_periodTestEdit->minimum(),
                                              m_periodTestEdit->maximum()));
        break;
    case L::SysCode:
        m_sysGrid->setCells(load.b, load.a, load.text);
        break;
    case L::CodeTest:
        m_codeTestEdit->setText(load.text);
        break;
    case L::Bell:
        m_bellGroup->setItemIndex(load.a);
        break;
    case L::Mode:
        // ModeGroupClick runs when the selection changes.
        m_modeGroup->setItemIndex(load.a);
        break;
    case L::KindCount:
        break;
    }
}

void PanelGeneralPage::mouseMoveEvent(QMouseEvent* event) {
    // The page outside its grids has no help text.
    m_window.setHelpText(QString());
    QWidget::mouseMoveEvent(event);
}

// ---- Rules ----

void PanelGeneralPage::modeGroupClick() {
    if (m_modeGroup->itemIndex() == 1) {
        m_checkTLF->setChecked(false);
        m_checkGSM->setChecked(false);
        m_checkGPRS->setChecked(false);
        m_groupKS->setEnabled(false);
    } else {
        m_groupKS->setEnabled(true);
        m_checkTLF->setChecked(true);
        m_checkGSM->setChecked(true);
        m_checkGPRS->setChecked(true);
    }
}

void PanelGeneralPage::checkTLFClick() {
    const bool on = m_checkTLF->isChecked();
    m_sysGrid->setCells(1, SysRowTlf, on ? QStringLiteral("74") : QString());
    m_sysGrid->setCells(2, SysRowTlf, on ? QStringLiteral("84") : QString());
}

void PanelGeneralPage::checkGSMClick() {
    const bool on = m_checkGSM->isChecked();
    m_sysGrid->setCells(1, SysRowGsm, on ? QStringLiteral("75") : QString());
    m_sysGrid->setCells(2, SysRowGsm, on ? QStringLiteral("85") : QString());
}
