/*
 * Builds the general, expander and output-module pages and keeps their controls in step with
 * m_model, which holds the zones and conditions that are written to the device. Handlers for user
 * actions change the model and then redraw from it through listDVClick() and listGRNClick(), which
 * show whatever row is current. Sensitivities and the general values live only in the controls and
 * are collected by general() for a write. A load goes the other way: the records fill a separate
 * decoder, its model replaces m_model, and its list of operations is then replayed on the
 * controls.
 */
#include "tav8form.h"
#include "numbers.h"
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString GrnCaption = QStringLiteral("Описание условия вкл ГРН");
constexpr quint32 GrnWarnFlags = 0x40030;
// A typed reference that is not two numbers is reported as a conversion error is: by the
// program's default error report (error icon, OK, the application title as caption). A
// reference that is well formed but names no zone that can switch a module gets the page's
// own message, with its caption and flags.
constexpr quint32 BadRefFlags = 0x10;

// The list row k is zero-based and the expander's number is k + 1: row 9 gives number 10 and
// identifier 0A.
QString dvItemText(int k) {
    return QStringLiteral("DB-%1 /идентификатор %2/")
        .arg(k + 1, 2, 10, QLatin1Char('0'))
        .arg(QStringLiteral("%1").arg(k + 1, 2, 16, QLatin1Char('0')).toUpper());
}

// Item 0 has an empty text but still takes a row, so a row number equals the module's index.
// Module 10 gets identifier 1A, from 0x10 + 10.
QString grnItemText(int n) {
    if (n == 0)
        return QString();
    return QStringLiteral("ГРН-%1 /идентификатор %2/")
        .arg(n, 2, 10, QLatin1Char('0'))
        .arg(QStringLiteral("%1").arg(0x10 + n, 2, 16, QLatin1Char('0')).toUpper());
}

// Two-column check list of fifteen items: the items run down the first column, then the next.
CheckListBox* makeTwoColumnList(const QString& name, const QStringList& items, QWidget* parent) {
    auto* l = new CheckListBox(parent);
    l->setObjectName(name);
    l->setItems(items);
    // With wrapping on, a new column starts when the height is used up. The fixed height below
    // holds eight rows, so fifteen items split into eight and seven.
    l->setFlow(QListView::TopToBottom);
    l->setWrapping(true);
    l->setResizeMode(QListView::Adjust);
    l->setUniformItemSizes(true);
    // The scroll bars can be off because the fixed size below has room for both columns.
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both columns as wide as the widest item with its check box.
    int textW = 0;
    for (const QString& s : items)
        textW = std::max(textW, l->fontMetrics().horizontalAdvance(s));
    const int colW = textW + 40;
    const int rowH = std::max(l->fontMetrics().height() + 4, 18);
    l->setGridSize(QSize(colW, rowH));
    l->setFixedSize(2 * colW + 2 * l->frameWidth() + 8, 8 * rowH + 2 * l->frameWidth() + 4);
    return l;
}

} // namespace

TA_Form::TA_Form(const ConfProfile& profile, ComPort& port, Prompter& prompter, QWidget* parent)
    : ConfiguratorWindow(profile, port, prompter, parent) {
    buildGeneralPage();
    buildDVPage();
    buildGRNPage();
    // Connected after the pages are built, because the handler fills the combo box that
    // buildGRNPage() creates.
    connect(pageConfig(), &QTabWidget::currentChanged, this, &TA_Form::pageConfigChange);
}

// ---- layout ----

void TA_Form::buildGeneralPage() {
    PanelPageOptions options;
    options.periodMinimum = 0; // this panel accepts a period of 0 minutes
    options.sysColumnWidths = {110, 70, 96};
    // The panel's zone grid under SysGrid.
    m_page = new PanelGeneralPage(*this, options, {}, [this](QWidget* page, QVBoxLayout* column) {
        // The page's constructor has to run this callback before it returns, since the connections
        // below already need the grid.
        m_zoneGrid = new ZoneColumnGrid(page);
        m_zoneGrid->setObjectName(QStringLiteral("ZoneGrid"));
        m_zoneGrid->setProperty("Tag", 13);
        column->addWidget(m_zoneGrid);
    });

    // Both zone grids share the same handlers. Each connection passes its own grid, from which
    // gridEntryId() finds the entry to change.
    connect(m_zoneGrid, &ZoneColumnGrid::zoneSwitched, this,
            [this](int z, bool on) { zoneSwitched(m_zoneGrid, z, on); });
    connect(m_zoneGrid, &ZoneColumnGrid::detectorChanged, this,
            [this](int z, bool nc) { detectorChanged(m_zoneGrid, z, nc); });
    connect(m_zoneGrid, &ZoneColumnGrid::hoverHelp, this,
            [this](const QString& h) { zoneGridMouseMove(m_zoneGrid, h); });
}

void TA_Form::buildDVPage() {
    m_dvSheet = new QWidget;
    m_dvSheet->setObjectName(QStringLiteral("DVSheet"));
    auto* lay = new QVBoxLayout(m_dvSheet);

    auto* group = new QGroupBox(QStringLiteral(" Модули расширения  "), m_dvSheet);
    group->setObjectName(QStringLiteral("GroupBoxDV"));
    auto* gl = new QHBoxLayout(group);
    QStringList items;
    for (int k = 0; k < MaxExpanders; ++k)
        items << dvItemText(k);
    m_listDV = makeTwoColumnList(QStringLiteral("ListDV"), items, group);
    gl->addWidget(m_listDV);
    auto* buttons = new QVBoxLayout;
    auto* onAll = new QPushButton(QStringLiteral("Включить все"), group);
    onAll->setObjectName(QStringLiteral("OnAllDV"));
    auto* offAll = new QPushButton(QStringLiteral("Отключить все"), group);
    offAll->setObjectName(QStringLiteral("OffAllDV"));
    buttons->addWidget(onAll);
    buttons->addWidget(offAll);
    buttons->addStretch(1);
    gl->addLayout(buttons);
    lay->addWidget(group);

    m_nameDV = new QLabel(m_dvSheet);
    m_nameDV->setObjectName(QStringLiteral("NameDV"));
    m_nameDV->hide();
    // The window is sized once for the page's largest state: the expander's name and grid
    // keep their room while no expander is shown.
    keepRoomWhenHidden(m_nameDV);
    lay->addWidget(m_nameDV);
    m_dvZoneGrid = new ZoneColumnGrid(m_dvSheet);
    m_dvZoneGrid->setObjectName(QStringLiteral("DVZoneGrid"));
    m_dvZoneGrid->setProperty("Tag", 19);
    m_dvZoneGrid->hide();
    keepRoomWhenHidden(m_dvZoneGrid);
    lay->addWidget(m_dvZoneGrid);
    lay->addStretch(1);

    auto* note1 = new QLabel(QStringLiteral("Внимание!"), m_dvSheet);
    auto* note2 = new QLabel(QStringLiteral("Идентификаторы задаются в шестнадцатиричном формате!"),
                             m_dvSheet);
    for (QLabel* l : {note1, note2}) {
        l->setStyleSheet(QStringLiteral("color: red;"));
        lay->addWidget(l);
    }

    pageConfig()->addTab(m_dvSheet, QStringLiteral("Подключение ДВ"));

    // The row carried by the signal is dropped because listDVClick() reads the current row itself;
    // it is also called where no signal was sent.
    connect(m_listDV, &CheckListBox::itemSelected, this, [this](int) { listDVClick(); });
    connect(m_listDV, &CheckListBox::clickCheck, this, &TA_Form::listDVClickCheck);
    connect(onAll, &QPushButton::clicked, this, &TA_Form::onAllDVClick);
    connect(offAll, &QPushButton::clicked, this, &TA_Form::offAllDVClick);
    connect(m_dvZoneGrid, &ZoneColumnGrid::zoneSwitched, this,
            [this](int z, bool on) { zoneSwitched(m_dvZoneGrid, z, on); });
    connect(m_dvZoneGrid, &ZoneColumnGrid::detectorChanged, this,
            [this](int z, bool nc) { detectorChanged(m_dvZoneGrid, z, nc); });
    connect(m_dvZoneGrid, &ZoneColumnGrid::hoverHelp, this,
            [this](const QString& h) { zoneGridMouseMove(m_dvZoneGrid, h); });
}

void TA_Form::buildGRNPage() {
    m_grnSheet = new QWidget;
    m_grnSheet->setObjectName(QStringLiteral("OnGRNSheet"));
    auto* lay = new QVBoxLayout(m_grnSheet);

    auto* group = new QGroupBox(QStringLiteral(" Модули ГРН  "), m_grnSheet);
    group->setObjectName(QStringLiteral("GroupBoxGRN"));
    auto* gl = new QHBoxLayout(group);
    QStringList items;
    for (int n = 0; n < GrnItems; ++n)
        items << grnItemText(n);
    m_listGRN = makeTwoColumnList(QStringLiteral("ListGRN"), items, group);
    gl->addWidget(m_listGRN);
    // Item 0 belongs to no module of the form: an empty panel over it keeps it from clicks.
    m_grnCover = new QWidget(m_listGRN->viewport());
    m_grnCover->setObjectName(QStringLiteral("GrnCover"));
    m_grnCover->setAutoFillBackground(true);
    // A mouse event that a widget does not handle goes on to its parent. Without this attribute a
    // click on the cover would reach the viewport and item 0 under it.
    m_grnCover->setAttribute(Qt::WA_NoMousePropagation);
    // The cover is in no layout, so eventFilter() has to place it again when the viewport changes.
    m_listGRN->viewport()->installEventFilter(this);
    auto* buttons = new QVBoxLayout;
    auto* onAll = new QPushButton(QStringLiteral("Включить все"), group);
    onAll->setObjectName(QStringLiteral("OnAllGRN"));
    auto* offAll = new QPushButton(QStringLiteral("Отключить все"), group);
    offAll->setObjectName(QStringLiteral("OffAllGRN"));
    buttons->addWidget(onAll);
    buttons->addWidget(offAll);
    buttons->addStretch(1);
    gl->addLayout(buttons);
    lay->addWidget(group);

    m_grnPnl = new QWidget(m_grnSheet);
    m_grnPnl->setObjectName(QStringLiteral("GRNPnl"));
    auto* pl = new QVBoxLayout(m_grnPnl);
    m_nameGRN = new QLabel(m_grnPnl);
    m_nameGRN->setObjectName(QStringLiteral("NameGRN"));
    pl->addWidget(m_nameGRN);
    auto* row = new QHBoxLayout;
    // Eight columns by two rows give one cell for each of the sixteen slots; slot i is at column i
    // % 8, row i / 8.
    m_grnGrid = new StringGrid(8, 2, m_grnPnl);
    m_grnGrid->setObjectName(QStringLiteral("GRNGrid"));
    m_grnGrid->setFixed(0, 0);
    // Typing into a cell would bypass the model. The condition changes only through the two
    // buttons, which go through addRef() and deleteRef().
    m_grnGrid->setEditable(false);
    m_grnGrid->setColumnWidths({48, 48, 48, 48, 48, 48, 48, 48});
    m_grnGrid->setRowHeights(22);
    m_grnGrid->fitToContents();
    m_grnGrid->setCurrentCell(0, 0);
    row->addWidget(m_grnGrid);
    auto* edit = new QVBoxLayout;
    m_zoneComboBox = new QComboBox(m_grnPnl);
    m_zoneComboBox->setObjectName(QStringLiteral("ZoneComboBox"));
    m_zoneComboBox->setEditable(true);
    // Pressing Enter in an editable combo box would otherwise add the typed text to the items,
    // which must list only zones that are on.
    m_zoneComboBox->setInsertPolicy(QComboBox::NoInsert);
    // Five characters are the full length of a reference such as "15_08"; parseZoneRef() rejects
    // anything longer.
    m_zoneComboBox->lineEdit()->setMaxLength(5);
    m_zoneComboBox->setEditText(QStringLiteral("15_08"));
    edit->addWidget(m_zoneComboBox);
    auto* addBtn = new QPushButton(QStringLiteral("+ ШС"), m_grnPnl);
    addBtn->setObjectName(QStringLiteral("AddBtn"));
    auto* delBtn = new QPushButton(QStringLiteral("- ШС"), m_grnPnl);
    delBtn->setObjectName(QStringLiteral("DelBtn"));
    edit->addWidget(addBtn);
    edit->addWidget(delBtn);
    row->addLayout(edit);
    pl->addLayout(row);
    // The order of the two items matters: the stored logic is the item index plus 1, so the first
    // must be AND (1) and the second OR (2).
    m_logGroup = new RadioGroup(QStringLiteral(" Логика включения ГРН по списку подключенных ШС "),
                                {QStringLiteral("логика \"И\" (вкл. только по ВСЕМ из списка)"),
                                 QStringLiteral("логика \"ИЛИ\" (вкл. по ЛЮБОГО из списка)")},
                                2, m_grnPnl);
    m_logGroup->setObjectName(QStringLiteral("LogGroup"));
    // Set before indexChanged is connected below, so this first choice cannot reach
    // logGroupClick().
    m_logGroup->setItemIndex(0);
    pl->addWidget(m_logGroup);
    m_grnPnl->hide();
    // Room for the condition editor is kept while no module is shown.
    keepRoomWhenHidden(m_grnPnl);
    lay->addWidget(m_grnPnl);
    lay->addStretch(1);

    pageConfig()->addTab(m_grnSheet, QStringLiteral("Подключение ГРН"));

    connect(m_listGRN, &CheckListBox::itemSelected, this, [this](int) { listGRNClick(); });
    connect(m_listGRN, &CheckListBox::clickCheck, this, &TA_Form::listGRNClickCheck);
    connect(onAll, &QPushButton::clicked, this, &TA_Form::onAllGRNClick);
    connect(offAll, &QPushButton::clicked, this, &TA_Form::offAllGRNClick);
    connect(addBtn, &QPushButton::clicked, this, &TA_Form::addBtnClick);
    connect(delBtn, &QPushButton::clicked, this, &TA_Form::delBtnClick);
    connect(m_logGroup, &RadioGroup::indexChanged, this, &TA_Form::logGroupClick);
}

void TA_Form::placeGrnCover() {
    if (QListWidgetItem* it = m_listGRN->item(0)) {
        // visualItemRect() answers in viewport coordinates, which fit directly because the
        // viewport is the cover's parent.
        m_grnCover->setGeometry(m_listGRN->visualItemRect(it));
        m_grnCover->raise();
        m_grnCover->show();
    }
}

bool TA_Form::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed: the base class still decides the result, so the list gets its
    // resize and show events as usual.
    if (m_listGRN && watched == m_listGRN->viewport() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show ||
         event->type() == QEvent::LayoutRequest))
        placeGrnCover();
    return ConfiguratorWindow::eventFilter(watched, event);
}

// ---- creation and factory settings ----

void TA_Form::onFormCreate() {
    m_page->fillFixedTexts();
    m_zoneGrid->fillHeaders();
    m_dvZoneGrid->fillHeaders();
    placeGrnCover();
}

// The conditions need no cleaning here: resetPanel() switches all the panel's zones on, so no
// reference loses its zone.
void TA_Form::setDefaults() {
    m_page->setDefaults({}, [this] {
        m_zoneGrid->setFactory();
        m_dvZoneGrid->setFactory();
        // The write takes the panel's zones from its entry: reset it to the grid just drawn.
        m_model.resetPanel();
        // An expander shown keeps its own zones; its grid shows them, not the factory texts.
        if (const ModuleEntry* e = m_model.module(gridEntryId(m_dvZoneGrid)))
            m_dvZoneGrid->setMasks(e->ZoneOnMask, e->ZoneNcMask, QStringLiteral(" "));
    });
}

// ---- general page ----

Tav8General TA_Form::general() const {
    Tav8General g;
    // The cast assigns only the base part, which is what the shared page knows; the sensitivities
    // are added from the panel's grid below.
    static_cast<PanelMap::GeneralValues&>(g) = m_page->values();
    for (int z = 1; z <= ZonesPerModule; ++z)
        g.sensitivity[size_t(z - 1)] = m_zoneGrid->sensitivity(z);
    return g;
}

// ---- zone grids ----

int TA_Form::gridEntryId(const ZoneColumnGrid* grid) const {
    if (grid == m_zoneGrid)
        return 0;
    // With no row selected currentRow() is -1 and id becomes 0, which is the panel's own Id.
    // Without the id >= 1 test, edits in the expander grid would then change the panel.
    const int id = m_listDV->currentRow() + 1;
    return id >= 1 && m_model.hasModule(id) ? id : -1;
}

void TA_Form::zoneSwitched(ZoneColumnGrid* grid, int zone, bool on) {
    const int id = gridEntryId(grid);
    if (id < 0)
        return; // a grid without an entry changes only its texts
    if (on) {
        m_model.switchZoneOn(id, zone);
    } else {
        // Switching a zone off can empty slots of the condition shown on the other page, so the
        // count decides whether that page is redrawn.
        grnSlotsCleared(m_model.switchZoneOff(id, zone));
    }
}

void TA_Form::detectorChanged(ZoneColumnGrid* grid, int zone, bool nc) {
    const int id = gridEntryId(grid);
    if (id >= 0)
        m_model.setZoneNc(id, zone, nc);
}

void TA_Form::zoneGridMouseMove(ZoneColumnGrid* grid, const QString& help) {
    // listDVClick() clears the help text when it hides the expander grid, and a hidden grid must
    // not bring it back.
    if (!grid->isHidden())
        setHelpText(help);
}

// ---- expander page ----

void TA_Form::selectItem(CheckListBox* list, int row) {
    // Without the blocker the new row would emit itemSelected and run the click handler at once,
    // possibly before the caller has updated the ticks or the model. Callers that want the redraw
    // call the handler themselves.
    const QSignalBlocker block(list);
    list->setCurrentRow(row);
}

// Redraws the lower part of the page for the current row. No selection (-1) and an unticked
// expander both hide the name and the grid.
void TA_Form::listDVClick() {
    const int k = m_listDV->currentRow();
    if (k >= 0 && m_listDV->checked(k)) {
        m_dvZoneGrid->show();
        m_nameDV->show();
        m_nameDV->setText(m_listDV->item(k)->text());
        if (const ModuleEntry* e = m_model.module(k + 1))
            m_dvZoneGrid->setMasks(e->ZoneOnMask, e->ZoneNcMask, QStringLiteral(" "));
    } else {
        m_dvZoneGrid->hide();
        m_nameDV->hide();
        setHelpText(QString());
    }
}

void TA_Form::listDVClickCheck(int index) {
    if (index < 0 || index >= MaxExpanders)
        return;
    // The tick belongs to the item that is then the selected one.
    if (m_listDV->currentRow() != index)
        selectItem(m_listDV, index);
    // The list has already changed the tick, so the model follows it here. Reconnecting an
    // expander starts from full masks, not from the zones it had before.
    if (m_listDV->checked(index))
        m_model.connectExpander(index + 1);
    else
        grnSlotsCleared(m_model.disconnectExpander(index + 1));
    // Must come after the model change, because it draws the masks from the entry or hides the
    // grid if the tick is gone.
    listDVClick();
}

void TA_Form::onAllDVClick() {
    // The entries have to exist before listDVClick() below, which takes the masks of the first
    // expander from them.
    m_model.connectAllExpanders();
    for (int k = 0; k < MaxExpanders; ++k)
        m_listDV->setChecked(k, true);
    m_nameDV->show();
    m_dvZoneGrid->show();
    selectItem(m_listDV, 0);
    listDVClick();
    for (int z = 1; z <= ZonesPerModule; ++z)
        m_dvZoneGrid->setCells(z, ZoneColumnGrid::OnRow, QStringLiteral("+"));
}

void TA_Form::offAllDVClick() {
    for (int k = 0; k < MaxExpanders; ++k)
        m_listDV->setChecked(k, false);
    grnSlotsCleared(m_model.disconnectAllExpanders());
    m_nameDV->hide();
    m_dvZoneGrid->hide();
    // With no current row gridEntryId() returns -1 for the expander grid, so it no longer refers
    // to any entry.
    selectItem(m_listDV, -1);
}

// ---- output-module page ----

void TA_Form::grnSlotsCleared(int count) {
    // Redrawing also replaces the help text, so it is skipped when no slot was freed.
    if (count > 0)
        listGRNClick();
}

void TA_Form::showLogic(quint8 logic) {
    // Setting the index can emit indexChanged, and logGroupClick() would then store this logic in
    // the selected module, which need not be the one being shown. The signal is handled before
    // setItemIndex() returns, so the flag is needed only around the call.
    m_logicShowOnly = true;
    m_logGroup->setItemIndex(Tav8Map::loadedLogicIndex(logic));
    m_logicShowOnly = false;
}

// Redraws the condition editor from the entry of the current row; a missing selection or an
// unticked module hides it and clears the help text.
void TA_Form::listGRNClick() {
    const int k = m_listGRN->currentRow();
    if (k >= 0 && m_listGRN->checked(k)) {
        m_grnPnl->show();
        m_nameGRN->setText(m_listGRN->item(k)->text());
        setHelpText(QStringLiteral("Подключен ") + m_listGRN->item(k)->text());
        if (const GrnEntry* g = m_model.grn(k)) {
            const GrnEntry shown = *g; // LogGroupClick may store into the entry
            m_logGroup->setItemIndex(Tav8Map::logicIndex(shown.Logic));
            for (int i = 0; i < GrnSlotCount; ++i) {
                const ZoneRef& r = shown.Refs[size_t(i)];
                // Slot 10 goes to column 2, row 1. Free slots are written too, as an empty text,
                // or the cells would keep references of the module shown before.
                m_grnGrid->setCells(i % 8, i / 8, r.isFree() ? QString() : zoneRefText(r));
            }
        }
    } else {
        m_grnPnl->hide();
        setHelpText(QString());
    }
}

void TA_Form::listGRNClickCheck(int index) {
    if (index < 0 || index >= GrnItems)
        return;
    if (m_listGRN->currentRow() != index)
        selectItem(m_listGRN, index);
    if (index == 0) {
        // Item 0 belongs to no module of the form: the tick is taken away again.
        m_listGRN->setChecked(0, m_model.hasGrn(0));
        return;
    }
    if (m_listGRN->checked(index)) {
        // The new entry takes the logic the radio group shows at this moment: index 0 is stored as
        // 1, index 1 as 2.
        m_model.connectGrn(index, static_cast<quint8>(m_logGroup->itemIndex() + 1));
        m_grnPnl->show();
        // The new module's own (empty) condition, not what the panel showed before.
        listGRNClick();
    } else {
        m_grnPnl->hide();
        m_model.disconnectGrn(index);
    }
}

void TA_Form::onAllGRNClick() {
    // Clears all ticks first, including one on item 0 that a file may have set, because the
    // model's new list begins at module 1.
    offAllGRNClick();
    m_model.connectAllGrn(static_cast<quint8>(m_logGroup->itemIndex() + 1));
    for (int n = 1; n < GrnItems; ++n)
        m_listGRN->setChecked(n, true);
    m_grnPnl->show();
    selectItem(m_listGRN, 0);
    listGRNClick();
}

void TA_Form::offAllGRNClick() {
    for (int n = 0; n < GrnItems; ++n)
        m_listGRN->setChecked(n, false);
    m_model.disconnectAllGrn();
    m_grnPnl->hide();
}

void TA_Form::pageConfigChange(int index) {
    // The choices are built anew each time this page is opened, since zones may have been switched
    // on the other two pages meanwhile.
    if (index != PageGRN)
        return;
    m_zoneComboBox->clear();
    m_zoneComboBox->addItems(m_model.zoneChoices());
    // Filling the items leaves the text empty: the user picks or types a reference.
    m_zoneComboBox->setCurrentIndex(-1);
    m_zoneComboBox->setEditText(QString());
    const int n = m_zoneComboBox->count();
    // Up to seven items the list has room for one more than it holds: 5 items give 6 rows. From
    // eight items on it stays at 9 rows and scrolls.
    m_zoneComboBox->setMaxVisibleItems(n > 7 ? 9 : n + 1);
}

void TA_Form::addBtnClick() {
    const QString text = m_zoneComboBox->currentText();
    // Tested before addRef(), which would report an empty text as BadText and so lead to the
    // conversion error instead of this message.
    if (text.isEmpty()) {
        prompter().message(QStringLiteral("Не опреленен номер ШС!"), GrnCaption, GrnWarnFlags);
        return;
    }
    // Without a selection this is -1, for which the model has no entry, so the call ends as
    // NoEntry without a message.
    const int index = m_listGRN->currentRow();
    int slot = -1;
    switch (m_model.addRef(index, text, &slot)) {
    case Tav8Model::AddResult::NoEntry:
        return;
    case Tav8Model::AddResult::BadText:
        prompter().message(conversionErrorText(text), profile().title, BadRefFlags);
        return;
    case Tav8Model::AddResult::NoSuchZone:
        prompter().message(QStringLiteral("ШС %1 не существует").arg(text), GrnCaption,
                           GrnWarnFlags);
        return;
    case Tav8Model::AddResult::NotConnected:
        prompter().message(QStringLiteral("ШС %1 не подключен").arg(text), GrnCaption,
                           GrnWarnFlags);
        return;
    case Tav8Model::AddResult::Full:
        prompter().message(QStringLiteral("Больше добавлять ШС нельзя!"), GrnCaption, GrnWarnFlags);
        return;
    case Tav8Model::AddResult::Added:
        // The cell shows the stored reference, not the typed text: "00_1" appears as "00_01". Slot
        // 9 is column 1, row 1.
        m_grnGrid->setCells(slot % 8, slot / 8,
                            zoneRefText(m_model.grn(index)->Refs[size_t(slot)]));
        return;
    }
}

void TA_Form::delBtnClick() {
    int col = m_grnGrid->currentColumn();
    int row = m_grnGrid->currentRow();
    // A grid without a current cell counts as if the first cell were selected, so slot 0 is freed.
    if (col < 0 || row < 0) {
        col = 0;
        row = 0;
    }
    // Column 3 in row 1 is slot 3 + 8 = 11. The cell is emptied only if the model has freed the
    // slot, and the other references keep their places.
    if (m_model.deleteRef(m_listGRN->currentRow(), col + 8 * row))
        m_grnGrid->setCells(col, row, QString());
}

void TA_Form::logGroupClick() {
    // While the form itself sets the radio group to show a loaded logic, nothing may be stored
    // back.
    if (m_logicShowOnly)
        return;
    m_model.setLogic(m_listGRN->currentRow(), static_cast<quint8>(m_logGroup->itemIndex() + 1));
}

// ---- write list and load ----

bool TA_Form::buildWriteList(WriteList& out) {
    Tav8Map::buildWriteList(general(), m_model, out);
    return true;
}

int TA_Form::decodeRecord(const std::vector<DevFrame>& records, int pos) {
    // The decoder exists only while applyRecords() is walking a file; at other times this returns
    // 1 and changes nothing.
    return m_decoder ? m_decoder->step(records, pos) : 1;
}

void TA_Form::applyRecords(const std::vector<DevFrame>& records) {
    // The whole file is read into fresh lists first; the lists of the form are replaced only
    // when the walk is complete, and the controls then follow in the order of the records.
    m_decoder = std::make_unique<Tav8Map::Decoder>();
    ConfiguratorWindow::applyRecords(records);
    // Taking the decoder out of the member ends the decoding state, while the local pointer keeps
    // the operations alive for the loop below.
    std::unique_ptr<Tav8Map::Decoder> decoder = std::move(m_decoder);
    // The new model must be in place before the ticks and operations, because syncTicks() and the
    // handlers called by applyLoadOp() read m_model.
    m_model = decoder->takeModel();
    // Runs before the operations, since listDVClick() shows an expander only if its row is ticked.
    syncTicks();
    for (const Tav8Map::LoadOp& op : decoder->ops())
        applyLoadOp(op);
    // The panel's grid, the expander shown and the output module shown follow the new lists.
    const ModuleEntry& p = m_model.panel();
    m_zoneGrid->setMasks(p.ZoneOnMask, p.ZoneNcMask);
    listDVClick();
    // listGRNClick() sets the radio group from the entry. With the flag up, the logic byte read
    // from the file is not overwritten with the radio index plus 1.
    m_logicShowOnly = true;
    listGRNClick();
    m_logicShowOnly = false;
}

void TA_Form::syncTicks() {
    for (int k = 0; k < MaxExpanders; ++k)
        m_listDV->setChecked(k, m_model.hasModule(k + 1));
    // Item 0 is included here, because a file can bring an entry for it although the form cannot
    // create one.
    for (int n = 0; n < GrnItems; ++n)
        m_listGRN->setChecked(n, m_model.hasGrn(n));
}

void TA_Form::applyLoadOp(const Tav8Map::LoadOp& op) {
    using Op = Tav8Map::LoadOp;
    switch (op.kind) {
    case Op::Channels:
    case Op::RstSensor:
    case Op::Period:
    case Op::SysCode:
    case Op::CodeTest:
    case Op::Bell:
    case Op::Mode:
        m_page->apply(op.general());
        break;
    case Op::Sensitivity:
        // The sensitivity has no place in m_model: the grid is its only store, and general() reads
        // it back from there for a write.
        m_zoneGrid->setSensitivity(op.a, op.text);
        break;
    case Op::SelectFirstExpander:
        // selectItem() blocks the list's signal, so the click handler has to be called explicitly
        // to show the expander.
        selectItem(m_listDV, 0);
        listDVClick();
        break;
    case Op::ShowLogic:
        // The model is already complete, so the entry gives the module's final logic. An operation
        // for a module without an entry changes nothing.
        if (const GrnEntry* g = m_model.grn(op.a)) {
            m_listGRN->setChecked(op.a, true);
            showLogic(g->Logic);
        }
        break;
    }
}
