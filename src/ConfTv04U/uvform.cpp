#include "uvform.h"
#include "inputguards.h"
#include "uvtransfer.h"
#include "widgets.h"
#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QLineEdit* makeEdit(const QString& name, int maxLength, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

SpinEdit* makeSpin(const QString& name, double min, double max, double step, QWidget* parent) {
    auto* s = new SpinEdit(min, max, step, 0, parent);
    s->setObjectName(name);
    return s;
}

RadioGroup* makeGroup(const QString& name, const QString& caption, const QStringList& items,
                      QWidget* parent, int columns = 1) {
    auto* g = new RadioGroup(caption, items, columns, parent);
    g->setObjectName(name);
    return g;
}

QCheckBox* makeCheck(const QString& name, const QString& text, QWidget* parent) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    return c;
}

QGroupBox* makeBox(const QString& name, const QString& caption, QWidget* parent) {
    auto* g = new QGroupBox(caption, parent);
    g->setObjectName(name);
    return g;
}

// Telephone number keys: Ctrl+C, Backspace, Ctrl+V, Ctrl+X, '#', '+' and the digits.
bool phoneKey(QChar c) {
    const char16_t u = c.unicode();
    return u == 3 || u == 8 || u == 22 || u == 24 || u == '#' || u == '+' || (u >= '0' && u <= '9');
}

// Address keys: the same with '.' in place of '+'.
bool ipKey(QChar c) {
    const char16_t u = c.unicode();
    return u == 3 || u == 8 || u == 22 || u == 24 || u == '#' || u == '.' || (u >= '0' && u <= '9');
}

// Cell editors of the message grids take only what a text slot can hold.
class DeviceTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            installDeviceTextGuard(e);
        return w;
    }
};

// Reports mouse moves over a page that has no handler of its own for them.
class MoveFilter : public QObject {
public:
    MoveFilter(QObject* parent, std::function<void()> onMove)
        : QObject(parent), m_onMove(std::move(onMove)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseMove)
            m_onMove();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> m_onMove;
};

// Shows and hides a field's label with the field, for the fields the rules hide.
class LabelFollower : public QObject {
public:
    LabelFollower(QWidget* field, QWidget* label) : QObject(field), m_label(label) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::ShowToParent)
            m_label->show();
        else if (e->type() == QEvent::HideToParent)
            m_label->hide();
        return QObject::eventFilter(o, e);
    }

private:
    QWidget* m_label;
};

void labelFollowsField(QFormLayout* form, QWidget* field) {
    if (QWidget* label = form->labelForField(field))
        field->installEventFilter(new LabelFollower(field, label));
}

} // namespace

ImageShellProfile uvProfile() {
    ImageShellProfile p;
    p.mutexName = QStringLiteral("ConfT04U_QX");
    p.title = QStringLiteral("Таврис-04МЕ");
    p.caption = QStringLiteral("Конфигуратор ППКП Таврис-04 (универсал) (вер. 06.06.16)");
    // The close question of this program is not top-most.
    p.exitFlags = 0x124;
    p.secondStartFlags = 0x40010;
    p.statusPanels = 1;
    p.statusOnTop = false;
    return p;
}

UvForm::UvForm(Prompter& prompter, QWidget* parent) : ImageShell(uvProfile(), prompter, parent) {
    PageConfig = pageConfig();
    buildGeneralPage();
    buildMessagePage();
    buildChannelPage();
    connect(itemWr(), &QAction::triggered, this, &UvForm::itemWrClick);
    connect(itemSave(), &QAction::triggered, this, &UvForm::itemSaveClick);
    connect(itemLoad(), &QAction::triggered, this, &UvForm::itemLoadClick);
    connect(itemDefault(), &QAction::triggered, this, &UvForm::itemDefaultClick);
    connect(wrBtn(), &QPushButton::clicked, this, &UvForm::wrBtnClick);
    connectRules();
}

UvForm::~UvForm() = default;

void UvForm::buildGeneralPage() {
    SheetZone = new QWidget;
    SheetZone->setObjectName(QStringLiteral("SheetZone"));
    SheetZone->setMouseTracking(true);
    PageConfig->addTab(SheetZone, QStringLiteral("Общие установки"));
    auto* lay = new QGridLayout(SheetZone);

    auto* top = new QFormLayout;
    EditAccount = makeEdit(QStringLiteral("EditAccount"), 4, SheetZone);
    top->addRow(QStringLiteral("Номер ППК"), EditAccount);
    RstSensorEdit = makeSpin(QStringLiteral("RstSensorEdit"), 0, 60, 1, SheetZone);
    top->addRow(QStringLiteral("Отключение извещателей, сек"), RstSensorEdit);
    WaitNextEdit = makeSpin(QStringLiteral("WaitNextEdit"), 0, 120, 10, SheetZone);
    top->addRow(QStringLiteral("Ожидание, сек"), WaitNextEdit);
    EditTestTL = makeSpin(QStringLiteral("EditTestTL"), 0, 86400, 30, SheetZone);
    top->addRow(QStringLiteral("Период теста, сек"), EditTestTL);
    labelFollowsField(top, EditTestTL);
    OnPPK_Code = makeEdit(QStringLiteral("OnPPK_Code"), 2, SheetZone);
    top->addRow(QStringLiteral("Код \"Включение ППК\""), OnPPK_Code);
    Test_Code = makeEdit(QStringLiteral("Test_Code"), 2, SheetZone);
    top->addRow(QStringLiteral("Код теста"), Test_Code);
    // The port of both network links and of the remote channels.
    ConfPortEdit = makeEdit(QStringLiteral("ConfPortEdit"), 5, SheetZone);
    ConfPortEdit->setText(QStringLiteral("8990"));
    top->addRow(QStringLiteral("Порт PC-конфигуратора"), ConfPortEdit);
    lay->addLayout(top, 0, 0);

    ZoneGrid = new StringGrid(4, 5, SheetZone);
    ZoneGrid->setObjectName(QStringLiteral("ZoneGrid"));
    // Its cells toggle when selected: the arrows only move over them, typed keys toggle.
    ZoneGrid->setKeysToggle(true);
    ZoneGrid->setColumnWidths({60, 44, 64, 96});
    ZoneGrid->fitToContents();
    lay->addWidget(ZoneGrid, 1, 0);

    auto* groups = new QHBoxLayout;
    VerGroup = makeGroup(QStringLiteral("VerGroup"), QStringLiteral(" Верификация "),
                         {QStringLiteral("1/1"), QStringLiteral("2/1"), QStringLiteral("1/2")},
                         SheetZone, 3);
    BellGroup = makeGroup(QStringLiteral("BellGroup"), QStringLiteral("  Оповещатель  "),
                          {QStringLiteral("Подключен"), QStringLiteral("Отключен")}, SheetZone);
    SrnMode = makeGroup(QStringLiteral("SrnMode"), QStringLiteral(" Возобновление "),
                        {QStringLiteral("После сброса состояния \"Пожар\""),
                         QStringLiteral("После нового извещения \"Пожар\"")},
                        SheetZone);
    BellGroup->setItemIndex(0);
    SrnMode->setItemIndex(0);
    VerGroup->setItemIndex(0);
    BellGroup->hide();
    BellGroup->setEnabled(false);
    SrnMode->hide();
    SrnMode->setEnabled(false);
    groups->addWidget(VerGroup);
    groups->addWidget(BellGroup);
    groups->addWidget(SrnMode);
    lay->addLayout(groups, 2, 0);

    SysGrid = new StringGrid(3, 12, SheetZone);
    SysGrid->setObjectName(QStringLiteral("SysGrid"));
    SysGrid->setKeysToggle(true); // as ZoneGrid: a move over a code toggles nothing
    SysGrid->setColumnWidths({120, 100, 110});
    SysGrid->fitToContents();
    lay->addWidget(SysGrid, 0, 1, 3, 1);

    GrnOnGrid = new StringGrid(13, 5, SheetZone);
    GrnOnGrid->setObjectName(QStringLiteral("GrnOnGrid"));
    // As ZoneGrid: a move over the grid neither toggles a condition nor opens a time's box.
    GrnOnGrid->setKeysToggle(true);
    GrnOnGrid->setColumnWidths({44, 60, 34, 34, 34, 34, 60, 44, 44, 44, 44, 60, 60});
    GrnOnGrid->fitToContents();
    lay->addWidget(GrnOnGrid, 3, 0, 1, 2);

    // The shell's write button and gauge (both hidden at start) stand on this page.
    auto* bottom = new QHBoxLayout;
    wrBtn()->setParent(SheetZone);
    gauge()->setParent(SheetZone);
    gauge()->setFormat(QStringLiteral("%p%"));
    bottom->addWidget(wrBtn());
    bottom->addWidget(gauge(), 1);
    lay->addLayout(bottom, 4, 0, 1, 2);

    SheetZone->installEventFilter(new MoveFilter(this, [this] { setHelpText(QString()); }));
}

void UvForm::buildMessagePage() {
    MesSheet = new QWidget;
    MesSheet->setObjectName(QStringLiteral("MesSheet"));
    PageConfig->addTab(MesSheet, QStringLiteral("Текст извещения"));
    auto* lay = new QHBoxLayout(MesSheet);
    auto makeGrid = [this](const QString& name, int rows) {
        auto* g = new StringGrid(2, rows, MesSheet);
        g->setObjectName(name);
        g->setEditable(true);
        g->setItemDelegateForColumn(1, new DeviceTextDelegate(g));
        g->setColumnWidths({170, 230});
        g->fitToContents();
        return g;
    };
    AlarmMesGrid = makeGrid(QStringLiteral("AlarmMesGrid"), 11);
    SysMesGrid = makeGrid(QStringLiteral("SysMesGrid"), 8);
    lay->addWidget(AlarmMesGrid);
    lay->addWidget(SysMesGrid);
}

void UvForm::buildChannelPage() {
    SheetKS = new QWidget;
    SheetKS->setObjectName(QStringLiteral("SheetKS"));
    PageConfig->addTab(SheetKS, QStringLiteral("Каналы связи"));
    auto* lay = new QGridLayout(SheetKS);

    auto* kinds = makeBox(QStringLiteral("KindGroup"), QStringLiteral(" Канал передачи "), SheetKS);
    auto* kl = new QVBoxLayout(kinds);
    GSMBox = makeCheck(QStringLiteral("GSMBox"), QStringLiteral("GSM - канал"), kinds);
    GPRSBox = makeCheck(QStringLiteral("GPRSBox"), QStringLiteral("GPRS - канал"), kinds);
    EtherBox = makeCheck(QStringLiteral("EtherBox"), QStringLiteral("Ethernet"), kinds);
    VoiceBox = makeCheck(QStringLiteral("VoiceBox"), QStringLiteral("GSM - Речь"), kinds);
    AvtBox = makeCheck(QStringLiteral("AvtBox"), QStringLiteral("Автономный"), kinds);
    GSMBox->setChecked(true);
    GPRSBox->setChecked(true);
    EtherBox->setChecked(true);
    VoiceBox->setEnabled(false);
    for (QCheckBox* b : {GSMBox, GPRSBox, EtherBox, VoiceBox, AvtBox})
        kl->addWidget(b);
    lay->addWidget(kinds, 0, 0);

    SimCount = makeGroup(QStringLiteral("SimCount"), QStringLiteral("  Sim-карты "),
                         {QStringLiteral("Две Sim-карты"), QStringLiteral("Одна Sim-карта"),
                          QStringLiteral("Нет Sim-карт")},
                         SheetKS);
    SimCount->setItemIndex(1);
    lay->addWidget(SimCount, 1, 0);

    auto* side = new QVBoxLayout;
    ChList = new QPushButton(QStringLiteral("Список каналов"), SheetKS);
    ChList->setObjectName(QStringLiteral("ChList"));
    ChListBox = new QListWidget(SheetKS);
    ChListBox->setObjectName(QStringLiteral("ChListBox"));
    side->addWidget(ChList);
    side->addWidget(ChListBox);
    auto* macRow = new QFormLayout;
    EditMac = makeEdit(QStringLiteral("EditMac"), 10, SheetKS);
    macRow->addRow(QStringLiteral("Заводской номер"), EditMac);
    labelFollowsField(macRow, EditMac);
    PhCntrlEdit = makeEdit(QStringLiteral("PhCntrlEdit"), 13, SheetKS);
    macRow->addRow(QStringLiteral("Номер управления"), PhCntrlEdit);
    side->addLayout(macRow);
    chkGL = makeCheck(QStringLiteral("chkGL"), QStringLiteral("Передавать уровень GSM"), SheetKS);
    side->addWidget(chkGL);
    lay->addLayout(side, 2, 0);

    PageCh = new QTabWidget(SheetKS);
    PageCh->setObjectName(QStringLiteral("PageCh"));
    lay->addWidget(PageCh, 0, 1, 3, 1);
    buildGsmSheet();
    buildGprsSheet();
    buildEtherSheet();
    buildVoiceSheet();
    buildRemConfSheet();
    PageCh->hide();

    for (QLineEdit* e : {PGSM1, PGSM2, PGSM3, PGSM4, PGSMT, PhV1, PhV2, PhV3})
        installKeyFilter(e, phoneKey);
    for (QLineEdit* e :
         {EditIP, EditIP1, EditIP2, EditIP3, EditIP4, EditIP1_PCN, EditIP2_PCN, DHCP_IP, Shl_IP,
          ConfIPEdit, RemConfIPEdit, ConfEtherIPEdit, ConfEtherSlEdit})
        installKeyFilter(e, ipKey);
    // Texts that reach the device as bytes: a paste cannot bring in what they cannot hold.
    for (QLineEdit* e :
         {EditApn1, EditApn2, EditAPN_PBL1, EditAPN_PBL2, ConfAPNEdit, EditMac, EditAccount,
          PhCntrlEdit, PhBlkEdit, PhUnBlkEdit, PGSM1, PGSM2, PGSM3, PGSM4, PGSMT, PhV1, PhV2, PhV3})
        installDeviceTextGuard(e);
}

void UvForm::buildGsmSheet() {
    SheetGSM = new QWidget;
    SheetGSM->setObjectName(QStringLiteral("SheetGSM"));
    PageCh->addTab(SheetGSM, QStringLiteral("GSM"));
    auto* lay = new QVBoxLayout(SheetGSM);
    auto simGroup = [this](const QString& name, const QString& caption, QLineEdit*& first,
                           const QString& firstName, QLineEdit*& second,
                           const QString& secondName) {
        QGroupBox* g = makeBox(name, caption, SheetGSM);
        auto* f = new QFormLayout(g);
        first = makeEdit(firstName, 10, g);
        second = makeEdit(secondName, 10, g);
        f->addRow(QStringLiteral("Первый номер"), first);
        f->addRow(QStringLiteral("Второй номер"), second);
        return g;
    };
    GSM1 = simGroup(QStringLiteral("GSM1"), QStringLiteral(" Sim1 "), PGSM1,
                    QStringLiteral("PGSM1"), PGSM2, QStringLiteral("PGSM2"));
    GSM2 = simGroup(QStringLiteral("GSM2"), QStringLiteral(" Sim2 "), PGSM3,
                    QStringLiteral("PGSM3"), PGSM4, QStringLiteral("PGSM4"));
    lay->addWidget(GSM1);
    lay->addWidget(GSM2);
    auto* f = new QFormLayout;
    PGSMT = makeEdit(QStringLiteral("PGSMT"), 10, SheetGSM);
    f->addRow(QStringLiteral("Тестовый номер"), PGSMT);
    EditTestGSM = makeSpin(QStringLiteral("EditTestGSM"), 0, 7200, 1, SheetGSM);
    f->addRow(QStringLiteral("Интервал теста, с"), EditTestGSM);
    CountCallGSM = makeSpin(QStringLiteral("CountCallGSM"), 1, 255, 1, SheetGSM);
    f->addRow(QStringLiteral("Попыток дозвона"), CountCallGSM);
    lay->addLayout(f);
    GroupProtGSM = makeGroup(
        QStringLiteral("GroupProtGSM"), QStringLiteral(" Протокол "),
        {QStringLiteral("Автоматический CID"), QStringLiteral("Выборочный CID")}, SheetGSM);
    GroupProtGSM->setItemIndex(1);
    lay->addWidget(GroupProtGSM);
}

void UvForm::buildGprsSheet() {
    SheetGPRS = new QWidget;
    SheetGPRS->setObjectName(QStringLiteral("SheetGPRS"));
    PageCh->addTab(SheetGPRS, QStringLiteral("GPRS"));
    auto* lay = new QVBoxLayout(SheetGPRS);
    auto simGroup = [this](const QString& name, const QString& caption, QLineEdit*& apn,
                           const QString& apnName, QLineEdit*& ip1, const QString& ip1Name,
                           QLineEdit*& ip2, const QString& ip2Name, QLineEdit*& pbl,
                           const QString& pblName) {
        QGroupBox* g = makeBox(name, caption, SheetGPRS);
        auto* f = new QFormLayout(g);
        apn = makeEdit(apnName, 0, g);
        ip1 = makeEdit(ip1Name, 15, g);
        ip2 = makeEdit(ip2Name, 15, g);
        pbl = makeEdit(pblName, 0, g);
        f->addRow(QStringLiteral("APN_VPN"), apn);
        f->addRow(QStringLiteral("VPN IP1"), ip1);
        f->addRow(QStringLiteral("VPN IP2"), ip2);
        f->addRow(QStringLiteral("APN_PBL"), pbl);
        return g;
    };
    Lan1 = simGroup(QStringLiteral("Lan1"), QStringLiteral(" Sim1 "), EditApn1,
                    QStringLiteral("EditApn1"), EditIP1, QStringLiteral("EditIP1"), EditIP2,
                    QStringLiteral("EditIP2"), EditAPN_PBL1, QStringLiteral("EditAPN_PBL1"));
    Lan2 = simGroup(QStringLiteral("Lan2"), QStringLiteral(" Sim2 "), EditApn2,
                    QStringLiteral("EditApn2"), EditIP3, QStringLiteral("EditIP3"), EditIP4,
                    QStringLiteral("EditIP4"), EditAPN_PBL2, QStringLiteral("EditAPN_PBL2"));
    lay->addWidget(Lan1);
    lay->addWidget(Lan2);
    auto* f = new QFormLayout;
    EditIP = makeEdit(QStringLiteral("EditIP"), 15, SheetGPRS);
    f->addRow(QStringLiteral("PBL IP"), EditIP);
    PblPortEdit = makeEdit(QStringLiteral("PblPortEdit"), 5, SheetGPRS);
    f->addRow(QStringLiteral("Порт"), PblPortEdit);
    CountCallGPRS = makeSpin(QStringLiteral("CountCallGPRS"), 1, 16, 1, SheetGPRS);
    f->addRow(QStringLiteral("Попыток соединения"), CountCallGPRS);
    lay->addLayout(f);
    ProtVPN = makeGroup(QStringLiteral("ProtVPN"), QStringLiteral(" Протокол VPN "),
                        {QStringLiteral("UDP"), QStringLiteral("TCP")}, SheetGPRS, 2);
    ProtVPN->setItemIndex(0);
    lay->addWidget(ProtVPN);
    CId_A = makeCheck(QStringLiteral("CId_A"), QStringLiteral("Авто ContactId"), SheetGPRS);
    lay->addWidget(CId_A);
}

void UvForm::buildEtherSheet() {
    SheetEthernet = new QWidget;
    SheetEthernet->setObjectName(QStringLiteral("SheetEthernet"));
    PageCh->addTab(SheetEthernet, QStringLiteral("Ethernet"));
    auto* lay = new QVBoxLayout(SheetEthernet);
    auto* f = new QFormLayout;
    EditIP1_PCN = makeEdit(QStringLiteral("EditIP1_PCN"), 15, SheetEthernet);
    EditPort1_PCN = makeEdit(QStringLiteral("EditPort1_PCN"), 5, SheetEthernet);
    EditIP2_PCN = makeEdit(QStringLiteral("EditIP2_PCN"), 15, SheetEthernet);
    EditPort2_PCN = makeEdit(QStringLiteral("EditPort2_PCN"), 5, SheetEthernet);
    f->addRow(QStringLiteral("IP1 ПЦН"), EditIP1_PCN);
    f->addRow(QStringLiteral("Порт IP1"), EditPort1_PCN);
    f->addRow(QStringLiteral("IP2 ПЦН"), EditIP2_PCN);
    f->addRow(QStringLiteral("Порт IP2"), EditPort2_PCN);
    EditPort_Loc = makeEdit(QStringLiteral("EditPort_Loc"), 5, SheetEthernet);
    f->addRow(QStringLiteral("Локальный порт"), EditPort_Loc);
    CountCallEt = makeSpin(QStringLiteral("CountCallEt"), 1, 16, 1, SheetEthernet);
    f->addRow(QStringLiteral("Попыток соединения"), CountCallEt);
    lay->addLayout(f);
    DHCP_OnOff = makeGroup(QStringLiteral("DHCP_OnOff"), QStringLiteral("  DHCP  "),
                           {QStringLiteral("Выкл."), QStringLiteral("Вкл.")}, SheetEthernet, 2);
    DHCP_OnOff->setItemIndex(0);
    lay->addWidget(DHCP_OnOff);
    SetDHCP = makeBox(QStringLiteral("SetDHCP"), QStringLiteral(" Настройка "), SheetEthernet);
    auto* sf = new QFormLayout(SetDHCP);
    DHCP_IP = makeEdit(QStringLiteral("DHCP_IP"), 15, SetDHCP);
    Shl_IP = makeEdit(QStringLiteral("Shl_IP"), 15, SetDHCP);
    sf->addRow(QStringLiteral("IP ППК"), DHCP_IP);
    sf->addRow(QStringLiteral("Шлюз"), Shl_IP);
    lay->addWidget(SetDHCP);
    EtherProt = makeGroup(QStringLiteral("EtherProt"), QStringLiteral(" Протокол "),
                          {QStringLiteral("UDP"), QStringLiteral("TCP")}, SheetEthernet, 2);
    EtherProt->setItemIndex(0);
    lay->addWidget(EtherProt);
    CId_AE = makeCheck(QStringLiteral("CId_AE"), QStringLiteral("Авто ContactId"), SheetEthernet);
    lay->addWidget(CId_AE);
}

void UvForm::buildVoiceSheet() {
    SheetVoice = new QWidget;
    SheetVoice->setObjectName(QStringLiteral("SheetVoice"));
    PageCh->addTab(SheetVoice, QStringLiteral("Речь"));
    auto* lay = new QVBoxLayout(SheetVoice);
    auto* f = new QFormLayout;
    PhV1 = makeEdit(QStringLiteral("PhV1"), 10, SheetVoice);
    PhV2 = makeEdit(QStringLiteral("PhV2"), 10, SheetVoice);
    PhV3 = makeEdit(QStringLiteral("PhV3"), 10, SheetVoice);
    f->addRow(QStringLiteral("Первый номер"), PhV1);
    f->addRow(QStringLiteral("Второй номер"), PhV2);
    f->addRow(QStringLiteral("Третий номер"), PhV3);
    RepVEdit = makeSpin(QStringLiteral("RepVEdit"), 1, 255, 1, SheetVoice);
    f->addRow(QStringLiteral("Попыток дозвона"), RepVEdit);
    lay->addLayout(f);
    AvtProtGroup =
        makeGroup(QStringLiteral("AvtProtGroup"), QStringLiteral(" Оповещение "),
                  {QStringLiteral("До первого принявшего"), QStringLiteral("Всем")}, SheetVoice);
    AvtProtGroup->setItemIndex(0);
    SendEvAs = makeGroup(QStringLiteral("SendEvAs"), QStringLiteral(" Передавать "),
                         {QStringLiteral("Только СМС"), QStringLiteral("Только речевое сообщение"),
                          QStringLiteral("СМС и речевое сообщение")},
                         SheetVoice);
    SendEvAs->setItemIndex(0);
    lay->addWidget(AvtProtGroup);
    lay->addWidget(SendEvAs);
}

void UvForm::buildRemConfSheet() {
    RemConfSheet = new QWidget;
    RemConfSheet->setObjectName(QStringLiteral("RemConfSheet"));
    PageCh->addTab(RemConfSheet, QStringLiteral("Удаленное конфигурирование"));
    auto* lay = new QVBoxLayout(RemConfSheet);

    ConfGPRSCheck =
        makeCheck(QStringLiteral("ConfGPRSCheck"), QStringLiteral(" Канал GPRS"), RemConfSheet);
    ConfGPRSCheck->setChecked(true);
    lay->addWidget(ConfGPRSCheck);
    ConfGPRSBox = makeBox(QStringLiteral("ConfGPRSBox"), QString(), RemConfSheet);
    auto* gf = new QFormLayout(ConfGPRSBox);
    ConfAPNEdit = makeEdit(QStringLiteral("ConfAPNEdit"), 0, ConfGPRSBox);
    ConfAPNEdit->setText(QStringLiteral("internet"));
    ConfIPEdit = makeEdit(QStringLiteral("ConfIPEdit"), 15, ConfGPRSBox);
    ConfIPEdit->setText(QStringLiteral("192.168.0.1"));
    gf->addRow(QStringLiteral("APN"), ConfAPNEdit);
    gf->addRow(QStringLiteral("IP конфигуратора"), ConfIPEdit);
    lay->addWidget(ConfGPRSBox);

    ConfEtherCheck = makeCheck(QStringLiteral("ConfEtherCheck"), QStringLiteral(" Канал Ethernet"),
                               RemConfSheet);
    lay->addWidget(ConfEtherCheck);
    ConfEtherBox = makeBox(QStringLiteral("ConfEtherBox"), QString(), RemConfSheet);
    auto* el = new QVBoxLayout(ConfEtherBox);
    GroupLocEther =
        makeBox(QStringLiteral("GroupLocEther"), QStringLiteral(" Локальное "), ConfEtherBox);
    auto* lf = new QFormLayout(GroupLocEther);
    ConfEtherIPEdit = makeEdit(QStringLiteral("ConfEtherIPEdit"), 15, GroupLocEther);
    ConfEtherSlEdit = makeEdit(QStringLiteral("ConfEtherSlEdit"), 15, GroupLocEther);
    lf->addRow(QStringLiteral("Локальный IP-адрес"), ConfEtherIPEdit);
    lf->addRow(QStringLiteral("Шлюз"), ConfEtherSlEdit);
    el->addWidget(GroupLocEther);
    auto* rf = new QFormLayout;
    RemConfIPEdit = makeEdit(QStringLiteral("RemConfIPEdit"), 15, ConfEtherBox);
    RemConfIPEdit->setText(QStringLiteral("192.168.0.1"));
    rf->addRow(QStringLiteral("IP конфигуратора"), RemConfIPEdit);
    el->addLayout(rf);
    ConfEtherBox->hide();
    lay->addWidget(ConfEtherBox);

    auto* f = new QFormLayout;
    PhBlkEdit = makeEdit(QStringLiteral("PhBlkEdit"), 13, RemConfSheet);
    PhUnBlkEdit = makeEdit(QStringLiteral("PhUnBlkEdit"), 13, RemConfSheet);
    f->addRow(QStringLiteral("Номер блокирования"), PhBlkEdit);
    f->addRow(QStringLiteral("Номер разблокирования"), PhUnBlkEdit);
    lay->addLayout(f);
    lay->addStretch(1);
}

// ---- Shell ----

void UvForm::formCreate() {
    const QStringList zoneHead = {QStringLiteral("   Зона"), QStringLiteral(" Вкл."),
                                  QStringLiteral("  Вериф."), QStringLiteral("Извещатель")};
    for (int c = 0; c < zoneHead.size(); ++c)
        ZoneGrid->setCells(c, 0, zoneHead[c]);
    for (int z = 1; z <= 4; ++z)
        ZoneGrid->setCells(0, z, QStringLiteral("    Z%1").arg(z, 1, 16));

    SysGrid->setCells(0, 0, QStringLiteral("   Извещение"));
    SysGrid->setCells(1, 0, QStringLiteral("  Неисправен"));
    SysGrid->setCells(2, 0, QStringLiteral(" Восстановлен"));
    const QStringList sysRows = {QStringLiteral("Тампер бокса"),   QStringLiteral("Разряд АБ"),
                                 QStringLiteral("Емкость АБ"),     QStringLiteral("Заряд. уст-во"),
                                 QStringLiteral("Сеть 220В"),      QStringLiteral("GSM"),
                                 QStringLiteral("GPRS"),           QStringLiteral("Ethernet"),
                                 QStringLiteral("Предохранитель"), QStringLiteral("Оповещатель"),
                                 QStringLiteral("Системное")};
    for (int r = 1; r <= sysRows.size(); ++r)
        SysGrid->setCells(0, r, sysRows[r - 1]);
    SysGrid->setCells(1, 11, QStringLiteral("7A"));
    SysGrid->setCells(2, 11, QStringLiteral("8A"));

    GrnOnGrid->setCells(0, 0, QStringLiteral("Реле"));
    GrnOnGrid->setCells(1, 0, QStringLiteral("Лог. вкл"));
    GrnOnGrid->setCells(6, 0, QStringLiteral("Лог. блк"));
    GrnOnGrid->setCells(11, 0, QStringLiteral("Тздр, С"));
    GrnOnGrid->setCells(12, 0, QStringLiteral("Тдлт, С"));
    for (int n = 1; n <= 4; ++n) {
        GrnOnGrid->setCells(n + 1, 0, QStringLiteral("  Z%1").arg(n));
        GrnOnGrid->setCells(n + 6, 0, QStringLiteral("Z%1_R").arg(n));
        GrnOnGrid->setCells(0, n, QStringLiteral("  №%1").arg(n));
    }

    // A window of one size (a single border): the size it needs with every part shown that a
    // rule may show.
    const QList<QWidget*> optional{PageCh, ConfGPRSBox, ConfEtherBox, SetDHCP,    GSM1,   GSM2,
                                   Lan1,   Lan2,        EditMac,      EditTestTL, ChList, chkGL};
    fixSizeWithShown(optional);
}

void UvForm::formShow() {
    PhBlkEdit->setMaxLength(10);
    PhUnBlkEdit->setMaxLength(10);
    setStatusText(QStringLiteral("Автономный режим."));
    setTabShown(PageConfig, MesSheet, VoiceBox->isChecked());
    editTestTlChange();
    showPage(PageCh, PageCh->widget(0));
    PageConfig->setCurrentIndex(0);
    itemDefaultClick();
    verGroupClick();
}

void UvForm::setTransfer(UvTransfer* transfer) {
    m_transfer = transfer;
}

void UvForm::enableItems(int items, bool enabled) {
    if (items & ItemLink) {
        itemLink()->setEnabled(enabled);
        itemLink()->menuAction()->setEnabled(enabled);
    }
    const std::pair<int, QAction*> actions[] = {{ItemWr, itemWr()},
                                                {ItemRead, itemRead()},
                                                {ItemSave, itemSave()},
                                                {ItemLoad, itemLoad()},
                                                {ItemDefault, itemDefault()}};
    for (const auto& [bit, action] : actions)
        if (items & bit)
            action->setEnabled(enabled);
}

void UvForm::showWrBtn(bool shown) {
    wrBtn()->setVisible(shown);
    wrBtn()->setEnabled(shown);
}

void UvForm::showGauge(bool shown) {
    gauge()->setVisible(shown);
}

void UvForm::setGauge(int percent) {
    gauge()->setValue(percent);
}

QString UvForm::accountText() const {
    return EditAccount->text();
}

void UvForm::showFirstPage() {
    PageConfig->setCurrentIndex(0);
}

void UvForm::imageRead(const UniversalImage& image) {
    m_image = image;
    readCompleted();
}

QString UvForm::confPortText() const {
    return ConfPortEdit->text();
}

void UvForm::focusConfPort() {
    ConfPortEdit->setFocus();
}

QString UvForm::confEtherIpText() const {
    return ConfEtherIPEdit->text();
}

QString UvForm::dhcpIpText() const {
    return DHCP_IP->text();
}

void UvForm::setWhoLight(bool lit) {
    whoLbl()->setLit(lit);
}

void UvForm::itemWrClick() {
    PageConfig->setCurrentWidget(SheetZone);
    if (m_transfer)
        m_transfer->prepareItemWr();
    wrBtnClick();
}

void UvForm::itemSaveClick() {
    m_saveToFile = true;
    wrBtnClick();
}

void UvForm::onClosing() {
    if (m_transfer)
        m_transfer->closeOnExit();
    m_writeList.clear();
}
