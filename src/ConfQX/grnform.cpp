/*
 * Shows and edits the settings of the GRN module: its number, two supply limits and a grid with
 * one row for each of four relays. The widgets hold the working state; settings() copies it into a
 * GrnSettings and setSettings() puts one back, while the grn functions check, encode and decode
 * that structure. A write goes from the cells through check() to the write list, and a load merges
 * records into the current contents group by group. Text in an open cell editor is not yet part of
 * the cells, so finishEditing() has to run before the relay cells are read or replaced.
 */
#include "grnform.h"
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr quint32 ErrorBox = MsgFlags::IconError | MsgFlags::TopMost; // 0x40010

// The encoder compares cells with the same two strings: a use cell counts as off only when it is
// "-", and a block cell as on only when it is "+".
const QString Plus = QStringLiteral("+");
const QString Minus = QStringLiteral("-");

constexpr int ColumnWidths[GrnForm::ColumnCount] = {60, 50, 120, 120, 100, 80, 80, 80};
constexpr int GridRowHeight = 20;

} // namespace

// ---- VoltEdit ----

VoltEdit::VoltEdit(double max, QWidget* parent) : SpinEdit(0.0, max, 0.1, 1, parent) {
    lineEdit()->setMaxLength(4);
    // A change of the shown value replaces the exact hundredths, so 13.8 typed over a loaded 13.81
    // gives 1380.
    connect(this, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { m_centis = grn::voltsToCentis(v); });
}

void VoltEdit::setCentivolts(int centis) {
    // The bounds are rounded, not truncated, because a product of doubles may fall just below the
    // whole number.
    const int lo = static_cast<int>(std::lround(minimum() * 100.0));
    const int hi = static_cast<int>(std::lround(maximum() * 100.0));
    const int c = std::clamp(centis, lo, hi);
    setValue(c / 100.0); // shows one decimal
    // This must follow setValue(), whose change signal stores the rounded value. For 1381 the
    // field shows 13.8 and the handler may leave 1380; this line puts 1381 back. It is also needed
    // when the shown value stays the same and no signal comes.
    m_centis = c;
}

// ---- GrnCellDelegate ----

QWidget* GrnCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex& index) const {
    const QString mask = GrnForm::gridSystemGetEditMask(index.column());
    // Row 0 holds the headings. Returning null makes the view open no editor.
    if (index.row() < 1 || mask.isEmpty())
        return nullptr;
    auto* e = new QLineEdit(parent);
    e->setFrame(false);
    e->setInputMask(mask);
    m_editor = e;
    return e;
}

void GrnCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                   const QModelIndex& index) const {
    auto* e = qobject_cast<QLineEdit*>(editor);
    // One character under the mask "NN" is refused here, while an empty text under "0000" is
    // acceptable and empties the cell.
    if (!e || !e->hasAcceptableInput())
        return;
    model->setData(index, e->text(), Qt::EditRole);
}

void GrnCellDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    // Only the tracked editor is forgotten, so the late removal of an old editor does not lose a
    // newer one.
    if (editor == m_editor)
        m_editor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

void GrnCellDelegate::finishEditing() {
    QLineEdit* e = m_editor;
    if (!e)
        return;
    // Cleared before the signals, so that a nested call finds no open editor and does not commit
    // twice. The local pointer still serves both signals, and the commit has to come before the
    // close.
    m_editor = nullptr;
    emit commitData(e);
    emit closeEditor(e, QAbstractItemDelegate::NoHint);
}

bool GrnCellDelegate::eventFilter(QObject* object, QEvent* event) {
    // Tab would move the editor on to the next cell past the cell rules; it ends the editing
    // like Enter instead.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            if (auto* e = qobject_cast<QLineEdit*>(object)) {
                if (e == m_editor)
                    m_editor = nullptr;
                emit commitData(e);
                emit closeEditor(e, QAbstractItemDelegate::NoHint);
            }
            // The key is consumed; otherwise the base delegate would handle it and ask the view to
            // edit a neighbouring item.
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// ---- GrnForm ----

GrnForm::GrnForm(const ConfProfile& profile, ComPort& port, Prompter& prompter, QWidget* parent)
    : ConfiguratorWindow(profile, port, prompter, parent) {
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("GrnPage"));
    auto* lay = new QVBoxLayout(m_page);

    auto* top = new QHBoxLayout;
    auto* accountLbl = new QLabel(QStringLiteral("Номер ГРН"), m_page);
    accountLbl->setObjectName(QStringLiteral("AccountLbl"));
    m_account = new QComboBox(m_page);
    m_account->setObjectName(QStringLiteral("EditAccount"));
    m_account->setEditable(false); // list only
    m_account->addItems(grn::moduleNumbers());
    // Nothing is selected at first, which settings() reports as an empty number and check()
    // refuses, so a number must be chosen before writing.
    m_account->setCurrentIndex(-1);
    accountLbl->setBuddy(m_account);

    auto* umaxLbl = new QLabel(QStringLiteral("Umax, в ="), m_page);
    umaxLbl->setObjectName(QStringLiteral("UmaxLbl"));
    m_umax = new VoltEdit(35.0, m_page);
    m_umax->setObjectName(QStringLiteral("Umax_Edit"));
    auto* uminLbl = new QLabel(QStringLiteral("Umin, в ="), m_page);
    uminLbl->setObjectName(QStringLiteral("UminLbl"));
    // The lower limit's upper bound is 38, not 35.
    m_umin = new VoltEdit(38.0, m_page);
    m_umin->setObjectName(QStringLiteral("Umin_Edit"));

    top->addWidget(accountLbl);
    top->addWidget(m_account);
    top->addSpacing(24);
    top->addWidget(umaxLbl);
    top->addWidget(m_umax);
    top->addSpacing(12);
    top->addWidget(uminLbl);
    top->addWidget(m_umin);
    top->addStretch(1);
    lay->addLayout(top);

    m_grid = new StringGrid(ColumnCount, RowCount, m_page);
    m_grid->setObjectName(QStringLiteral("GridSystem"));
    m_grid->setFixed(1, 1);
    // The grid is made the parent because a view does not take ownership of its delegate.
    m_delegate = new GrnCellDelegate(m_grid);
    m_grid->setItemDelegate(m_delegate);
    connect(m_grid, &StringGrid::selectCell, this, &GrnForm::gridSystemSelectCell);
    connect(m_grid, &StringGrid::mouseMoveCell, this, &GrnForm::gridSystemMouseMove);
    lay->addWidget(m_grid);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(gauge(), 1);
    bottom->addWidget(wrBtn());
    lay->addLayout(bottom);

    pageConfig()->addTab(m_page, QString());
    // With a single tab the bar stays hidden, so the page looks like a plain window.
    pageConfig()->setTabBarAutoHide(true);

    // This form's menu spacers are wider: four blanks after ItemWr, five before ItemExit.
    for (QAction* a : menuBar()->actions()) {
        if (a->objectName() == QLatin1String("Spacer1"))
            a->setText(QString(4, QLatin1Char(' ')));
        else if (a->objectName() == QLatin1String("Spacer3"))
            a->setText(QString(5, QLatin1Char(' ')));
    }

    // The shared help panel is this form's help line.
    helpPnl()->setObjectName(QStringLiteral("Help"));
    helpPnl()->clear();

    // Mouse moves over the form's background empty the help line.
    for (QWidget* w : {static_cast<QWidget*>(this), centralWidget(), m_page}) {
        // Without tracking, a widget gets move events only while a mouse button is held down.
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
}

void GrnForm::onFormCreate() {
    m_grid->setGridSize(ColumnCount, RowCount);
    m_grid->setFixed(1, 1);
    m_grid->setCells(ColRelay, 0, QString());
    m_grid->setCells(ColUse, 0, QStringLiteral("Подкл"));
    m_grid->setCells(ColDelay, 0, QStringLiteral("  Тз вкл, сек"));
    m_grid->setCells(ColOnTime, 0, QStringLiteral("  Твкл, сек"));
    m_grid->setCells(ColBlock, 0, QStringLiteral("Блокировка"));
    // Relay numbers equal grid rows: row 1 is relay 1, which is index 0 in GrnSettings. Note that
    // setCells() takes the column first.
    for (int r = 1; r < RowCount; ++r)
        m_grid->setCells(ColRelay, r, QStringLiteral("Реле %1").arg(r));
    m_grid->setCells(ColSwitchOn, 0, QStringLiteral("  Вкл."));
    m_grid->setCells(ColRestored, 0, QStringLiteral(" Восст."));
    m_grid->setCells(ColFault, 0, QStringLiteral(" Неиспр."));

    for (int c = 0; c < ColumnCount; ++c)
        m_grid->setColumnWidth(c, ColumnWidths[c]);
    m_grid->setRowHeights(GridRowHeight);
    // The grid is as wide as its columns and its frame: the grid lines lie inside the columns
    // here, so no strip is left over on the right.
    m_grid->fitToContents();
    // Editing stays off until gridSystemSelectCell() opens a cell that is typed in.
    m_grid->setEditable(false);
}

// Reads the cells as they stand, without checking them or closing an open editor.
GrnSettings GrnForm::settings() const {
    GrnSettings s;
    s.account = m_account->currentIndex() >= 0 ? m_account->currentText() : QString();
    for (int r = 0; r < GrnSettings::RelayCount; ++r) {
        GrnRelay& relay = s.relays[static_cast<size_t>(r)];
        const int row = r + 1;
        relay.use = m_grid->cells(ColUse, row);
        relay.delay = m_grid->cells(ColDelay, row);
        relay.onTime = m_grid->cells(ColOnTime, row);
        relay.block = m_grid->cells(ColBlock, row);
        relay.switchOn = m_grid->cells(ColSwitchOn, row);
        relay.restored = m_grid->cells(ColRestored, row);
        relay.fault = m_grid->cells(ColFault, row);
    }
    // The stored hundredths are read instead of the shown value, which has lost the second
    // decimal.
    s.umaxCentis = m_umax->centivolts();
    s.uminCentis = m_umin->centivolts();
    return s;
}

void GrnForm::setSettings(const GrnSettings& s) {
    // A number that is not in the list selects nothing.
    m_account->setCurrentIndex(static_cast<int>(grn::moduleNumbers().indexOf(s.account)));
    for (int r = 0; r < GrnSettings::RelayCount; ++r) {
        const GrnRelay& relay = s.relays[static_cast<size_t>(r)];
        const int row = r + 1;
        m_grid->setCells(ColUse, row, relay.use);
        m_grid->setCells(ColDelay, row, relay.delay);
        m_grid->setCells(ColOnTime, row, relay.onTime);
        m_grid->setCells(ColBlock, row, relay.block);
        m_grid->setCells(ColSwitchOn, row, relay.switchOn);
        m_grid->setCells(ColRestored, row, relay.restored);
        m_grid->setCells(ColFault, row, relay.fault);
    }
    // Limits outside the bounds of their field are clamped: 4000 for the upper limit becomes 3500,
    // and that is what a later write sends.
    m_umax->setCentivolts(s.umaxCentis);
    m_umin->setCentivolts(s.uminCentis);
}

void GrnForm::setDefaults() {
    // Closing first keeps a half-typed text from being committed over the defaults later.
    m_delegate->finishEditing();
    setSettings(grn::factorySettings());
    // The factory settings leave the number empty, so the focus goes to the choice still to be
    // made.
    m_account->setFocus();
}

// On a failed check it returns false with nothing added to the list.
bool GrnForm::buildWriteList(WriteList& out) {
    m_delegate->finishEditing();
    GrnSettings s = settings();
    // The number fails when it has fewer than two characters, the supply when the lower limit is
    // above the upper one; equal limits pass.
    switch (grn::check(s)) {
    case grn::Check::ModuleNumber:
        prompter().message(QStringLiteral("Проверьте номер!"), QStringLiteral("Ошибка"), ErrorBox);
        m_account->setFocus();
        return false;
    case grn::Check::Supply:
        prompter().message(QStringLiteral("Проверьте параметры питания!"), QStringLiteral("Ошибка"),
                           ErrorBox);
        m_account->setFocus();
        return false;
    case grn::Check::Ok:
        break;
    }
    // Takes the settings by reference and may change them. Seconds are sent in steps of five,
    // rounded down: 12 goes out as 2, and its cell keeps 12.
    grn::buildWriteList(s, out);
    // Delays and on-times above their limits have been rewritten.
    setSettings(s);
    return true;
}

void GrnForm::applyRecords(const std::vector<DevFrame>& records) {
    // An editor left open would otherwise hold old text that could be committed over a loaded
    // cell.
    m_delegate->finishEditing();
    ConfiguratorWindow::applyRecords(records);
}

int GrnForm::decodeRecord(const std::vector<DevFrame>& records, int pos) {
    // Decoding starts from the current contents, because one group fills only some of the fields
    // and the rest must survive. The exact hundredths survive this round trip too: bytes 101 and 5
    // give 5 * 256 + 101 = 1381, and decoding later records leaves it so.
    GrnSettings s = settings();
    const int taken = grn::decodeRecord(records, pos, s);
    setSettings(s);
    // The count covers the whole group: up to four records for delays or on-times, two for a
    // complete limit, otherwise one.
    return taken;
}

bool GrnForm::prepareSave(QString* preset) {
    const QString account = settings().account;
    *preset = QStringLiteral("g") + account + QStringLiteral("_");
    // The preset is already filled in at this point, so without a number it reads "g_"; with
    // number 10 it would be "g10_".
    if (account.isEmpty()) {
        prompter().message(QStringLiteral("Не определен идентификатор устройства"),
                           QStringLiteral("Конфигурирование"), ErrorBox);
        return false;
    }
    return true;
}

QString GrnForm::gridSystemGetEditMask(int col) {
    switch (col) {
    case ColDelay:
    case ColOnTime:
        return QStringLiteral("0000"); // up to four digits, none required
    // The mask also lets through pairs that are not hexadecimal, such as "ZZ"; on writing, the
    // encoder puts the factory code of that relay in their place.
    case ColSwitchOn:
    case ColRestored:
    case ColFault:
        return QStringLiteral("NN"); // two letters or digits, both required
    default:
        return QString();
    }
}

QString GrnForm::gridHelpText(int col) {
    switch (col) {
    case ColUse:
        return QStringLiteral("Применение реле (+применять/-неприменять)");
    case ColDelay:
        return QStringLiteral("Задержка вкл. 5-1270 сек, дискрет.-5 сек; 0-вкл без задержки");
    case ColOnTime:
        return QStringLiteral("Длительность вкл 5-1275 сек, дискрет.-5 сек; 0-вкл постоянно");
    case ColBlock:
        return QStringLiteral("Блокировка включения реле датчиком двери (+да/-нет)");
    case ColSwitchOn:
        return QStringLiteral("Код извещения \"включение реле\"");
    case ColRestored:
        return QStringLiteral("Код извещения \"восст. несправности\" реле");
    case ColFault:
        return QStringLiteral("Код извещения \"несправность\" реле");
    default:
        return QString();
    }
}

void GrnForm::gridSystemSelectCell(int col, int row) {
    // Headings, relay names and positions outside the grid are ignored, and an open editor is left
    // alone.
    if (row < 1 || row >= RowCount || col < ColUse || col >= ColumnCount)
        return;
    // Editing is switched off; the selection always goes ahead.
    m_delegate->finishEditing();
    m_grid->setEditable(false);
    m_grid->setCurrentCell(row, col);
    switch (col) {
    case ColUse:
        // Switching a relay off blanks its times and blocking, and switching it on again starts
        // from zeros, not from the earlier values. The three code columns are kept. An empty cell
        // counts as off and turns to "+".
        if (m_grid->cells(ColUse, row) == Plus) {
            m_grid->setCells(ColUse, row, Minus);
            m_grid->setCells(ColDelay, row, QString());
            m_grid->setCells(ColOnTime, row, QString());
            m_grid->setCells(ColBlock, row, QString());
        } else {
            m_grid->setCells(ColUse, row, Plus);
            m_grid->setCells(ColDelay, row, QStringLiteral("0"));
            m_grid->setCells(ColOnTime, row, QStringLiteral("0"));
            m_grid->setCells(ColBlock, row, Minus);
        }
        break;
    case ColBlock:
        m_grid->setCells(ColBlock, row, m_grid->cells(ColBlock, row) == Plus ? Minus : Plus);
        break;
    default:
        // The editor opens in the cell at once.
        m_grid->setEditable(true);
        m_grid->editItem(m_grid->item(row, col));
        break;
    }
}

void GrnForm::gridSystemMouseMove(int col, int row) {
    // The column alone chooses the text, in any row, the header row included.
    setHelpText(row >= 0 ? gridHelpText(col) : QString());
}

// The move is only observed and still passed on to the base class, so normal handling goes on.
bool GrnForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove &&
        (watched == this || watched == centralWidget() || watched == m_page))
        setHelpText(QString());
    return ConfiguratorWindow::eventFilter(watched, event);
}
