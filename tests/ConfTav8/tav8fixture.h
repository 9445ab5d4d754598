#pragma once
// The eight-zone panel configurator's real window with a test port and the scripted message
// boxes, and small helpers that act on its controls as a user does.
#include "formrig.h"
#include "tav8form.h"
#include "tav8profile.h"
#include <QComboBox>
#include <QPushButton>
#include <QtTest>
#include <memory>

struct Tav8Fixture {
    // portOpens false: the port fails at creation and the offline question is answered Yes.
    explicit Tav8Fixture(ComPort* externalPort = nullptr, bool portOpens = true) {
        ComPort& p = externalPort ? *externalPort : static_cast<ComPort&>(port);
        if (!portOpens) {
            port.openResult = false;
            prompter.answer(MsgResult::Yes);
        }
        form = std::make_unique<TA_Form>(profile, p, prompter);
        created = form->formCreate();
        form->show();
        shown = form->formShow();
    }

    template <class T> T* get(const char* name) const {
        return support::control<T>(form.get(), name);
    }
    ZoneColumnGrid* zoneGrid() const { return get<ZoneColumnGrid>("ZoneGrid"); }
    ZoneColumnGrid* dvZoneGrid() const { return get<ZoneColumnGrid>("DVZoneGrid"); }
    StringGrid* sysGrid() const { return get<StringGrid>("SysGrid"); }
    StringGrid* grnGrid() const { return get<StringGrid>("GRNGrid"); }
    CheckListBox* listDV() const { return get<CheckListBox>("ListDV"); }
    CheckListBox* listGRN() const { return get<CheckListBox>("ListGRN"); }
    QComboBox* combo() const { return get<QComboBox>("ZoneComboBox"); }
    RadioGroup* logGroup() const { return get<RadioGroup>("LogGroup"); }
    QWidget* grnPnl() const { return get<QWidget>("GRNPnl"); }
    QString help() const { return form->helpPnl()->text(); }

    void page(int index) const { form->pageConfig()->setCurrentIndex(index); }

    // A mouse click on a grid cell, on the grid's own page.
    void click(StringGrid* grid, int col, int row) const {
        if (form->pageConfig()->currentWidget() != grid->parentWidget() &&
            !form->pageConfig()->currentWidget()->isAncestorOf(grid)) {
            for (int i = 0; i < form->pageConfig()->count(); ++i)
                if (form->pageConfig()->widget(i)->isAncestorOf(grid))
                    page(i);
        }
        support::clickCell(grid, col, row);
    }
    // The user selects an item and toggles its tick.
    static void tick(CheckListBox* list, int k, bool on) {
        list->setCurrentRow(k);
        list->item(k)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    void press(const char* button) const { get<QPushButton>(button)->click(); }
    // Types a reference into the combo box and presses "+ ШС".
    void addRef(const QString& text) const {
        combo()->setEditText(text);
        press("AddBtn");
    }

    // The write list the form gives now, without touching the window's own list.
    WriteList built() const {
        WriteList w;
        Tav8Map::buildWriteList(form->general(), form->model(), w);
        return w;
    }

    // Everything a user sees on the module pages and what a write would send.
    QStringList snapshot() const {
        QStringList s;
        s << QString::fromLatin1(built().toByteArray().toHex());
        for (StringGrid* g : {static_cast<StringGrid*>(zoneGrid()),
                              static_cast<StringGrid*>(dvZoneGrid()), grnGrid(), sysGrid()}) {
            QStringList cells;
            for (int r = 0; r < g->rowCount(); ++r)
                for (int c = 0; c < g->columnCount(); ++c)
                    cells << g->cells(c, r);
            s << cells.join(QLatin1Char('|'));
        }
        QString ticks;
        for (CheckListBox* l : {listDV(), listGRN()})
            for (int k = 0; k < l->count(); ++k)
                ticks += l->checked(k) ? QLatin1Char('1') : QLatin1Char('0');
        s << ticks;
        s << QString::number(listDV()->currentRow()) << QString::number(listGRN()->currentRow())
          << QString::number(logGroup()->itemIndex()) << combo()->currentText()
          << QString::number(dvZoneGrid()->isHidden()) << QString::number(grnPnl()->isHidden())
          << get<QLineEdit>("CodeTestEdit")->text()
          << QString::number(get<SpinEdit>("PeriodTestEdit")->value())
          << QString::number(get<SpinEdit>("RstSensorEdit")->value())
          << QString::number(get<RadioGroup>("ModeGroup")->itemIndex())
          << QString::number(get<RadioGroup>("BellGroup")->itemIndex());
        return s;
    }

    ConfProfile profile = tav8Profile();
    FakeComPort port;
    ScriptedPrompter prompter;
    std::unique_ptr<TA_Form> form;
    bool created = false;
    bool shown = false;
};
