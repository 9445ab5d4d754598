#pragma once
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QListWidget>
#include <QStringList>
#include <QTableWidget>
#include <optional>

class QButtonGroup;
class QAbstractButton;
class QGridLayout;

// A string grid addressed as cells(column, row), with fixed first rows and columns drawn as
// headers. selectCell fires for every press of the left mouse button on a non-fixed cell
// (also the current one, so a second click toggles again) and for keyboard moves onto a cell
// (arrows, Home, End, Page Up, Page Down; see setKeysToggle for the grids whose cells toggle);
// the other mouse buttons do nothing. Tab leaves the grid, also from an open cell editor,
// whose text is stored into its cell first. mouseMoveCell reports the cell under the mouse
// (-1, -1 outside the cells). Keyboard moves start from the first selectable cell until the
// cursor has been put on one.
class StringGrid : public QTableWidget {
    Q_OBJECT
public:
    StringGrid(int cols, int rows, QWidget* parent = nullptr);

    void setFixed(int fixedCols, int fixedRows);
    int fixedCols() const { return m_fixedCols; }
    int fixedRows() const { return m_fixedRows; }
    void setEditable(bool editable);
    void setGridSize(int cols, int rows);

    QString cells(int col, int row) const;
    void setCells(int col, int row, const QString& text);

    // For a grid whose cells toggle when selected: keyboard moves only put the cursor on a
    // cell, and a key that types a character (Enter, Backspace, Escape and Ctrl combinations
    // included; not Tab, Backtab or Delete) selects the cursor's cell, as a click on it does.
    // Off by default: the moves select the cells they reach.
    void setKeysToggle(bool on) { m_keysToggle = on; }

    // Stores the text of every open cell editor into its cell and closes the editor, as Enter
    // does; commands that read or set the cells run this first.
    void finishEditing();

    // Widget coordinates (of the viewport) of the middle of a cell; for tests and tools.
    QPoint cellCenter(int col, int row) const;
    void setColumnWidths(const QList<int>& widths);
    void setRowHeights(int height);
    // Sizes the widget to show every cell without scroll bars.
    void fitToContents();

signals:
    void selectCell(int col, int row);
    void mouseMoveCell(int col, int row);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyboardSearch(const QString&) override {}

private:
    QTableWidgetItem* itemAt(int col, int row) const;
    void styleItem(int col, int row);

    int m_fixedCols = 1;
    int m_fixedRows = 1;
    bool m_editable = false;
    bool m_keysToggle = false;
};

// A control hidden by the form's rules keeps its room in the layout, so the window and the
// controls around it keep their size and place when it comes and goes.
void keepRoomWhenHidden(QWidget* w);

// Moves a top-level window to the middle of its screen's free area by its present size, frame
// included where the frame is known. A window larger than the screen keeps its title bar on it.
void centreOnScreen(QWidget& w);

// A numeric field with bounds and a step, optionally changed only with its buttons.
// Typed text may leave the bounds while it is being typed (the caret stays where the user
// types); when editing ends (Enter, the focus leaving, or commit() before a command reads or
// sets the form) the text is taken into the value, kept within the bounds, and shown so. A
// text that is no number gives the value back its previous text.
class SpinEdit : public QDoubleSpinBox {
    Q_OBJECT
public:
    SpinEdit(double min, double max, double step, int decimals = 0, QWidget* parent = nullptr);
    void setTypingAllowed(bool allowed);
    int intValue() const { return static_cast<int>(value()); }
    // Keeps the value to this many decimals while showing a whole value without any (a period
    // loaded from a file that is no whole number of minutes is shown and written as it is).
    void setFractionDigits(int digits);
    // Takes the typed text into the value now.
    void commit();

    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;
    QString textFromValue(double value) const override;

private:
    // The typed number without prefix and suffix, when the text is one.
    std::optional<double> typedNumber(const QString& text) const;

    bool m_trimZeros = false;
};

// A group of radio buttons with an item index (-1 for none). indexChanged fires whenever the
// index changes, by the user or by code, and not when it is set to the value it has.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& caption, const QStringList& items, int columns = 1,
               QWidget* parent = nullptr);
    int itemIndex() const { return m_index; }
    void setItemIndex(int index);
    int count() const;
    QAbstractButton* button(int index) const;

signals:
    void indexChanged(int index);

private:
    void onToggled(int id, bool on);

    QButtonGroup* m_group;
    int m_index = -1;
    bool m_settingIndex = false;
};

// A list of check boxes. clickCheck fires when the user toggles an item's check (not when code
// sets it); itemSelected when the user makes an item the current one.
class CheckListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CheckListBox(QWidget* parent = nullptr);
    void setItems(const QStringList& items);
    bool checked(int index) const;
    void setChecked(int index, bool on);

signals:
    void clickCheck(int index);
    void itemSelected(int index);

private:
    bool m_settingCheck = false;
};
