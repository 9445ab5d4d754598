#pragma once
#include "panelmap.h"
#include "widgets.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QList>
#include <QWidget>
#include <functional>

class ConfiguratorWindow;
class QVBoxLayout;

// What differs between the two panels in the controls of the general page.
struct PanelPageOptions {
    int periodMinimum = 0;      // the lowest value of PeriodTestEdit, minutes
    QList<int> sysColumnWidths; // the three columns of SysGrid, pixels
};

// The general page SheetZone "Общие установки" of the two panel configurators: the channels of
// the attached communicator (GroupKS with CheckTLF, CheckGSM, CheckGPRS), ModeGroup, BellGroup,
// RstSensorEdit, the periodic test (CodeTestEdit, PeriodTestEdit) and the system event codes
// (SysGrid), with their rules, their share of the factory settings and their part of the write
// and the load. The page adds itself to the window's PageConfig (both programs build it first).
//
// Layout: two columns. The left one holds the shared controls, then what the program's `left`
// place adds, then the gauge and the write button at the bottom; the right one holds SysGrid,
// then what the program's `right` place adds. The places run during construction with the
// page as the parent for the program's controls, so every control is created in the order of
// the columns.
//
// Rules: ModeGroupClick, CheckTLFClick, CheckGSMClick follow every change of state, by the user
// or by code (the factory settings and a load cascade through them); CheckGPRS and BellGroup
// have none. A mouse move over the page outside its controls empties the help panel.
//
// SysGrid is edited in place. A code that is being typed when a command reads the page (a
// write, a save) or sets it (the factory settings, a load) is taken into its cell first, so a
// write never sends the previous code of a cell that shows a new one, and an editor closed
// later never writes over what the command put there.
class PanelGeneralPage : public QWidget {
    Q_OBJECT
public:
    // SysGrid rows of the two channel events set by the channel boxes.
    static constexpr int SysRowTlf = 4;
    static constexpr int SysRowGsm = 5;

    using Place = std::function<void(QWidget* page, QVBoxLayout* column)>;

    PanelGeneralPage(ConfiguratorWindow& window, const PanelPageOptions& options, const Place& left,
                     const Place& right);

    // The fixed texts of SysGrid (FormCreate).
    void fillFixedTexts();

    // The factory settings of the page, in this order: ModeGroup and BellGroup "Подключен"
    // (ModeGroupClick runs when the selection changes); afterGroups; SysGrid codes of every row
    // but "Тел. линия" and "GSM-канал"; PeriodTestEdit 1440, RstSensorEdit 10, CodeTestEdit
    // "99"; beforeChannels; CheckTLF off, CheckGSM on, CheckGPRS off (each box that changes runs
    // its rule). Either step of the program may be empty.
    void setDefaults(const std::function<void()>& afterGroups,
                     const std::function<void()>& beforeChannels);

    // The page as the write reads it.
    PanelMap::GeneralValues values() const;
    // A change decoded from a loaded file, made through the controls' own setters, so the rules
    // run when a state changes.
    void apply(const PanelMap::GeneralLoad& load);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // A code typed into SysGrid counts as soon as it is typed: a cell editor still open is
    // committed and closed before the page is read or set from code.
    void finishSysGridEdit() const;

    void modeGroupClick();
    void checkTLFClick();
    void checkGSMClick();

    ConfiguratorWindow& m_window;
    QGroupBox* m_groupKS = nullptr;
    QCheckBox* m_checkTLF = nullptr;
    QCheckBox* m_checkGSM = nullptr;
    QCheckBox* m_checkGPRS = nullptr;
    RadioGroup* m_modeGroup = nullptr;
    RadioGroup* m_bellGroup = nullptr;
    SpinEdit* m_rstSensorEdit = nullptr;
    QLineEdit* m_codeTestEdit = nullptr;
    SpinEdit* m_periodTestEdit = nullptr;
    StringGrid* m_sysGrid = nullptr;
};
