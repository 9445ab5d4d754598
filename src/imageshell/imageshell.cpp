#include "imageshell.h"
#include "instancelock.h"
#include "ipv4.h"
#include "pumpwait.h"
#include "shellprompts.h"
#include "widgets.h"
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTime>
#include <QVBoxLayout>
#include <algorithm>

bool confirmRemoteCaller(Prompter& prompter, const QString& address, quint16 port) {
    return prompter.message(
               QStringLiteral("IP-адрес удаленного ППК ") + address + QLatin1Char(':') +
                   QString::number(port) + QStringLiteral(". Продолжить?"),
               QStringLiteral("Удаленное конфигурирование"), 0x40034) == MsgResult::Yes;
}

namespace {
const QString PanelArmedText = QStringLiteral("ППК под охраной. Конфигурирование запрещено.");
const QString PanelArmedCaption = QStringLiteral("Конфигурирование ППК");
constexpr quint32 PanelArmedFlags = 0x40030;
} // namespace

void tellPanelArmed(BoxQueue& boxes, std::function<bool()> holds) {
    boxes.tell(PanelArmedText, PanelArmedCaption, PanelArmedFlags, std::move(holds));
}

std::optional<quint32> askPanelAddress(Prompter& prompter, const QString& offer, QString& typed,
                                       const QString& prompt) {
    const std::optional<QString> answer =
        prompter.inputBox(QStringLiteral("Работа по ЛВС"), prompt, offer);
    if (!answer)
        return std::nullopt;
    typed = *answer;
    if (typed.isEmpty()) {
        prompter.message(QStringLiteral("Проверьте IP-адрес ППК."), QStringLiteral("Ошибка"),
                         0x40010);
        return std::nullopt;
    }
    const quint32 ip = TextToIp(typed);
    if (ip == 0) {
        prompter.message(QStringLiteral("Недопустимый IP-адрес ППК."), QStringLiteral("Ошибка"),
                         0x40010);
        return std::nullopt;
    }
    return ip;
}

QString channelCheckText(int code) {
    const int number = code & 7;
    switch (code & 0x70) {
    case 0x10: {
        static const char* const t[] = {
            "Проверьте первый номера Sim1 GSM-канала!", "Проверьте второй номера Sim1 GSM-канала!",
            "Проверьте первый номера Sim2 GSM-канала!", "Проверьте второй номера Sim2 GSM-канала!"};
        return number >= 1 && number <= 4 ? QString::fromUtf8(t[number - 1]) : QString();
    }
    case 0x20: {
        static const char* const t[] = {"Проверьте APN_VPN и VPN IP1 Sim1 GPRS-канала!",
                                        "Проверьте APN_VPN и VPN IP2 Sim1 GPRS-канала!",
                                        "Проверьте APN_PBL и PBL IP Sim1 GPRS-канала!",
                                        "Проверьте APN_VPN и VPN IP1 Sim2 GPRS-канала!",
                                        "Проверьте APN_VPN и VPN IP2 Sim2 GPRS-канала!",
                                        "Проверьте APN_PBL и PBL IP Sim2 GPRS-канала!"};
        return number >= 1 && number <= 6 ? QString::fromUtf8(t[number - 1]) : QString();
    }
    case 0x30:
        return QStringLiteral("Проверьте заполнение обязательных полей Ethernet-канала!");
    default:
        return QString();
    }
}

QString channelCheckCaption(int code) {
    switch (code & 0x70) {
    case 0x20:
        return QStringLiteral("Ошибка описания GPRS-канала");
    case 0x30:
        return QStringLiteral("Ошибка описания Ethernet-канала");
    default:
        return QStringLiteral("Ошибка описания GSM-канала");
    }
}

bool claimImageInstance(InstanceLock& lock, Prompter& prompter, const ImageShellProfile& profile) {
    return claimSingleInstance(lock, prompter, profile.secondStartFlags);
}

StatusLight::StatusLight(QWidget* parent) : QLabel(parent) {
    setFixedSize(14, 14);
    setLit(false);
}

void StatusLight::setLit(bool on) {
    m_lit = on;
    setStyleSheet(on ? QStringLiteral("background: #00c000; border: 1px solid gray; "
                                      "border-radius: 7px;")
                     : QStringLiteral("background: #004000; border: 1px solid gray; "
                                      "border-radius: 7px;"));
}

ImageShell::ImageShell(const ImageShellProfile& profile, Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), m_profile(profile), m_boxes(prompter) {
    setObjectName(QStringLiteral("A_Form"));
    setWindowTitle(profile.caption);
    // Only the system menu: no minimise or maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* menu = menuBar();
    menu->setObjectName(QStringLiteral("MainMenu"));
    m_itemLink = menu->addMenu(QStringLiteral("Связь с ППК"));
    m_itemLink->setObjectName(QStringLiteral("ItemLink"));
    m_n1 = m_itemLink->addMenu(QStringLiteral("Локальная"));
    m_n1->setObjectName(QStringLiteral("N1"));
    m_usb2 = m_n1->addAction(QStringLiteral("USB"));
    m_usb2->setObjectName(QStringLiteral("USB2"));
    m_lan3 = m_n1->addAction(QStringLiteral("LAN"));
    m_lan3->setObjectName(QStringLiteral("LAN3"));
    m_n2 = m_itemLink->addAction(QStringLiteral("Удаленная"));
    m_n2->setObjectName(QStringLiteral("N2"));
    auto addItem = [menu](const char* name, const QString& text) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    m_itemWr = addItem("ItemWr", QStringLiteral("Записать"));
    m_itemRead = addItem("ItemRead", QStringLiteral("Прочитать"));
    m_itemSave = addItem("ItemSave", QStringLiteral("Сохранить"));
    m_itemLoad = addItem("ItemLoad", QStringLiteral("Загрузить"));
    m_itemDefault = addItem("ItemDefault", QStringLiteral("Заводские установки"));
    m_itemExit = addItem("ItemExit", QStringLiteral("Выход"));
    m_itemWr->setEnabled(false);
    m_itemRead->setEnabled(false);
    connect(m_itemExit, &QAction::triggered, this, &QWidget::close);

    auto* central = new QWidget(this);
    auto* lay = new QVBoxLayout(central);
    lay->setContentsMargins(4, 4, 4, 4);

    auto* sb = new QWidget(central);
    sb->setObjectName(QStringLiteral("SB"));
    auto* sbLay = new QHBoxLayout(sb);
    sbLay->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < std::max(1, profile.statusPanels); ++i) {
        auto* panel = new QLabel(sb);
        panel->setObjectName(QStringLiteral("SB%1").arg(i));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setStyleSheet(QStringLiteral("color: red;"));
        panel->setMinimumWidth(120);
        sbLay->addWidget(panel, i == 0 ? 1 : 0);
        m_sb << panel;
    }

    m_pageConfig = new QTabWidget(central);
    m_pageConfig->setObjectName(QStringLiteral("PageConfig"));
    m_pageConfig->setTabPosition(QTabWidget::South);

    m_wrBtn = new QPushButton(QStringLiteral("Записать"), central);
    m_wrBtn->setObjectName(QStringLiteral("WrBtn"));
    m_wrBtn->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    m_wrBtn->hide();
    m_gauge = new QProgressBar(central);
    m_gauge->setObjectName(QStringLiteral("Gauge"));
    m_gauge->setRange(0, 100);
    m_gauge->setValue(0);
    m_gauge->hide();

    m_helpPnl = new QLabel(central);
    m_helpPnl->setObjectName(QStringLiteral("HelpPnl"));
    m_helpPnl->setFrameShape(QFrame::StyledPanel);
    m_clock = new QLabel(central);
    m_clock->setObjectName(QStringLiteral("RxClock1"));
    m_clock->setFrameShape(QFrame::StyledPanel);
    m_whoLbl = new StatusLight(central);
    m_whoLbl->setObjectName(QStringLiteral("WhoLbl"));

    auto* bottom = new QHBoxLayout;
    if (profile.statusOnTop) {
        lay->addWidget(sb);
        lay->addWidget(m_pageConfig);
        bottom->addWidget(m_helpPnl, 1);
        bottom->addWidget(m_clock);
        bottom->addWidget(m_whoLbl);
        lay->addLayout(bottom);
    } else {
        lay->addWidget(m_pageConfig);
        lay->addWidget(m_helpPnl);
        bottom->addWidget(sb, 1);
        bottom->addWidget(m_whoLbl);
        bottom->addWidget(m_clock);
        lay->addLayout(bottom);
    }
    setCentralWidget(central);

    auto tick = [this] {
        m_clock->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    };
    tick();
    connect(&m_clockTimer, &QTimer::timeout, this, tick);
    m_clockTimer.start(1000);
}

ImageShell::~ImageShell() = default;

void ImageShell::disableUi() {
    m_wrBtn->hide();
    m_wrBtn->setEnabled(false);
    m_itemLink->setEnabled(false);
    m_itemLink->menuAction()->setEnabled(false);
    for (QAction* a : {m_itemWr, m_itemRead, m_itemLoad, m_itemSave, m_itemDefault})
        a->setEnabled(false);
}

void ImageShell::enableUi() {
    m_wrBtn->show();
    m_wrBtn->setEnabled(true);
    m_itemLink->setEnabled(true);
    m_itemLink->menuAction()->setEnabled(true);
    for (QAction* a : {m_itemWr, m_itemRead, m_itemLoad, m_itemSave, m_itemDefault})
        a->setEnabled(true);
}

bool ImageShell::waitTicks(int n) {
    for (int i = 0; i <= n; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (m_closing)
            return false;
        if (!PumpWait::waitMs(10) || m_closing)
            return false;
    }
    return !m_closing;
}

void ImageShell::finishEdits() {
    for (StringGrid* g : findChildren<StringGrid*>())
        g->finishEditing();
    for (SpinEdit* s : findChildren<SpinEdit*>())
        s->commit();
}

void ImageShell::setStatusText(const QString& text) {
    m_sb.first()->setText(text);
}

QString ImageShell::statusText() const {
    return m_sb.first()->text();
}

void ImageShell::setHelpText(const QString& text) {
    if (m_helpPnl->text() != text)
        m_helpPnl->setText(text);
}

void ImageShell::centreOnScreen() {
    adjustSize();
    ::centreOnScreen(*this);
}

void ImageShell::fixSizeWithShown(const QList<QWidget*>& optional) {
    QList<bool> hidden;
    for (QWidget* w : optional) {
        hidden << w->isHidden();
        w->show();
    }
    centralWidget()->layout()->activate();
    const QSize size = sizeHint().expandedTo(minimumSizeHint());
    for (int i = 0; i < optional.size(); ++i)
        optional[i]->setHidden(hidden[i]);
    setFixedSize(size);
}

void ImageShell::closeEvent(QCloseEvent* e) {
    if (m_closing || formCloseQuery()) {
        e->accept();
        return;
    }
    e->ignore();
}

bool ImageShell::formCloseQuery() {
    if (m_askingClose)
        return false;
    m_askingClose = true;
    const bool yes = confirmExit(m_boxes, m_profile.exitFlags);
    m_askingClose = false;
    if (!yes)
        return false;
    // Closing the ports and freeing the list may fail without stopping the exit. No box that
    // is still waiting for its turn is shown any more.
    m_boxes.close();
    emit closingConfirmed();
    onClosing();
    m_closing = true;
    PumpWait::setClosing(true);
    QMetaObject::invokeMethod(
        this, [this] { emit ended(); }, Qt::QueuedConnection);
    return true;
}
