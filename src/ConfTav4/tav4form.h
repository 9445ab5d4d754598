#pragma once
#include "configwindow.h"
#include "widgets.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

// The main window of the four-zone panel configurator: the shared window with the one page
// SheetZone ("Общие установки") that holds the whole panel configuration. The form rules and
// help texts live in tav4form.cpp; the device address map (write list and load decode) in
// addressmap.cpp.
class TA_Form : public ConfiguratorWindow {
    Q_OBJECT
public:
    TA_Form(const ConfProfile& profile, ComPort& port, Prompter& prompter,
            QWidget* parent = nullptr);

    // Zones, modules and the cells of the grids, numbered as on the form.
    static constexpr int Zones = 4;
    static constexpr int Modules = 4;

    // SysGrid rows of the two channel events set by the channel boxes.
    static constexpr int SysRowTlf = 4;
    static constexpr int SysRowGsm = 5;

protected:
    void onFormCreate() override;
    void setDefaults() override;
    bool buildWriteList(WriteList& out) override;
    int decodeRecord(const std::vector<DevFrame>& records, int pos) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPage();

    // Form rules.
    void modeGroupClick();
    void checkTLFClick();
    void checkGSMClick();
    void zoneGridSelectCell(int col, int row);
    void grnGridSelectCell(int col, int row);
    void grnOnGridSelectCell(int col, int row);

    // Help texts.
    void zoneGridMouseMove(int col, int row);
    void grnGridMouseMove(int col, int row);
    void grnOnGridMouseMove(int col, int row);

    // Address map helpers (addressmap.cpp).
    quint8 channelsByte() const;
    quint8 zoneModeByte(int zone) const;
    quint8 sensitivityByte(int zone) const;
    quint8 grnConnectedByte(int module) const;
    quint8 grnLogicByte(int module) const;
    void addGrnCondition(WriteList& out, int module) const;
    void loadPeriod(quint8 lo, quint8 hi);
    bool loadSysCode(quint16 addr, quint8 value);

    QWidget* m_sheetZone = nullptr;
    QGroupBox* m_groupKS = nullptr;
    QCheckBox* m_checkTLF = nullptr;
    QCheckBox* m_checkGSM = nullptr;
    QCheckBox* m_checkGPRS = nullptr;
    RadioGroup* m_modeGroup = nullptr;
    RadioGroup* m_bellGroup = nullptr;
    SpinEdit* m_rstSensorEdit = nullptr;
    QLineEdit* m_codeTestEdit = nullptr;
    SpinEdit* m_periodTestEdit = nullptr;
    StringGrid* m_zoneGrid = nullptr;
    StringGrid* m_sysGrid = nullptr;
    StringGrid* m_grnGrid = nullptr;
    StringGrid* m_grnOnGrid = nullptr;
};

// The text of a grid cell with the blanks around it removed, as every comparison of the grids
// is made.
QString trimmedCell(const QString& text);
