/*
 * Adapts Qt's table, spin box, radio buttons and list to the behaviour the forms expect, and adds
 * two helpers for layout and window placement. The grid turns mouse and key input into selectCell
 * before Qt moves its own cursor, and keeps its cells' flags in step with the fixed and editable
 * settings. SpinEdit lets Qt judge typed text first and adds its own number check for values
 * beyond the bounds. The radio group and the check list each hold a flag while code changes them,
 * so that their handlers can tell such changes from the user's.
 */
#include "widgets.h"
#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <algorithm>

// ---- StringGrid ----

StringGrid::StringGrid(int cols, int rows, QWidget* parent) : QTableWidget(rows, cols, parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without tracking, Qt sends move events just while a button is held, and mouseMoveCell would
    // miss plain hovering.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabKeyNavigation(false);
    // The constructor has made the cells but no items; this gives each cell one, styled with the
    // default single fixed column and row.
    setGridSize(cols, rows);
}

void StringGrid::finishEditing() {
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c) {
            const QModelIndex index = model()->index(r, c);
            QWidget* editor = indexWidget(index);
            if (!editor)
                continue;
            QAbstractItemDelegate* delegate = itemDelegateForIndex(index);
            // The commit comes first: it writes the editor's text into the cell, and closing alone
            // would drop that text.
            emit delegate->commitData(editor);
            emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
}

void StringGrid::setGridSize(int cols, int rows) {
    setColumnCount(cols);
    setRowCount(rows);
    // Cells added by growing the grid have no item yet, and setCells ignores such cells. Cells
    // that were there before keep their text.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            styleItem(c, r);
}

void StringGrid::setFixed(int fixedCols, int fixedRows) {
    m_fixedCols = fixedCols;
    m_fixedRows = fixedRows;
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            styleItem(c, r);
}

void StringGrid::setEditable(bool editable) {
    // Set before the loop, because styleItem reads it to decide on the editable flag.
    m_editable = editable;
    setEditTriggers(editable ? (QAbstractItemView::AllEditTriggers)
                             : QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            styleItem(c, r);
}

QTableWidgetItem* StringGrid::itemAt(int col, int row) const {
    // Positions outside the grid give null, which cells turns into an empty string and setCells
    // into no action.
    if (col < 0 || row < 0 || col >= columnCount() || row >= rowCount())
        return nullptr;
    return item(row, col);
}

void StringGrid::styleItem(int col, int row) {
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row, col, it);
    }
    // One leading column or row is enough to make a cell fixed: with one of each, (0, 3) and (2,
    // 0) are fixed and (1, 1) is the first free cell.
    const bool fixed = col < m_fixedCols || row < m_fixedRows;
    Qt::ItemFlags f = Qt::ItemIsEnabled;
    if (!fixed) {
        f |= Qt::ItemIsSelectable;
        if (m_editable)
            f |= Qt::ItemIsEditable;
    }
    it->setFlags(f);
    it->setBackground(fixed ? palette().button() : palette().base());
}

QString StringGrid::cells(int col, int row) const {
    const QTableWidgetItem* it = itemAt(col, row);
    return it ? it->text() : QString();
}

void StringGrid::setCells(int col, int row, const QString& text) {
    if (QTableWidgetItem* it = itemAt(col, row))
        it->setText(text);
}

QPoint StringGrid::cellCenter(int col, int row) const {
    return visualItemRect(item(row, col)).center();
}

void StringGrid::setColumnWidths(const QList<int>& widths) {
    for (int c = 0; c < widths.size() && c < columnCount(); ++c)
        setColumnWidth(c, widths[c]);
}

void StringGrid::setRowHeights(int height) {
    for (int r = 0; r < rowCount(); ++r)
        setRowHeight(r, height);
}

void StringGrid::fitToContents() {
    // The frame is drawn on both sides, so its width counts twice in each direction.
    int w = 2 * frameWidth();
    for (int c = 0; c < columnCount(); ++c)
        w += columnWidth(c);
    int h = 2 * frameWidth();
    for (int r = 0; r < rowCount(); ++r)
        h += rowHeight(r);
    setFixedSize(w, h);
}

void StringGrid::mousePressEvent(QMouseEvent* e) {
    // Only the left button selects; the right and middle buttons leave the grid as it is.
    if (e->button() != Qt::LeftButton) {
        e->accept();
        return;
    }
    const QModelIndex idx = indexAt(e->position().toPoint());
    if (idx.isValid() && idx.column() >= m_fixedCols && idx.row() >= m_fixedRows) {
        // Emitted before the base class handles the press, so currentColumn and currentRow can
        // still name the previous cell in a directly connected slot.
        emit selectCell(idx.column(), idx.row());
        QTableWidget::mousePressEvent(e);
        return;
    }
    // A press on a fixed cell selects nothing.
    e->accept();
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    // Kept from the base class, which could otherwise open a cell editor on an editable grid.
    if (e->button() != Qt::LeftButton) {
        e->accept();
        return;
    }
    QTableWidget::mouseDoubleClickEvent(e);
}

void StringGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Tab and Backtab in a cell editor leave the grid as they do from the grid itself: the
    // text has been committed by then, the editor closes and the focus moves to the next (or
    // previous) control instead of the next cell's editor.
    if (hint == QAbstractItemDelegate::EditNextItem ||
        hint == QAbstractItemDelegate::EditPreviousItem) {
        QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
        QWidget::focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
        return;
    }
    QTableWidget::closeEditor(editor, hint);
}

void StringGrid::mouseMoveEvent(QMouseEvent* e) {
    const QModelIndex idx = indexAt(e->position().toPoint());
    if (idx.isValid())
        emit mouseMoveCell(idx.column(), idx.row());
    else
        emit mouseMoveCell(-1, -1);
    QTableWidget::mouseMoveEvent(e);
}

void StringGrid::leaveEvent(QEvent* e) {
    QTableWidget::leaveEvent(e);
}

void StringGrid::keyPressEvent(QKeyEvent* e) {
    int col = currentColumn();
    int row = currentRow();
    // A grid's cursor stands on its first selectable cell until it is moved; Qt puts it on
    // no cell or on the fixed corner, so moves start from that first cell instead.
    if (col < m_fixedCols || row < m_fixedRows) {
        // With one fixed column and no current cell, col goes from -1 to 1 here, and the Right key
        // then takes it to 2.
        col = m_fixedCols;
        row = m_fixedRows;
    }
    switch (e->key()) {
    case Qt::Key_Left:
        --col;
        break;
    case Qt::Key_Right:
        ++col;
        break;
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    case Qt::Key_Home:
        col = m_fixedCols;
        break;
    case Qt::Key_End:
        col = columnCount() - 1;
        break;
    case Qt::Key_PageUp:
        row = m_fixedRows;
        break;
    case Qt::Key_PageDown:
        row = rowCount() - 1;
        break;
    default:
        if (m_keysToggle && !e->text().isEmpty() && e->key() != Qt::Key_Tab &&
            e->key() != Qt::Key_Backtab && e->key() != Qt::Key_Delete) {
            // Emitted even when the cursor already stands on this cell, so pressing a key
            // repeatedly toggles it each time.
            emit selectCell(col, row);
            setCurrentCell(row, col);
            e->accept();
            return;
        }
        QTableWidget::keyPressEvent(e);
        return;
    }
    // A move past an edge or into the fixed cells is swallowed: the cursor stays and no signal
    // goes out. With one fixed row, Up from row 1 gives row 0 and ends here.
    if (col < m_fixedCols || row < m_fixedRows || col >= columnCount() || row >= rowCount()) {
        e->accept();
        return;
    }
    if (!m_keysToggle)
        emit selectCell(col, row);
    setCurrentCell(row, col);
    e->accept();
}

void keepRoomWhenHidden(QWidget* w) {
    // sizePolicy returns a copy, so the changed policy has to be set back on the widget.
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

void centreOnScreen(QWidget& w) {
    const QScreen* s = w.screen();
    if (!s)
        return;
    const QRect avail = s->availableGeometry();
    const QRect frame = w.frameGeometry();
    const QRect inner = w.geometry();
    // The margins are the differences between frame and inner area. An inner size of 400 x 300
    // with borders of 4 at the left, right and bottom and 30 at the top gives 408 x 334. The frame
    // has to be included because move places the frame's corner, not the inner area's.
    QRect r(QPoint(0, 0), inner.size().grownBy(QMargins(
                              inner.left() - frame.left(), inner.top() - frame.top(),
                              frame.right() - inner.right(), frame.bottom() - inner.bottom())));
    r.moveCenter(avail.center());
    w.move(std::max(r.left(), avail.left()), std::max(r.top(), avail.top()));
}

// ---- SpinEdit ----

SpinEdit::SpinEdit(double min, double max, double step, int decimals, QWidget* parent)
    : QDoubleSpinBox(parent) {
    // The decimals come first because QDoubleSpinBox rounds the bounds to the decimals in force. A
    // bound of 0.125 would lose its last digit under the default of 2.
    setDecimals(decimals);
    setRange(min, max);
    setSingleStep(step);
    setKeyboardTracking(true);
    // Typed and shown numbers use a decimal point whatever the system's locale, matching
    // typedNumber and textFromValue.
    setLocale(QLocale::c());
}

void SpinEdit::setTypingAllowed(bool allowed) {
    lineEdit()->setReadOnly(!allowed);
}

void SpinEdit::setFractionDigits(int digits) {
    // Set before setDecimals, which writes the text anew through textFromValue and so needs the
    // new setting.
    m_trimZeros = digits > 0;
    setDecimals(digits);
}

void SpinEdit::commit() {
    // Text that is not yet acceptable passes through fixup on the way, which is where a number
    // beyond the bounds is clamped.
    interpretText();
}

std::optional<double> SpinEdit::typedNumber(const QString& text) const {
    QString t = text;
    if (!prefix().isEmpty() && t.startsWith(prefix()))
        t.remove(0, prefix().size());
    if (!suffix().isEmpty() && t.endsWith(suffix()))
        t.chop(suffix().size());
    t = t.trimmed();
    // Digits with at most the field's decimals; a sign only where the bounds allow one.
    static const QRegularExpression number(QStringLiteral("^([-+]?)([0-9]*)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch m = number.match(t);
    // The pattern also matches an empty text, a lone sign and a lone point, so at least one digit
    // is required on either side of the point.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    // The start is -1 when no point was typed. The captured text cannot show this, since it is
    // empty for both "5" and "5.", and a field without decimals must refuse the second.
    const bool point = m.capturedStart(3) >= 0;
    if ((point && decimals() == 0) || m.captured(3).size() > decimals() ||
        (m.captured(1) == QLatin1String("-") && minimum() >= 0))
        return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

QValidator::State SpinEdit::validate(QString& text, int& pos) const {
    // The base class refuses a number beyond the bounds outright. With bounds 0 to 100, "250"
    // becomes Intermediate below and can stand while typing goes on, whereas "2x" stays Invalid
    // and the key has no effect.
    const QValidator::State state = QDoubleSpinBox::validate(text, pos);
    if (state != QValidator::Invalid)
        return state;
    // A number beyond the bounds is still typed as it stands; the end of editing keeps it
    // within them (fixup).
    return typedNumber(text) ? QValidator::Intermediate : QValidator::Invalid;
}

void SpinEdit::fixup(QString& text) const {
    // With bounds 0 to 100, "250" becomes "100". A text that is no number is left unchanged, and
    // the spin box then returns to its previous value.
    if (const auto v = typedNumber(text))
        text = prefix() + textFromValue(std::clamp(*v, minimum(), maximum())) + suffix();
}

QString SpinEdit::textFromValue(double value) const {
    QString t = QLocale::c().toString(value, 'f', decimals());
    // With two decimals, 1.50 is shown as 1.5 and 2.00 as 2. The test for a point protects the
    // zeros of a whole number such as 100.
    if (m_trimZeros && t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t;
}

// ---- RadioGroup ----

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int columns,
                       QWidget* parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this)) {
    auto* lay = new QGridLayout(this);
    const int cols = columns > 0 ? columns : 1;
    // Rounded up: 5 items in 2 columns need 3 rows, so item 3 lands in row 0 of the second column.
    // An empty list gives 0 rows, but then the loop that divides by it does not run.
    const int rows = (static_cast<int>(items.size()) + cols - 1) / cols;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        b->setObjectName(QStringLiteral("%1_%2").arg(caption.trimmed()).arg(i));
        // The button's id is its item index; button, onToggled and setItemIndex all rely on that.
        m_group->addButton(b, i);
        // Items run down the first column, then the next, as in a radio group of the forms.
        lay->addWidget(b, i % rows, i / rows);
    }
    connect(m_group, &QButtonGroup::idToggled, this, &RadioGroup::onToggled);
}

int RadioGroup::count() const {
    return static_cast<int>(m_group->buttons().size());
}

QAbstractButton* RadioGroup::button(int index) const {
    return m_group->button(index);
}

void RadioGroup::onToggled(int id, bool on) {
    // A change of choice toggles two buttons, one off and one on, and just the second counts.
    // Toggles made by setItemIndex are skipped because it emits the signal itself, once.
    if (!on || m_settingIndex || id == m_index)
        return;
    m_index = id;
    emit indexChanged(id);
}

void RadioGroup::setItemIndex(int index) {
    if (index < -1 || index >= count())
        return;
    if (index == m_index)
        return;
    m_settingIndex = true;
    if (index == -1) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted while all are cleared.
        m_group->setExclusive(false);
        for (QAbstractButton* b : m_group->buttons())
            b->setChecked(false);
        m_group->setExclusive(true);
    } else {
        m_group->button(index)->setChecked(true);
    }
    m_settingIndex = false;
    // Stored before the signal, so a slot reads the new index from itemIndex, and setting the same
    // index again from there returns early.
    m_index = index;
    emit indexChanged(index);
}

// ---- CheckListBox ----

CheckListBox::CheckListBox(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) {
        // itemChanged reports changes made by code as well, so the flag has to be up while
        // setItems and setChecked work.
        if (!m_settingCheck)
            emit clickCheck(row(it));
    });
    connect(this, &QListWidget::currentRowChanged, this, [this](int r) {
        // The row is -1 when the list loses its current item, for instance when it is cleared;
        // that is no selection.
        if (r >= 0)
            emit itemSelected(r);
    });
}

void CheckListBox::setItems(const QStringList& items) {
    // Each new item already belongs to the list when its flags and check state are set, so without
    // the flag filling the list would emit clickCheck.
    m_settingCheck = true;
    clear();
    for (const QString& s : items) {
        auto* it = new QListWidgetItem(s, this);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    m_settingCheck = false;
}

bool CheckListBox::checked(int index) const {
    const QListWidgetItem* it = item(index);
    // An index outside the list has no item and counts as unchecked.
    return it && it->checkState() == Qt::Checked;
}

void CheckListBox::setChecked(int index, bool on) {
    QListWidgetItem* it = item(index);
    if (!it)
        return;
    m_settingCheck = true;
    it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    m_settingCheck = false;
}
