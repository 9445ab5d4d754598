#pragma once
#include "configwindow.h"
#include "grnmap.h"
#include "widgets.h"
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>

class QComboBox;

// A supply-limit field: shows volts with one decimal and keeps the value in hundredths of a
// volt, so that a limit loaded from a file (13.81 V) is written back as it came, while any
// change the user makes is taken as shown.
class VoltEdit : public SpinEdit {
    Q_OBJECT
public:
    explicit VoltEdit(double max, QWidget* parent = nullptr);

    int centivolts() const { return m_centis; }
    // Sets the value in hundredths of a volt, kept within the bounds of the field.
    void setCentivolts(int centis);

private:
    int m_centis = 0;
};

// The in-place editor of GridSystem: a line edit with the column's input mask. Columns without
// a mask get no editor at all. A code that is not complete (both characters are required) is
// not taken over into the cell; the cell keeps its text.
class GrnCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

    // The open editor, if any.
    QLineEdit* editor() const { return m_editor; }
    // Takes the open editor's text into its cell (when acceptable) and closes it.
    void finishEditing();

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    mutable QPointer<QLineEdit> m_editor;
};

// The main window of the GRN output-module configurator: the module number, the two supply
// limits and the relay grid, on the shared window, link and files.
class GrnForm : public ConfiguratorWindow {
    Q_OBJECT
public:
    // Columns of GridSystem.
    enum Column {
        ColRelay = 0,
        ColUse = 1,
        ColDelay = 2,
        ColOnTime = 3,
        ColBlock = 4,
        ColSwitchOn = 5,
        ColRestored = 6,
        ColFault = 7,
        ColumnCount = 8
    };
    static constexpr int RowCount = 5;

    GrnForm(const ConfProfile& profile, ComPort& port, Prompter& prompter,
            QWidget* parent = nullptr);

    // The form's contents, and setting them (cells, list selection, limits).
    GrnSettings settings() const;
    void setSettings(const GrnSettings& s);

    QComboBox* editAccount() const { return m_account; }
    VoltEdit* umaxEdit() const { return m_umax; }
    VoltEdit* uminEdit() const { return m_umin; }
    StringGrid* gridSystem() const { return m_grid; }
    GrnCellDelegate* cellDelegate() const { return m_delegate; }

    // The input mask of the in-place editor of a column (empty: the column is not typed in).
    static QString gridSystemGetEditMask(int col);
    // The help line for the column under the mouse.
    static QString gridHelpText(int col);

    // Selection of a cell by click or cursor key: toggles columns 1 and 4, opens the editor in
    // the others.
    void gridSystemSelectCell(int col, int row);
    void gridSystemMouseMove(int col, int row);

protected:
    void onFormCreate() override;
    void setDefaults() override;
    bool buildWriteList(WriteList& out) override;
    int decodeRecord(const std::vector<DevFrame>& records, int pos) override;
    void applyRecords(const std::vector<DevFrame>& records) override;
    bool prepareSave(QString* preset) override;
    void beforeItemWr() override {} // the form has no pages to switch
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_page = nullptr;
    QComboBox* m_account = nullptr;
    VoltEdit* m_umax = nullptr;
    VoltEdit* m_umin = nullptr;
    StringGrid* m_grid = nullptr;
    GrnCellDelegate* m_delegate = nullptr;
};
