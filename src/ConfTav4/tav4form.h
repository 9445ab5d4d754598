#pragma once
#include "configwindow.h"
#include "panelpage.h"
#include "widgets.h"

// The main window of the four-zone panel configurator: the shared window with the one page
// SheetZone ("Общие установки") that holds the whole panel configuration. The page's channel,
// sounder, sensor reset, periodic test and event code controls with their rules are the
// panels' shared general page (panelpage.h); this form adds the zones and the GRN modules.
// Their rules and help texts live in tav4form.cpp; the device address map (write list and
// load decode) in addressmap.cpp.
class TA_Form : public ConfiguratorWindow {
    Q_OBJECT
public:
    TA_Form(const ConfProfile& profile, ComPort& port, Prompter& prompter,
            QWidget* parent = nullptr);

    // Zones, modules and the cells of the grids, numbered as on the form.
    static constexpr int Zones = 4;
    static constexpr int Modules = 4;

protected:
    void onFormCreate() override;
    void setDefaults() override;
    bool buildWriteList(WriteList& out) override;
    int decodeRecord(const std::vector<DevFrame>& records, int pos) override;

private:
    void buildPage();

    // Form rules.
    void zoneGridSelectCell(int col, int row);
    void grnGridSelectCell(int col, int row);
    void grnOnGridSelectCell(int col, int row);

    // Help texts.
    void zoneGridMouseMove(int col, int row);
    void grnGridMouseMove(int col, int row);
    void grnOnGridMouseMove(int col, int row);

    // Address map helpers (addressmap.cpp).
    quint8 zoneModeByte(int zone) const;
    quint8 sensitivityByte(int zone) const;
    quint8 grnConnectedByte(int module) const;
    quint8 grnLogicByte(int module) const;
    void addGrnCondition(WriteList& out, int module) const;

    PanelGeneralPage* m_page = nullptr;
    StringGrid* m_zoneGrid = nullptr;
    StringGrid* m_grnGrid = nullptr;
    StringGrid* m_grnOnGrid = nullptr;
};

// The text of a grid cell with the blanks around it removed, as every comparison of the grids
// is made.
QString trimmedCell(const QString& text);
