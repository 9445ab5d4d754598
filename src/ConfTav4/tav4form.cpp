#include "tav4form.h"
#include "formtexts.h"
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Tav4Text;

namespace {

const QString SysNames[] = {QStringLiteral("Тампер бокса"), QStringLiteral("Аккумулятор"),
                            QStringLiteral("Сеть 220В"),    QStringLiteral("Тел. линия"),
                            QStringLiteral("GSM-канал"),    QStringLiteral("RS-485"),
                            QStringLiteral("Оповещатель")};

// Factory event codes of SysGrid by row; the two channel rows follow their check boxes.
struct SysDefault {
    int row;
    const char* raised;
    const char* cleared;
};
constexpr SysDefault SysDefaults[] = {
    {1, "71", "81"}, {2, "72", "82"}, {3, "73", "83"}, {6, "77", "87"}, {7, "79", "89"}};

QString moduleHeader(int module) {
    // Six blanks and the module number, 11 to 14, as two hexadecimal digits of 0x11 to 0x14.
    return QStringLiteral("      %1").arg(0x10 + module, 2, 16, QLatin1Char('0')).toUpper();
}

QString grnHelpPrefix(int module) {
    return QStringLiteral("ГРН%1(1%1): ").arg(module);
}

} // namespace

QString trimmedCell(const QString& text) {
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && text.at(e - 1).unicode() <= 0x20)
        --e;
    return text.mid(b, e - b);
}

TA_Form::TA_Form(const ConfProfile& profile, ComPort& port, Prompter& prompter, QWidget* parent)
    : ConfiguratorWindow(profile, port, prompter, parent) {
    buildPage();
}

void TA_Form::buildPage() {
    m_sheetZone = new QWidget;
    m_sheetZone->setObjectName(QStringLiteral("SheetZone"));
    m_sheetZone->setMouseTracking(true);
    m_sheetZone->installEventFilter(this);
    auto* columns = new QHBoxLayout(m_sheetZone);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    // Channels of the attached communicator.
    m_groupKS = new QGroupBox(QStringLiteral(" Каналы связи "), m_sheetZone);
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
    left->addWidget(m_groupKS);

    const QStringList onOff{QStringLiteral("Подключен"), QStringLiteral("Отключен")};
    m_modeGroup = new RadioGroup(QStringLiteral("  ЛТК  "), onOff, 2, m_sheetZone);
    m_modeGroup->setObjectName(QStringLiteral("ModeGroup"));
    left->addWidget(m_modeGroup);
    m_bellGroup = new RadioGroup(QStringLiteral("  Оповещатель  "), onOff, 2, m_sheetZone);
    m_bellGroup->setObjectName(QStringLiteral("BellGroup"));
    left->addWidget(m_bellGroup);

    // Sensor power-off time: 0 to 1275 s in steps of 5, changed only with the spin buttons.
    auto* rst = new QHBoxLayout;
    rst->addWidget(new QLabel(QStringLiteral("Сброс датчиков "), m_sheetZone));
    m_rstSensorEdit = new SpinEdit(0, 1275, 5, 0, m_sheetZone);
    m_rstSensorEdit->setObjectName(QStringLiteral("RstSensorEdit"));
    m_rstSensorEdit->setTypingAllowed(false);
    m_rstSensorEdit->setToolTip(QStringLiteral("Время отключения питания датчиков"));
    rst->addWidget(m_rstSensorEdit);
    rst->addWidget(new QLabel(QStringLiteral(", сек"), m_sheetZone));
    rst->addStretch(1);
    left->addLayout(rst);

    // Periodic test. The period is stored as a 16-bit count of 5-second units, which holds
    // at most 5461 minutes; the edit stops at 5460 so that no accepted value is cut.
    auto* test = new QGroupBox(QStringLiteral(" Периодический тест "), m_sheetZone);
    test->setObjectName(QStringLiteral("GroupTest"));
    auto* tl = new QHBoxLayout(test);
    tl->addWidget(new QLabel(QStringLiteral("Код"), test));
    m_codeTestEdit = new QLineEdit(test);
    m_codeTestEdit->setObjectName(QStringLiteral("CodeTestEdit"));
    m_codeTestEdit->setMaximumWidth(40);
    tl->addWidget(m_codeTestEdit);
    tl->addWidget(new QLabel(QStringLiteral("Период"), test));
    m_periodTestEdit = new SpinEdit(10, 5460, 10, 0, test);
    m_periodTestEdit->setObjectName(QStringLiteral("PeriodTestEdit"));
    tl->addWidget(m_periodTestEdit);
    tl->addWidget(new QLabel(QStringLiteral(", мин"), test));
    left->addWidget(test);

    auto makeGrid = [this](const QString& name, int cols, int rows, const QList<int>& widths) {
        auto* g = new StringGrid(cols, rows, m_sheetZone);
        g->setObjectName(name);
        g->setFixed(1, 1);
        g->setColumnWidths(widths);
        g->setRowHeights(20);
        g->fitToContents();
        return g;
    };
    m_zoneGrid = makeGrid(QStringLiteral("ZoneGrid"), 5, 5, {44, 44, 52, 58, 16});
    left->addWidget(m_zoneGrid);
    left->addStretch(1);
    left->addWidget(gauge());
    left->addWidget(wrBtn());

    m_sysGrid = makeGrid(QStringLiteral("SysGrid"), 3, 8, {110, 74, 104});
    m_sysGrid->setEditable(true);
    right->addWidget(m_sysGrid);
    m_grnGrid = makeGrid(QStringLiteral("GrnGrid"), 5, 3, {44, 64, 64, 64, 64});
    right->addWidget(m_grnGrid);
    m_grnOnGrid = makeGrid(QStringLiteral("GrnOnGrid"), 5, 5, {44, 64, 64, 64, 64});
    right->addWidget(m_grnOnGrid);
    right->addStretch(1);

    pageConfig()->addTab(m_sheetZone, QStringLiteral("Общие установки"));

    // The state of a fresh form: communicator and sounder attached, no channel box checked.
    // Set before the rules are connected, so nothing cascades from here.
    m_modeGroup->setItemIndex(0);
    m_bellGroup->setItemIndex(0);

    // The rules follow every change of state, by the user or by code (the factory settings
    // and a load cascade through them); setting a value a control already has runs nothing.
    connect(m_modeGroup, &RadioGroup::indexChanged, this, &TA_Form::modeGroupClick);
    connect(m_checkTLF, &QCheckBox::toggled, this, &TA_Form::checkTLFClick);
    connect(m_checkGSM, &QCheckBox::toggled, this, &TA_Form::checkGSMClick);
    connect(m_zoneGrid, &StringGrid::selectCell, this, &TA_Form::zoneGridSelectCell);
    connect(m_grnGrid, &StringGrid::selectCell, this, &TA_Form::grnGridSelectCell);
    connect(m_grnOnGrid, &StringGrid::selectCell, this, &TA_Form::grnOnGridSelectCell);
    connect(m_zoneGrid, &StringGrid::mouseMoveCell, this, &TA_Form::zoneGridMouseMove);
    connect(m_grnGrid, &StringGrid::mouseMoveCell, this, &TA_Form::grnGridMouseMove);
    connect(m_grnOnGrid, &StringGrid::mouseMoveCell, this, &TA_Form::grnOnGridMouseMove);
}

void TA_Form::onFormCreate() {
    m_zoneGrid->setCells(1, 0, QStringLiteral("Вкл."));
    m_zoneGrid->setCells(2, 0, QStringLiteral("Чувст"));
    m_zoneGrid->setCells(3, 0, QStringLiteral("Извещ"));
    for (int n = 1; n <= Zones; ++n) {
        m_zoneGrid->setCells(0, n, QStringLiteral("ШС%1").arg(n));
        m_grnOnGrid->setCells(0, n, QStringLiteral("ШС%1").arg(n));
    }

    m_sysGrid->setCells(1, 0, QStringLiteral("Нарушен"));
    m_sysGrid->setCells(2, 0, QStringLiteral("Восстановлен"));
    for (int r = 1; r <= 7; ++r)
        m_sysGrid->setCells(0, r, SysNames[r - 1]);

    m_grnGrid->setCells(0, 0, QStringLiteral("ГРН"));
    m_grnGrid->setCells(0, 1, QStringLiteral("Вкл"));
    m_grnGrid->setCells(0, 2, QStringLiteral("Фнк"));
    m_grnOnGrid->setCells(0, 0, QStringLiteral("ГРН"));
    for (int g = 1; g <= Modules; ++g) {
        m_grnGrid->setCells(g, 0, moduleHeader(g));
        m_grnOnGrid->setCells(g, 0, moduleHeader(g));
        m_grnGrid->setCells(g, 1, GrnNone);
    }
}

void TA_Form::setDefaults() {
    m_modeGroup->setItemIndex(0);
    m_bellGroup->setItemIndex(0);
    for (int g = 1; g <= Modules; ++g) {
        m_grnGrid->setCells(g, 1, GrnNone);
        m_grnGrid->setCells(g, 2, GrnNone);
    }
    for (const SysDefault& d : SysDefaults) {
        m_sysGrid->setCells(1, d.row, QString::fromLatin1(d.raised));
        m_sysGrid->setCells(2, d.row, QString::fromLatin1(d.cleared));
    }
    m_periodTestEdit->setValue(1440);
    m_rstSensorEdit->setValue(10);
    m_codeTestEdit->setText(QStringLiteral("99"));
    for (int n = 1; n <= Zones; ++n) {
        m_zoneGrid->setCells(1, n, ZoneOn);
        m_zoneGrid->setCells(2, n, Sensitivity);
        m_zoneGrid->setCells(3, n, DetectorNc);
    }
    // GrnOnGrid keeps its stars although every module is now disconnected.
    m_checkTLF->setChecked(false);
    m_checkGSM->setChecked(true);
    m_checkGPRS->setChecked(false);
}

// ---- Rules ----

void TA_Form::modeGroupClick() {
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

void TA_Form::checkTLFClick() {
    const bool on = m_checkTLF->isChecked();
    m_sysGrid->setCells(1, SysRowTlf, on ? QStringLiteral("74") : QString());
    m_sysGrid->setCells(2, SysRowTlf, on ? QStringLiteral("84") : QString());
}

void TA_Form::checkGSMClick() {
    const bool on = m_checkGSM->isChecked();
    m_sysGrid->setCells(1, SysRowGsm, on ? QStringLiteral("75") : QString());
    m_sysGrid->setCells(2, SysRowGsm, on ? QStringLiteral("85") : QString());
}

void TA_Form::zoneGridSelectCell(int col, int row) {
    if (row < 1 || row > Zones)
        return;
    if (col == 1) {
        if (trimmedCell(m_zoneGrid->cells(1, row)) != ZoneOn) {
            m_zoneGrid->setCells(1, row, ZoneOn);
        } else {
            // A zone switched off leaves every switching condition.
            m_zoneGrid->setCells(1, row, QString());
            for (int g = 1; g <= Modules; ++g)
                m_grnOnGrid->setCells(g, row, QString());
        }
    } else if (col == 3) {
        const bool nc = trimmedCell(m_zoneGrid->cells(3, row)) == DetectorNc;
        m_zoneGrid->setCells(3, row, nc ? DetectorNo : DetectorNc);
    }
}

void TA_Form::grnGridSelectCell(int col, int row) {
    if (col < 1 || col > Modules)
        return;
    const int g = col;
    if (row == 1) {
        if (trimmedCell(m_grnGrid->cells(g, 1)) != GrnPlus) {
            m_grnGrid->setCells(g, 1, GrnOnClick);
            m_grnGrid->setCells(g, 2, GrnAndOnConnect);
        } else {
            // A module disconnected loses its logic and its switching condition.
            m_grnGrid->setCells(g, 1, QString());
            m_grnGrid->setCells(g, 2, QString());
            for (int n = 1; n <= Zones; ++n)
                m_grnOnGrid->setCells(g, n, QString());
        }
    } else if (row == 2) {
        if (trimmedCell(m_grnGrid->cells(g, 1)).isEmpty())
            return;
        const bool isAnd = trimmedCell(m_grnGrid->cells(g, 2)) == GrnAnd;
        m_grnGrid->setCells(g, 2, isAnd ? GrnOrToggled : GrnAndToggled);
    }
}

void TA_Form::grnOnGridSelectCell(int col, int row) {
    if (col < 1 || col > Modules || row < 1 || row > Zones)
        return;
    if (trimmedCell(m_grnOnGrid->cells(col, row)) == GrnStar) {
        m_grnOnGrid->setCells(col, row, QString());
        return;
    }
    // A star only for a connected module and a zone that is on.
    if (trimmedCell(m_grnGrid->cells(col, 1)) == GrnPlus &&
        trimmedCell(m_zoneGrid->cells(1, row)) == ZoneOn)
        m_grnOnGrid->setCells(col, row, GrnMark);
}

// ---- Help texts ----

bool TA_Form::eventFilter(QObject* watched, QEvent* event) {
    // The page outside the grids has no help text.
    if (watched == m_sheetZone && event->type() == QEvent::MouseMove)
        setHelpText(QString());
    return ConfiguratorWindow::eventFilter(watched, event);
}

void TA_Form::zoneGridMouseMove(int col, int row) {
    QString text;
    if (row >= 1 && row <= Zones) {
        // These cells hold exactly the texts the rules put there: compared as they stand.
        const QString cell = m_zoneGrid->cells(col, row);
        const QString zone = QStringLiteral("ШС%1").arg(row);
        if (col == 1)
            text = zone +
                   (cell == ZoneOn ? QStringLiteral(". Включен") : QStringLiteral(". Отключен"));
        else if (col == 3)
            text =
                zone + (cell == DetectorNc ? QStringLiteral(". Включены извещатели с НЗ выходом")
                                           : QStringLiteral(". Включены извещатели с НР выходом"));
    }
    setHelpText(text);
}

void TA_Form::grnGridMouseMove(int col, int row) {
    QString text;
    if (col >= 1 && col <= Modules) {
        const QString cell = trimmedCell(m_grnGrid->cells(col, row));
        if (row == 1) {
            text = grnHelpPrefix(col) +
                   (cell == GrnPlus ? QStringLiteral("подключен") : QStringLiteral("отключен"));
        } else if (row == 2) {
            if (cell == GrnAnd)
                text = grnHelpPrefix(col) + QStringLiteral("включение при сработке ВСЕХ ШС");
            else if (cell == GrnOr)
                text = grnHelpPrefix(col) + QStringLiteral("включение при сработке ЛЮБОГО ШС");
        }
    }
    setHelpText(text);
}

void TA_Form::grnOnGridMouseMove(int col, int row) {
    QString text;
    if (col >= 1 && col <= Modules && row >= 1 && row <= Zones)
        text = QStringLiteral("Условие включения ГРН%1 (* = ШС%2 участвует)").arg(col).arg(row);
    setHelpText(text);
}
