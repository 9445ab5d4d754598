#include "configwindow.h"
#include "pumpwait.h"
#include "shellprompts.h"
#include "widgets.h"
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QTime>
#include <QVBoxLayout>
#include <algorithm>

ConfiguratorWindow::ConfiguratorWindow(const ConfProfile& profile, ComPort& port,
                                       Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), m_profile(profile), m_port(port), m_prompter(prompter),
      m_link(profile, port, prompter, *this, m_writeList) {
    setObjectName(QStringLiteral("A_Form"));
    setWindowTitle(profile.caption);
    // Only the system menu: no minimise or maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* menu = menuBar();
    menu->setObjectName(QStringLiteral("MainMenu"));
    auto addItem = [menu](const QString& name, const QString& text) {
        QAction* a = menu->addAction(text);
        a->setObjectName(name);
        return a;
    };
    m_itemWr = addItem(QStringLiteral("ItemWr"), QStringLiteral("Записать"));
    addItem(QStringLiteral("Spacer1"), QStringLiteral(" "))->setEnabled(false);
    m_itemSave = addItem(QStringLiteral("ItemSave"), QStringLiteral("Сохранить"));
    m_itemLoad = addItem(QStringLiteral("ItemLoad"), QStringLiteral("Загрузить"));
    addItem(QStringLiteral("Spacer2"), QString())->setEnabled(false);
    m_itemDefault = addItem(QStringLiteral("ItemDefault"), QStringLiteral("Заводские установки"));
    addItem(QStringLiteral("Spacer3"), QStringLiteral(" "));
    m_itemExit = addItem(QStringLiteral("ItemExit"), QStringLiteral("Выход"));
    m_itemWr->setEnabled(profile.itemWrEnabledAtStart);
    connect(m_itemWr, &QAction::triggered, this, &ConfiguratorWindow::itemWrClick);
    connect(m_itemSave, &QAction::triggered, this, &ConfiguratorWindow::itemSaveClick);
    connect(m_itemLoad, &QAction::triggered, this, &ConfiguratorWindow::itemLoadClick);
    connect(m_itemDefault, &QAction::triggered, this, &ConfiguratorWindow::itemDefaultClick);
    connect(m_itemExit, &QAction::triggered, this, &ConfiguratorWindow::itemExitClick);

    auto* central = new QWidget(this);
    auto* lay = new QVBoxLayout(central);
    lay->setContentsMargins(4, 4, 4, 4);
    m_pageConfig = new QTabWidget(central);
    m_pageConfig->setObjectName(QStringLiteral("PageConfig"));
    m_pageConfig->setTabPosition(QTabWidget::South);
    lay->addWidget(m_pageConfig);

    m_wrBtn = new QPushButton(QStringLiteral("Записать"), central);
    m_wrBtn->setObjectName(QStringLiteral("WrBtn"));
    m_wrBtn->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    m_wrBtn->setEnabled(false);
    connect(m_wrBtn, &QPushButton::clicked, this, &ConfiguratorWindow::wrBtnClick);
    m_gauge = new QProgressBar(central);
    m_gauge->setObjectName(QStringLiteral("Gauge"));
    m_gauge->setRange(0, 100);
    m_gauge->setValue(0);
    // Hidden, the gauge keeps its room, so the write button beside it does not move or grow
    // each time the link comes and goes.
    keepRoomWhenHidden(m_gauge);
    m_gauge->hide();

    auto* statusLine = new QHBoxLayout;
    m_sb = new QLabel(central);
    m_sb->setObjectName(QStringLiteral("SB"));
    m_sb->setStyleSheet(QStringLiteral("color: red;"));
    m_sb->setFrameShape(QFrame::StyledPanel);
    m_sb->setMinimumWidth(120);
    m_clock = new QLabel(central);
    m_clock->setObjectName(QStringLiteral("RxClock1"));
    m_clock->setFrameShape(QFrame::StyledPanel);
    m_helpPnl = new QLabel(central);
    m_helpPnl->setObjectName(QStringLiteral("HelpPnl"));
    m_helpPnl->setFrameShape(QFrame::StyledPanel);
    statusLine->addWidget(m_sb);
    statusLine->addWidget(m_clock);
    statusLine->addWidget(m_helpPnl, 1);
    lay->addLayout(statusLine);
    setCentralWidget(central);

    auto tick = [this] {
        m_clock->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    };
    tick();
    connect(&m_clockTimer, &QTimer::timeout, this, tick);
    m_clockTimer.start(1000);
}

ConfiguratorWindow::~ConfiguratorWindow() = default;

bool ConfiguratorWindow::formCreate() {
    m_link.openAtCreate();
    onFormCreate();
    if (m_pageConfig->count() > 0)
        m_pageConfig->setCurrentIndex(0);
    if (m_profile.setDefaultsInCreate)
        setDefaults();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    return !m_closeConfirmed;
}

bool ConfiguratorWindow::formShow() {
    if (m_closeConfirmed)
        return false;
    itemDefaultClick();
    if (m_link.offline())
        return true;
    if (m_profile.checkPortAtShow && !m_link.ensureOpen()) {
        m_prompter.message(QStringLiteral("Нет доступного Com-порта!"),
                           QStringLiteral("Оборудование"), m_profile.errorFlags);
        // Ends at once, without the close question.
        m_closeConfirmed = true;
        m_link.closePort();
        PumpWait::setClosing(true);
        QMetaObject::invokeMethod(
            this, [this] { emit ended(); }, Qt::QueuedConnection);
        hide();
        return false;
    }
    beforeFirstPoll();
    m_link.firstPoll();
    return true;
}

void ConfiguratorWindow::setHelpText(const QString& text) {
    if (m_helpPnl->text() != text)
        m_helpPnl->setText(text);
}

void ConfiguratorWindow::setStatusText(const QString& text) {
    m_sb->setText(text);
}
void ConfiguratorWindow::setWrBtnEnabled(bool on) {
    m_wrBtn->setEnabled(on);
}
void ConfiguratorWindow::setItemWrEnabled(bool on) {
    m_itemWr->setEnabled(on);
}
void ConfiguratorWindow::setGaugeVisible(bool on) {
    m_gauge->setVisible(on);
}

void ConfiguratorWindow::setGaugeValue(int percent) {
    if (m_gauge->value() != percent) {
        m_gauge->setValue(percent);
        m_gauge->repaint();
    }
}

void ConfiguratorWindow::makeTopMost() {
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (visible)
        show();
}

void ConfiguratorWindow::requestClose() {
    if (isVisible())
        close();
    else
        formCloseQuery();
}

void ConfiguratorWindow::reserveRoomForHiddenTabs() {
    // A tab control sizes itself by the pages whose tabs are shown; the forms show and hide
    // tabs as the user works, so each one keeps the room of all its pages from the start.
    for (QTabWidget* tabs : findChildren<QTabWidget*>()) {
        QList<int> hidden;
        for (int i = 0; i < tabs->count(); ++i)
            if (!tabs->isTabVisible(i))
                hidden << i;
        if (hidden.isEmpty())
            continue;
        const QSignalBlocker hold(tabs);
        for (int i : hidden)
            tabs->setTabVisible(i, true);
        const QSize all = tabs->sizeHint();
        for (int i : hidden)
            tabs->setTabVisible(i, false);
        tabs->setMinimumSize(all);
    }
}

void ConfiguratorWindow::showEvent(QShowEvent* e) {
    // The window is polished by now, but its layout may not have sized it yet: it is run
    // first, so the window is centred by its final size, frame included where the frame is
    // known. A window larger than the screen keeps its title bar on it.
    if (!m_placed) {
        m_placed = true;
        reserveRoomForHiddenTabs();
        layout()->activate();
        ::centreOnScreen(*this);
    }
    QMainWindow::showEvent(e);
}

void ConfiguratorWindow::closeEvent(QCloseEvent* e) {
    if (m_closeConfirmed || formCloseQuery()) {
        e->accept();
        return;
    }
    e->ignore();
}

bool ConfiguratorWindow::formCloseQuery() {
    if (m_closeConfirmed)
        return true;
    if (m_askingClose)
        return false;
    m_askingClose = true;
    const bool yes = confirmExit(m_prompter, m_profile.exitFlags);
    m_askingClose = false;
    if (!yes)
        return false;
    m_closeConfirmed = true;
    onClosing();
    if (!m_link.offline() || m_profile.closePortWhenOffline)
        m_link.closePort();
    m_writeList.clear();
    PumpWait::setClosing(true);
    QMetaObject::invokeMethod(
        this, [this] { emit ended(); }, Qt::QueuedConnection);
    return true;
}

void ConfiguratorWindow::beforeItemWr() {
    if (m_pageConfig->count() > 0)
        m_pageConfig->setCurrentIndex(0);
}

void ConfiguratorWindow::itemWrClick() {
    beforeItemWr();
    wrBtnClick();
}

void ConfiguratorWindow::finishCellEdits() {
    for (StringGrid* g : findChildren<StringGrid*>())
        g->finishEditing();
    for (SpinEdit* s : findChildren<SpinEdit*>())
        s->commit();
}

void ConfiguratorWindow::itemDefaultClick() {
    finishCellEdits();
    setDefaults();
}

void ConfiguratorWindow::wrBtnClick() {
    finishCellEdits();
    if (m_saveToFile && m_link.writing()) {
        // A save while a write runs builds a list of its own; the write goes on with the
        // records it started with.
        m_saveToFile = false;
        WriteList own;
        if (buildWriteList(own))
            writeSaveFile(own);
        return;
    }
    m_writeList.clear();
    m_link.resetSentBytes();
    // The list is built completely before it replaces the write list, so a reply handled
    // while a check's message box is open never sends a record of a half-built list.
    WriteList built;
    if (!buildWriteList(built)) {
        m_saveToFile = false;
        return;
    }
    m_writeList = std::move(built);
    if (m_saveToFile) {
        m_saveToFile = false;
        writeSaveFile(m_writeList);
        return;
    }
    m_link.startWrite();
}

void ConfiguratorWindow::writeSaveFile(const WriteList& list) {
    QString error;
    if (!writeConfigFile(m_savePath, encodeConfigFile(m_profile.signature, list), &error))
        m_prompter.message(QStringLiteral("Ошибка ввода-вывода: %1").arg(error),
                           QStringLiteral("Сохранение конфигурации"), m_profile.errorFlags);
}

bool ConfiguratorWindow::prepareSave(QString* preset) {
    *preset = m_profile.savePreset;
    return true;
}

void ConfiguratorWindow::itemSaveClick() {
    // The signature is code page 1251 text: without the converter it is missing, and a file
    // without it could never be loaded again.
    if (m_profile.signature.bytes.size() != DevFrame::Size) {
        m_prompter.message(
            QStringLiteral("Сохранение невозможно: в системе нет кодовой страницы 1251, "
                           "которой записана подпись файла конфигурации."),
            QStringLiteral("Сохранение конфигурации"), m_profile.errorFlags);
        return;
    }
    QString preset;
    if (!prepareSave(&preset))
        return;
    const auto path = m_prompter.saveFile({m_profile.saveFilter, m_profile.defaultExt, preset});
    if (!path)
        return;
    m_saveToFile = true;
    m_savePath = *path;
    wrBtnClick();
    m_saveToFile = false;
}

void ConfiguratorWindow::itemLoadClick() {
    const auto path = m_prompter.openFile({m_profile.openFilter, m_profile.defaultExt, {}});
    if (!path)
        return;
    loadFile(*path);
}

void ConfiguratorWindow::loadFile(const QString& path) {
    finishCellEdits();
    // The file's records take the write list's place: a running write ends first, and says
    // that it did not complete.
    m_link.abandonWrite();
    m_writeList.clear();
    const CfgReadResult r = readConfigFile(path, m_profile.signature);
    switch (r.status) {
    case CfgReadResult::IoError:
        m_prompter.message(QStringLiteral("Ошибка ввода-вывода: %1").arg(r.error),
                           QStringLiteral("Загрузка конфигурации"), m_profile.errorFlags);
        return;
    case CfgReadResult::BadSignature:
        m_prompter.message(m_profile.badSignatureText, m_profile.badSignatureCaption,
                           m_profile.errorFlags);
        return;
    case CfgReadResult::Ok:
        break;
    }
    applyRecords(r.records);
}

void ConfiguratorWindow::applyRecords(const std::vector<DevFrame>& records) {
    const int n = static_cast<int>(records.size());
    int pos = 0;
    while (pos < n) {
        const int taken = decodeRecord(records, pos);
        pos += taken > 0 ? taken : 1;
    }
}
