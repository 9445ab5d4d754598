#pragma once
#include "configwindow.h"
#include "zonecolumngrid.h"
#include <QComboBox>
#include <QLabel>

// The main window of the DV3 expander configurator: the expander number and the eight loops.
class DV3Form : public ConfiguratorWindow {
    Q_OBJECT
public:
    DV3Form(const ConfProfile& profile, ComPort& port, Prompter& prompter,
            QWidget* parent = nullptr);

    QComboBox* accountBox() const { return m_accountBox; }
    ZoneColumnGrid* zoneGrid() const { return m_zoneGrid; }

    // The error shown when a write is started with no expander number selected.
    static QString noNumberText() { return QStringLiteral("Не выбран номер расширителя ДВ3"); }

protected:
    void onFormCreate() override;
    void setDefaults() override;
    bool buildWriteList(WriteList& out) override;
    int decodeRecord(const std::vector<DevFrame>& records, int pos) override;
    bool prepareSave(QString* preset) override;

private:
    void selectNumber(int number);
    void applyLoop(int loop, quint8 mode);

    QWidget* m_sheetZone = nullptr;
    QLabel* m_label1 = nullptr;
    QComboBox* m_accountBox = nullptr;
    ZoneColumnGrid* m_zoneGrid = nullptr;
};
