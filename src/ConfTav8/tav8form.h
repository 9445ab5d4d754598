#pragma once
#include "configwindow.h"
#include "modulemodel.h"
#include "panelpage.h"
#include "tav8map.h"
#include "widgets.h"
#include "zonecolumngrid.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <memory>

// The main window of the eight-zone panel configurator: the shared window with three pages,
// the general page SheetZone (the panels' shared general page, panelpage.h, with this panel's
// zone grid), the expander page DVSheet and the output-module page OnGRNSheet.
// The expanders and output modules live in a Tav8Model; the pages draw from it and hand every
// user action to it. The device address map is in tav8map.cpp.
class TA_Form : public ConfiguratorWindow {
    Q_OBJECT
public:
    TA_Form(const ConfProfile& profile, ComPort& port, Prompter& prompter,
            QWidget* parent = nullptr);

    // Pages by index.
    static constexpr int PageGeneral = 0;
    static constexpr int PageDV = 1;
    static constexpr int PageGRN = 2;

    const Tav8Model& model() const { return m_model; }
    // The general page as the write reads it.
    Tav8General general() const;

protected:
    void onFormCreate() override;
    void setDefaults() override;
    bool buildWriteList(WriteList& out) override;
    int decodeRecord(const std::vector<DevFrame>& records, int pos) override;
    void applyRecords(const std::vector<DevFrame>& records) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildGeneralPage();
    void buildDVPage();
    void buildGRNPage();
    void placeGrnCover();

    // Zone grids: the entry a grid stands for (0 the panel, 1..15 the selected expander, -1
    // none) and what the grid reports after a click.
    int gridEntryId(const ZoneColumnGrid* grid) const;
    void zoneSwitched(ZoneColumnGrid* grid, int zone, bool on);
    void detectorChanged(ZoneColumnGrid* grid, int zone, bool nc);
    void zoneGridMouseMove(ZoneColumnGrid* grid, const QString& help);

    // Expander page.
    void listDVClick();
    void listDVClickCheck(int index);
    void onAllDVClick();
    void offAllDVClick();

    // Output-module page.
    void listGRNClick();
    void listGRNClickCheck(int index);
    void onAllGRNClick();
    void offAllGRNClick();
    void pageConfigChange(int index);
    void addBtnClick();
    void delBtnClick();
    void logGroupClick();
    // After conditions lost references: redraws the panel of the module shown.
    void grnSlotsCleared(int count);
    // Shows a loaded module's logic in LogGroup without storing it into any entry.
    void showLogic(quint8 logic);

    // Selects an item of a list from code, without the selection's own handler.
    static void selectItem(CheckListBox* list, int row);
    void applyLoadOp(const Tav8Map::LoadOp& op);
    void syncTicks();

    Tav8Model m_model;
    std::unique_ptr<Tav8Map::Decoder> m_decoder; // set while a file is walked
    bool m_logicShowOnly = false;

    // SheetZone: the general page both panels share, with the panel's zone grid under SysGrid.
    PanelGeneralPage* m_page = nullptr;
    ZoneColumnGrid* m_zoneGrid = nullptr;

    // DVSheet
    QWidget* m_dvSheet = nullptr;
    CheckListBox* m_listDV = nullptr;
    QLabel* m_nameDV = nullptr;
    ZoneColumnGrid* m_dvZoneGrid = nullptr;

    // OnGRNSheet
    QWidget* m_grnSheet = nullptr;
    CheckListBox* m_listGRN = nullptr;
    QWidget* m_grnCover = nullptr;
    QWidget* m_grnPnl = nullptr;
    QLabel* m_nameGRN = nullptr;
    StringGrid* m_grnGrid = nullptr;
    QComboBox* m_zoneComboBox = nullptr;
    RadioGroup* m_logGroup = nullptr;
};
