#include "tav4form.h"
#include "addressmap.h"
#include "formtexts.h"
#include <QVBoxLayout>

using namespace Tav4Text;

namespace {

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
    auto makeGrid = [](QWidget* page, const QString& name, int cols, int rows,
                       const QList<int>& widths) {
        auto* g = new StringGrid(cols, rows, page);
        g->setObjectName(name);
        g->setFixed(1, 1);
        g->setColumnWidths(widths);
        g->setRowHeights(20);
        g->fitToContents();
        return g;
    };
    PanelPageOptions options;
    options.periodMinimum = Tav4Map::PeriodMinMinutes;
    options.sysColumnWidths = {110, 74, 104};
    // The zones under the periodic test, the modules and their conditions under SysGrid.
    m_page = new PanelGeneralPage(
        *this, options,
        [this, makeGrid](QWidget* page, QVBoxLayout* column) {
            m_zoneGrid = makeGrid(page, QStringLiteral("ZoneGrid"), 5, 5, {44, 44, 52, 58, 16});
            column->addWidget(m_zoneGrid);
        },
        [this, makeGrid](QWidget* page, QVBoxLayout* column) {
            m_grnGrid = makeGrid(page, QStringLiteral("GrnGrid"), 5, 3, {44, 64, 64, 64, 64});
            column->addWidget(m_grnGrid);
            m_grnOnGrid = makeGrid(page, QStringLiteral("GrnOnGrid"), 5, 5, {44, 64, 64, 64, 64});
            column->addWidget(m_grnOnGrid);
        });

    // The rules follow every selection of a cell, by a mouse click or a keyboard move.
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

    m_page->fillFixedTexts();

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
    m_page->setDefaults(
        [this] {
            // No module connected.
            for (int g = 1; g <= Modules; ++g) {
                m_grnGrid->setCells(g, 1, GrnNone);
                m_grnGrid->setCells(g, 2, GrnNone);
            }
        },
        [this] {
            for (int n = 1; n <= Zones; ++n) {
                m_zoneGrid->setCells(1, n, ZoneOn);
                m_zoneGrid->setCells(2, n, Sensitivity);
                m_zoneGrid->setCells(3, n, DetectorNc);
            }
            // GrnOnGrid keeps its stars although every module is now disconnected.
        });
}

// ---- Rules ----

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
