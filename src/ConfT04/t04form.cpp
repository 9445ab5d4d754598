/*
 * Builds the two pages of a device configurator window, general settings and communication
 * channels, and keeps their controls consistent with each other. The constructor creates the
 * widgets with their starting values and only then calls connectRules, so building the pages runs
 * no rule. Handlers often set other controls and thereby start further handlers; such a chain ends
 * at a value that is already set or that the next handler accepts. Changing the SIM count or a
 * channel kind discards the channel list after a question, and m_chanEditArmed switches those
 * handlers on and off.
 */
#include "t04form.h"
#include "inputguards.h"
#include "numbers.h"
#include "t04ui.h"
#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

ImageShellProfile t04Profile() {
    ImageShellProfile p;
    p.mutexName = QStringLiteral("ConfT04_FirstCopy");
    // M and E of the title are Latin letters; in the caption the first "МE" is a Cyrillic М
    // with a Latin E and the second "МЕ" is all Cyrillic.
    p.title = QStringLiteral("Таврис-04ME");
    p.caption = QStringLiteral("Конфигуратор ППК Таврис-04 МE/ЛТК МЕ (вер. 21.11.18)");
    p.exitFlags = 0x40124;
    p.secondStartFlags = 0x40010;
    p.statusPanels = 2;
    p.statusOnTop = true;
    return p;
}

// The order matters: rxLabel1Click offers channels by index range. Entries 0 to 3 are the
// telephone numbers, two for each SIM; 4 to 9 are the GPRS addresses, the first three for SIM 1;
// 10 and 11 are Ethernet. Inserting or moving an entry means changing the offer calls there. The
// second value travels with the chosen item into the channel list as its code.
const std::array<T04ChannelItem, 12> T04ChannelItems{{
    {"Sim1 Первый номер", 0x11},
    {"Sim1 Второй номер", 0x12},
    {"Sim2 Первый номер", 0x13},
    {"Sim2 Второй номер", 0x14},
    {"Sim1 VPN IP1", 0x21},
    {"Sim1 VPN IP2", 0x22},
    {"Sim1 PBL IP", 0x23},
    {"Sim2 VPN IP1", 0x24},
    {"Sim2 VPN IP2", 0x25},
    {"Sim2 PBL IP", 0x26},
    {"Ethernet IP1", 0x31},
    {"Ethernet IP2", 0x32},
}};

namespace {

const QString ClearListText = QStringLiteral("Список каналов будет очищен. Очистить?");
const QString ChannelsCaption = QStringLiteral("Определение каналов связи");

// Telephone numbers: Ctrl+C, Ctrl+V, Ctrl+X, '#', '+' and digits (Backspace always passes).
bool isPhoneKey(QChar c) {
    const char16_t u = c.unicode();
    return u == 3 || u == 22 || u == 24 || u == '#' || u == '+' || (u >= '0' && u <= '9');
}

// Addresses and ports: Ctrl+C, Ctrl+V, Ctrl+X, '#', '.' and digits.
bool isIpKey(QChar c) {
    const char16_t u = c.unicode();
    return u == 3 || u == 22 || u == 24 || u == '#' || u == '.' || (u >= '0' && u <= '9');
}

// A maxLength of 0 leaves QLineEdit's own limit of 32767 characters in place. The widget belongs
// to its parent, so callers just keep the pointer.
QLineEdit* makeEdit(const char* name, QWidget* parent, int maxLength = 0) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

SpinEdit* makeSpin(const char* name, double min, double max, double step, double value,
                   QWidget* parent) {
    auto* s = new SpinEdit(min, max, step, 0, parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setValue(value);
    return s;
}

QCheckBox* makeCheck(const char* name, const QString& text, QWidget* parent) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QGroupBox* makeGroup(const char* name, const QString& title, QWidget* parent) {
    auto* g = new QGroupBox(title, parent);
    g->setObjectName(QString::fromLatin1(name));
    return g;
}

// The index counts from 0 in the order of items. Handlers compare these numbers directly, so
// reordering the items of a group changes the rules that depend on it. An index of -1 leaves
// nothing selected, as SrnMode needs while it does not apply.
RadioGroup* makeRadio(const char* name, const QString& caption, const QStringList& items,
                      int columns, int index, QWidget* parent) {
    auto* r = new RadioGroup(caption, items, columns, parent);
    r->setObjectName(QString::fromLatin1(name));
    r->setItemIndex(index);
    return r;
}

// A number in its shortest decimal form with a decimal comma (at most 15 significant digits).
QString shortDecimal(double v) {
    // Format 'g' drops trailing zeros, so 24.0 gives "24" and 1.5 gives "1,5".
    QString s = QString::number(v, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

// True when the text holds a decimal number above 65535 (blanks and a plus sign before it
// allowed). Other texts, numbers or not, are left to the write.
bool portAbove65535(const QString& text) {
    QStringView s(text);
    while (!s.isEmpty() && s.front() == QLatin1Char(' '))
        s = s.mid(1);
    if (!s.isEmpty() && s.front() == QLatin1Char('+'))
        s = s.mid(1);
    if (s.isEmpty())
        return false;
    // The early return keeps v small: before each multiplication it is at most 65535, so no length
    // of text can overflow it. Leading zeros do no harm: "00080" ends as 80 and passes, while
    // "65536" passes 6553 at the fourth digit and is caught at the fifth.
    quint64 v = 0;
    for (const QChar c : s) {
        // A character that is not a digit ends the test with false, unless the digits before it
        // have already gone over the limit.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        v = v * 10 + static_cast<quint64>(c.unicode() - '0');
        if (v > 65535)
            return true; // the rest of the digits can only make it larger
    }
    return false;
}

} // namespace

T04Form::T04Form(Prompter& prompter, QWidget* parent)
    : ImageShell(t04Profile(), prompter, parent), m_ui(std::make_unique<Ui>()) {
    // The order is needed: the build methods fill the pointers in m_ui that connectRules
    // dereferences, and starting values set before the connections reach no handler.
    buildGeneralPage();
    buildChannelPage();
    connectRules();
    connect(wrBtn(), &QPushButton::clicked, this, &T04Form::wrBtnClick);
    connect(itemWr(), &QAction::triggered, this, &T04Form::itemWrClick);
    connect(itemSave(), &QAction::triggered, this, &T04Form::itemSaveClick);
    connect(itemLoad(), &QAction::triggered, this, &T04Form::itemLoadClick);
    connect(itemDefault(), &QAction::triggered, this, &T04Form::itemDefaultClick);
}

// Defined here because unique_ptr can destroy what m_ui holds only where that type is complete.
T04Form::~T04Form() = default;

QLineEdit* T04Form::confPortEdit() const {
    return m_ui->confPortEdit;
}

// Creates the first tab in the state that fits device index 0: the zone settings are disabled, no
// SrnMode item is selected, and the system list and the address box are hidden. The choice of
// device 1 in formShow then brings in the other state through deviceClick.
void T04Form::buildGeneralPage() {
    Ui& u = *m_ui;
    u.sheetZone = new QWidget;
    u.sheetZone->setObjectName(QStringLiteral("SheetZone"));
    pageConfig()->addTab(u.sheetZone, QStringLiteral("Общие установки"));
    QWidget* p = u.sheetZone;

    u.device = makeRadio("Device", QStringLiteral(" Усройство "),
                         {QStringLiteral("\"ЛТК М\""), QStringLiteral("\"Таврис-04М\"")}, 2, 0, p);
    u.editAccount = makeEdit("EditAccount", p, 4);
    installUpperCase(u.editAccount);
    u.editTestTL = makeSpin("EditTestTL", 0, 86400, 30, 86400, p);
    u.onPPKCode = makeEdit("OnPPK_Code", p, 2);
    installUpperCase(u.onPPKCode);
    u.onPPKCode->setText(QStringLiteral("A5"));
    u.delaySiren = makeSpin("DelaySiren", 1, 60, 1, 10, p);
    u.delaySiren->setEnabled(false);
    u.verifLbl = new QLabel(QStringLiteral("Отключение извещателей, сек"), p);
    u.verifLbl->setObjectName(QStringLiteral("VerifLbl"));
    u.verifLbl->setEnabled(false);
    // Starts with no selection; deviceClick picks item 0 for device 1 and returns to -1 for device
    // 0.
    u.srnMode = makeRadio("SrnMode", QStringLiteral("Возобновление ЗС"),
                          {QStringLiteral("После сброса состояния \"Пожар\""),
                           QStringLiteral("После нового извещения \"Пожар\"")},
                          1, -1, p);
    u.srnMode->setEnabled(false);

    u.zoneGrid = new StringGrid(7, 5, p);
    u.zoneGrid->setObjectName(QStringLiteral("ZoneGrid"));
    u.zoneGrid->setFixed(1, 1);
    // Cells are not typed into: zoneGridToggle changes their marks in response to a mouse press or
    // a key.
    u.zoneGrid->setEditable(false);
    u.zoneGrid->setColumnWidths({44, 48, 52, 52, 52, 52, 52});
    u.zoneGrid->setRowHeights(20);
    u.zoneGrid->fitToContents();
    // Mouse events of an item view arrive at its viewport and not at the view itself, so the
    // filter has to sit there. eventFilter compares against the same viewport.
    u.zoneGrid->viewport()->installEventFilter(this);

    u.sysGrid = new StringGrid(3, 12, p);
    u.sysGrid->setObjectName(QStringLiteral("SysGrid"));
    u.sysGrid->setFixed(1, 1);
    u.sysGrid->setEditable(true);
    u.sysGrid->setColumnWidths({110, 96, 100});
    u.sysGrid->setRowHeights(18);
    u.sysGrid->fitToContents();
    // Stays disabled until deviceClick runs for device 1.
    u.sysGrid->setEnabled(false);

    u.modRadioGroup = makeRadio("ModRadioGroup", QStringLiteral(" Модуль "),
                                {QStringLiteral("Нет модуля"), QStringLiteral("Модуль КВЛ"),
                                 QStringLiteral("Модуль ЛН-485")},
                                1, 0, p);
    u.devRadioGroup =
        makeRadio("DevRadioGroup", QStringLiteral(" Система "),
                  {QStringLiteral("Таврис"), QStringLiteral("САПС \"Салвер\""),
                   QStringLiteral("САПС \"Салвер\" вер. F"), QStringLiteral("САГ \"Мирдан-С\""),
                   QStringLiteral("САГ \"Мирдан-СЦ\"")},
                  1, 0, p);
    u.devRadioGroup->hide();
    u.mirdanBox = makeGroup("MirdanBox", QStringLiteral(" Адреса САГ \"Мирдан-С\" "), p);
    auto* mirdanLay = new QGridLayout(u.mirdanBox);
    // Fifteen boxes in three rows of five. The name, the label and the Tag property count from 1
    // while the array counts from 0: i = 7 gives D8 with Tag 8, placed in row 1, column 2 of the
    // layout.
    for (int i = 0; i < 15; ++i) {
        auto* c = new QCheckBox(QStringLiteral("№%1").arg(i + 1), u.mirdanBox);
        c->setObjectName(QStringLiteral("D%1").arg(i + 1));
        c->setProperty("Tag", i + 1);
        u.d[static_cast<size_t>(i)] = c;
        mirdanLay->addWidget(c, i / 5, i % 5);
    }
    u.mirdanBox->hide();

    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("Номер устройства"), u.editAccount);
    top->addRow(QStringLiteral("Период тестирования, сек"), u.editTestTL);
    top->addRow(QStringLiteral("Код \"Включение\""), u.onPPKCode);
    top->addRow(u.verifLbl, u.delaySiren);

    auto* left = new QVBoxLayout;
    left->addWidget(u.device);
    left->addLayout(top);
    left->addWidget(u.srnMode);
    left->addWidget(u.zoneGrid);
    left->addWidget(u.mirdanBox);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(u.sysGrid);
    right->addWidget(u.modRadioGroup);
    right->addWidget(u.devRadioGroup);
    right->addStretch();
    // The write button keeps its size when the gauge is hidden: the room is left empty.
    auto* bottom = new QHBoxLayout;
    // A fixed horizontal policy stops the button from stretching; the vertical policy it already
    // had is kept.
    wrBtn()->setSizePolicy(QSizePolicy::Fixed, wrBtn()->sizePolicy().verticalPolicy());
    bottom->addWidget(wrBtn());
    bottom->addWidget(gauge(), 1);
    bottom->addStretch();
    wrBtn()->setParent(p);
    gauge()->setParent(p);
    // An explicit hide keeps both out of sight when the page itself is shown.
    wrBtn()->hide();
    gauge()->hide();

    auto* cols = new QHBoxLayout;
    cols->addLayout(left);
    cols->addLayout(right);
    auto* lay = new QVBoxLayout(p);
    lay->addLayout(cols);
    lay->addLayout(bottom);
}

// Creates the second tab: the SIM count, the channel kinds and the channel list on the left, and
// an inner tab widget with a page for each kind on the right. The starting states match each
// other, with two SIM cards, all three kinds ticked and their tabs visible, because no handler
// runs yet to bring them into line.
void T04Form::buildChannelPage() {
    Ui& u = *m_ui;
    u.sheetKS = new QWidget;
    u.sheetKS->setObjectName(QStringLiteral("SheetKS"));
    pageConfig()->addTab(u.sheetKS, QStringLiteral("Каналы связи"));
    QWidget* p = u.sheetKS;

    u.simCount = makeRadio("SimCount", QStringLiteral("  Sim-карты "),
                           {QStringLiteral("Две Sim-карты"), QStringLiteral("Одна Sim-карта"),
                            QStringLiteral("Нет Sim-карт")},
                           1, 0, p);
    auto* kinds = makeGroup("KindGroup", QStringLiteral(" Канал передачи "), p);
    auto* kindsLay = new QVBoxLayout(kinds);
    u.gsmBox = makeCheck("GSMBox", QStringLiteral("GSM - канал"), kinds);
    u.gprsBox = makeCheck("GPRSBox", QStringLiteral("GPRS - канал"), kinds);
    u.etherBox = makeCheck("EtherBox", QStringLiteral("Ethernet"), kinds);
    for (QCheckBox* c : {u.gsmBox, u.gprsBox, u.etherBox}) {
        c->setChecked(true);
        kindsLay->addWidget(c);
    }
    u.chListBox = new QListWidget(p);
    u.chListBox->setObjectName(QStringLiteral("ChListBox"));
    u.rxLabel1 = new QLabel(QStringLiteral("Создать список каналов"), p);
    u.rxLabel1->setObjectName(QStringLiteral("RxLabel1"));
    u.rxLabel1->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    u.rxLabel1->setCursor(Qt::PointingHandCursor);
    // QLabel has no click signal, so eventFilter turns a mouse release on the label into a call of
    // rxLabel1Click.
    u.rxLabel1->installEventFilter(this);

    u.pageCh = new QTabWidget(p);
    u.pageCh->setObjectName(QStringLiteral("PageCh"));

    // GSM.
    u.sheetGSM = new QWidget;
    u.sheetGSM->setObjectName(QStringLiteral("SheetGSM"));
    u.pageCh->addTab(u.sheetGSM, QStringLiteral("GSM"));
    u.gsm1 = makeGroup("GSM1", QStringLiteral(" SIM 1 "), u.sheetGSM);
    u.gsm2 = makeGroup("GSM2", QStringLiteral(" SIM 2 "), u.sheetGSM);
    // Numbers 1 and 2 go to the SIM 1 group, 3 and 4 to the SIM 2 group. The layout loop below
    // relies on the same split, taking indexes 0 and 1 for the first group and 2 and 3 for the
    // second.
    for (int i = 0; i < 4; ++i) {
        QGroupBox* g = i < 2 ? u.gsm1 : u.gsm2;
        // The text behind qPrintable is a temporary that lives until this statement ends. That is
        // long enough, since makeEdit converts the name to a QString before it returns.
        auto* e = makeEdit(qPrintable(QStringLiteral("PGSM%1").arg(i + 1)), g, 10);
        installKeyFilter(e, &isPhoneKey);
        installDeviceTextGuard(e);
        u.pgsm[static_cast<size_t>(i)] = e;
    }
    for (QGroupBox* g : {u.gsm1, u.gsm2}) {
        auto* f = new QFormLayout(g);
        const int first = g == u.gsm1 ? 0 : 2;
        f->addRow(QStringLiteral("Первый номер"), u.pgsm[static_cast<size_t>(first)]);
        f->addRow(QStringLiteral("Второй номер"), u.pgsm[static_cast<size_t>(first + 1)]);
    }
    u.pgsmt = makeEdit("PGSMT", u.sheetGSM, 10);
    installKeyFilter(u.pgsmt, &isPhoneKey);
    installDeviceTextGuard(u.pgsmt);
    u.countCallGSM = makeSpin("CountCallGSM", 1, 250, 1, 3, u.sheetGSM);
    u.editTestGSM = makeSpin("EditTestGSM", 0, 7200, 60, 600, u.sheetGSM);
    // Handlers refer to these protocols by index: 0 and 5 go without the Contact ID boxes, 3 goes
    // with them, and groupProtGSMClick turns the rest back to 0.
    u.groupProtGSM = makeRadio("GroupProtGSM", QStringLiteral(" Протокол "),
                               {QStringLiteral("GSM Ворнек-01"), QStringLiteral("GSM DTMF"),
                                QStringLiteral("GSM Ворнек-02"), QStringLiteral("GSM Ворнек-CId"),
                                QStringLiteral("GSM Ворнек-03"), QStringLiteral("GSM Ворнек-04")},
                               1, 0, u.sheetGSM);
    {
        auto* f = new QFormLayout;
        f->addRow(QStringLiteral("Тестовый номер"), u.pgsmt);
        f->addRow(QStringLiteral("Тестирование, сек"), u.editTestGSM);
        f->addRow(QStringLiteral("Количество \"дозвонов\""), u.countCallGSM);
        auto* l = new QGridLayout(u.sheetGSM);
        l->addWidget(u.gsm1, 0, 0);
        l->addWidget(u.gsm2, 1, 0);
        l->addLayout(f, 2, 0);
        l->addWidget(u.groupProtGSM, 0, 1, 3, 1);
    }

    // GPRS.
    u.sheetGPRS = new QWidget;
    u.sheetGPRS->setObjectName(QStringLiteral("SheetGPRS"));
    u.pageCh->addTab(u.sheetGPRS, QStringLiteral("GPRS"));
    u.lan1 = makeGroup("Lan1", QStringLiteral(" Сеть 1 (SIM 1) "), u.sheetGPRS);
    u.lan2 = makeGroup("Lan2", QStringLiteral(" Сеть 2 (SIM 2) "), u.sheetGPRS);
    u.editApn1 = makeEdit("EditApn1", u.lan1, ChannelRecord::ApnWidth);
    u.editIP1 = makeEdit("EditIP1", u.lan1, 15);
    u.editIP2 = makeEdit("EditIP2", u.lan1, 15);
    u.editAPN_PBL1 = makeEdit("EditAPN_PBL1", u.lan1, ChannelRecord::ApnWidth);
    u.editApn2 = makeEdit("EditApn2", u.lan2, ChannelRecord::ApnWidth);
    u.editIP3 = makeEdit("EditIP3", u.lan2, 15);
    u.editIP4 = makeEdit("EditIP4", u.lan2, 15);
    u.editAPN_PBL2 = makeEdit("EditAPN_PBL2", u.lan2, ChannelRecord::ApnWidth);
    for (QLineEdit* e : {u.editIP1, u.editIP2, u.editIP3, u.editIP4})
        e->setEnabled(false); // until their access point is given
    {
        auto* f1 = new QFormLayout(u.lan1);
        f1->addRow(QStringLiteral("APN VPN"), u.editApn1);
        f1->addRow(QStringLiteral("VPN IP1"), u.editIP1);
        f1->addRow(QStringLiteral("VPN IP2"), u.editIP2);
        f1->addRow(QStringLiteral("APN PBL"), u.editAPN_PBL1);
        auto* f2 = new QFormLayout(u.lan2);
        f2->addRow(QStringLiteral("APN VPN"), u.editApn2);
        f2->addRow(QStringLiteral("VPN IP1"), u.editIP3);
        f2->addRow(QStringLiteral("VPN IP2"), u.editIP4);
        f2->addRow(QStringLiteral("APN PBL"), u.editAPN_PBL2);
    }
    u.editIP = makeEdit("EditIP", u.sheetGPRS, 15);
    u.pblPortEdit = makeEdit("PblPortEdit", u.sheetGPRS, 5);
    u.countCallGPRS = makeSpin("CountCallGPRS", 1, 16, 1, 3, u.sheetGPRS);
    u.protVPN = makeRadio("ProtVPN", QStringLiteral(" Протокол VPN "),
                          {QStringLiteral("UDP"), QStringLiteral("TCP")}, 2, 0, u.sheetGPRS);
    u.cIdA = makeCheck("CId_A", QStringLiteral("Авто ContactId"), u.sheetGPRS);
    {
        auto* f = new QFormLayout;
        f->addRow(QStringLiteral("PBL IP"), u.editIP);
        f->addRow(QStringLiteral("Порт PBL"), u.pblPortEdit);
        f->addRow(QStringLiteral("Количество \"дозвонов\""), u.countCallGPRS);
        auto* l = new QGridLayout(u.sheetGPRS);
        l->addWidget(u.lan1, 0, 0);
        l->addWidget(u.lan2, 1, 0);
        auto* r = new QVBoxLayout;
        r->addLayout(f);
        r->addWidget(u.protVPN);
        r->addWidget(u.cIdA);
        r->addStretch();
        l->addLayout(r, 0, 1, 2, 1);
    }

    // Ethernet.
    u.sheetEthernet = new QWidget;
    u.sheetEthernet->setObjectName(QStringLiteral("SheetEthernet"));
    u.pageCh->addTab(u.sheetEthernet, QStringLiteral("Ethernet"));
    QWidget* e = u.sheetEthernet;
    u.editMAC = makeEdit("EditMAC", e, 10);
    u.editIP1_PCN = makeEdit("EditIP1_PCN", e, 15);
    u.editPort1_PCN = makeEdit("EditPort1_PCN", e, 5);
    u.editIP2_PCN = makeEdit("EditIP2_PCN", e, 15);
    u.editPort2_PCN = makeEdit("EditPort2_PCN", e, 5);
    u.dhcpOnOff = makeRadio("DHCP_OnOff", QStringLiteral(" DHCP "),
                            {QStringLiteral("Выкл."), QStringLiteral("Вкл.")}, 2, 0, e);
    // Visible from the start because DHCP begins at item 0, the state in which dhcpOnOffClick
    // shows this box.
    u.setDHCP = makeGroup("SetDHCP", QStringLiteral(" Настройка DHCP "), e);
    u.dhcpIP = makeEdit("DHCP_IP", u.setDHCP, 15);
    u.shlIP = makeEdit("Shl_IP", u.setDHCP, 15);
    {
        auto* f = new QFormLayout(u.setDHCP);
        f->addRow(QStringLiteral("IP-адрес"), u.dhcpIP);
        f->addRow(QStringLiteral("Шлюз"), u.shlIP);
    }
    u.editPortLoc = makeEdit("EditPort_Loc", e, 5);
    u.countCallEt = makeSpin("CountCallEt", 1, 16, 1, 3, e);
    u.cIdAE = makeCheck("CId_AE", QStringLiteral("Авто ContactId"), e);
    {
        auto* f = new QFormLayout;
        f->addRow(QStringLiteral("Заводской номер"), u.editMAC);
        f->addRow(QStringLiteral("IP1 ПЦН"), u.editIP1_PCN);
        f->addRow(QStringLiteral("Порт IP1"), u.editPort1_PCN);
        f->addRow(QStringLiteral("IP2 ПЦН"), u.editIP2_PCN);
        f->addRow(QStringLiteral("Порт IP2"), u.editPort2_PCN);
        f->addRow(QStringLiteral("Локальный порт"), u.editPortLoc);
        f->addRow(QStringLiteral("Количество \"дозвонов\""), u.countCallEt);
        auto* l = new QHBoxLayout(e);
        l->addLayout(f);
        auto* r = new QVBoxLayout;
        r->addWidget(u.dhcpOnOff);
        r->addWidget(u.setDHCP);
        r->addWidget(u.cIdAE);
        r->addStretch();
        l->addLayout(r);
    }

    // Remote configuration (its tab stays hidden; the write's checks open the page).
    u.remConfSheet = new QWidget;
    u.remConfSheet->setObjectName(QStringLiteral("RemConfSheet"));
    u.pageCh->addTab(u.remConfSheet, QStringLiteral("Удаленное конфигурирование"));
    QWidget* rc = u.remConfSheet;
    u.confGPRSCheck = makeCheck("ConfGPRSCheck", QStringLiteral(" Канал GPRS"), rc);
    u.confGPRSBox = makeGroup("ConfGPRSBox", QString(), rc);
    u.confAPNEdit = makeEdit("ConfAPNEdit", u.confGPRSBox, ChannelRecord::ApnWidth);
    u.confIPEdit = makeEdit("ConfIPEdit", u.confGPRSBox, 15);
    {
        auto* f = new QFormLayout(u.confGPRSBox);
        f->addRow(QStringLiteral("APN"), u.confAPNEdit);
        f->addRow(QStringLiteral("IP-адрес конфигуратора"), u.confIPEdit);
    }
    u.confEtherCheck = makeCheck("ConfEtherCheck", QStringLiteral(" Канал Ethernet"), rc);
    u.confEtherBox = makeGroup("ConfEtherBox", QString(), rc);
    u.confEtherMAC = makeEdit("ConfEtherMAC", u.confEtherBox, 10);
    u.remConfIPEdit = makeEdit("RemConfIPEdit", u.confEtherBox, 15);
    u.confEtherIPEdit = makeEdit("ConfEtherIPEdit", u.confEtherBox, 15);
    u.confEtherSlEdit = makeEdit("ConfEtherSlEdit", u.confEtherBox, 15);
    {
        auto* f = new QFormLayout(u.confEtherBox);
        f->addRow(QStringLiteral("Заводской номер"), u.confEtherMAC);
        f->addRow(QStringLiteral("IP-адрес конфигуратора"), u.remConfIPEdit);
        f->addRow(QStringLiteral("Локальный IP-адрес"), u.confEtherIPEdit);
        f->addRow(QStringLiteral("Шлюз"), u.confEtherSlEdit);
    }
    u.confPortEdit = makeEdit("ConfPortEdit", rc, 5);
    u.confPortEdit->setText(QStringLiteral("9999"));
    u.confGPRSBox->hide();
    u.confEtherBox->hide();
    {
        auto* l = new QVBoxLayout(rc);
        auto* port = new QFormLayout;
        port->addRow(QStringLiteral("Порт"), u.confPortEdit);
        l->addLayout(port);
        l->addWidget(u.confGPRSCheck);
        l->addWidget(u.confGPRSBox);
        l->addWidget(u.confEtherCheck);
        l->addWidget(u.confEtherBox);
        l->addStretch();
    }
    // The page keeps its index and its contents while the tab is hidden, and code can still make
    // it current or visible.
    u.pageCh->setTabVisible(u.pageCh->indexOf(u.remConfSheet), false);

    for (QLineEdit* t : {u.editApn1, u.editAPN_PBL1, u.editApn2, u.editAPN_PBL2, u.confAPNEdit})
        installDeviceTextGuard(t);
    for (QLineEdit* t :
         {u.editIP, u.editIP1, u.editIP2, u.editIP3, u.editIP4, u.pblPortEdit, u.editIP1_PCN,
          u.editIP2_PCN, u.editPort2_PCN, u.dhcpIP, u.shlIP, u.confIPEdit, u.remConfIPEdit,
          u.confEtherIPEdit, u.confEtherSlEdit, u.editPort1_PCN})
        installKeyFilter(t, &isIpKey);

    // Narrow fields keep the window within a small screen.
    for (QLineEdit* t : p->findChildren<QLineEdit*>())
        t->setMaximumWidth(t->maxLength() > 16 ? 170 : 120);
    u.chListBox->setMaximumWidth(180);
    auto* left = new QVBoxLayout;
    left->addWidget(u.simCount);
    left->addWidget(kinds);
    left->addWidget(u.rxLabel1);
    left->addWidget(u.chListBox, 1);
    auto* lay = new QHBoxLayout(p);
    lay->addLayout(left);
    lay->addWidget(u.pageCh, 1);
}

// Connects each control to its rule. It must run once, after both pages exist, since a second call
// would make every handler run twice for each change.
void T04Form::connectRules() {
    Ui& u = *m_ui;
    connect(u.device, &RadioGroup::indexChanged, this, &T04Form::deviceClick);
    connect(u.modRadioGroup, &RadioGroup::indexChanged, this, &T04Form::modRadioGroupClick);
    connect(u.devRadioGroup, &RadioGroup::indexChanged, this, &T04Form::devRadioGroupClick);
    connect(u.groupProtGSM, &RadioGroup::indexChanged, this, &T04Form::groupProtGSMClick);
    connect(u.cIdA, &QCheckBox::toggled, this, &T04Form::cIdAClick);
    connect(u.cIdAE, &QCheckBox::toggled, this, &T04Form::cIdAEClick);
    connect(u.simCount, &RadioGroup::indexChanged, this, &T04Form::simCountClick);
    connect(u.gsmBox, &QCheckBox::toggled, this, &T04Form::gsmBoxClick);
    connect(u.gprsBox, &QCheckBox::toggled, this, &T04Form::gprsBoxClick);
    connect(u.etherBox, &QCheckBox::toggled, this, &T04Form::etherBoxClick);
    connect(u.confGPRSCheck, &QCheckBox::toggled, this, &T04Form::confGPRSCheckClick);
    connect(u.confEtherCheck, &QCheckBox::toggled, this, &T04Form::confEtherCheckClick);
    connect(u.dhcpOnOff, &RadioGroup::indexChanged, this, &T04Form::dhcpOnOffClick);
    connect(u.editApn1, &QLineEdit::textChanged, this, &T04Form::editApn1Change);
    connect(u.confAPNEdit, &QLineEdit::textChanged, this, &T04Form::editApn1Change);
    connect(u.editIP1, &QLineEdit::textChanged, this, &T04Form::editIP1Change);
    connect(u.editApn2, &QLineEdit::textChanged, this, &T04Form::editApn2Change);
    connect(u.editIP3, &QLineEdit::textChanged, this, &T04Form::editIP3Change);
    connect(u.editIP, &QLineEdit::textChanged, this, &T04Form::editIPChange);
    connect(u.countCallGSM, &SpinEdit::valueChanged, this, &T04Form::countCallGSMChange);
    connect(u.editTestTL, &SpinEdit::valueChanged, this, &T04Form::editTestTLChange);
    // Every port field refuses a number that no port can have.
    for (QLineEdit* e :
         {u.pblPortEdit, u.editPort1_PCN, u.editPort2_PCN, u.editPortLoc, u.confPortEdit})
        connect(e, &QLineEdit::textChanged, this, [this, e] { portEditChange(e); });
    connect(u.zoneGrid, &StringGrid::mouseMoveCell, this, &T04Form::zoneGridMouseMove);
    // A key that types a character acts on the current cell, Enter, Backspace, Escape and
    // Ctrl combinations included; Tab, Delete and the moves only move. The mouse is the
    // viewport filter's (any button).
    u.zoneGrid->setKeysToggle(true);
    connect(u.zoneGrid, &StringGrid::selectCell, this, &T04Form::zoneGridToggle);
}

// Fills the fixed headings of both grids, selects the first tabs and then fixes the window size.
// The size comes last so that the headings and labels are already in place when it is worked out.
void T04Form::formCreate() {
    Ui& u = *m_ui;
    u.sysGrid->setCells(1, 0, QStringLiteral("Неисправен"));
    u.sysGrid->setCells(2, 0, QStringLiteral("Восстановлен"));
    setSysGridLabels(u.device->itemIndex());
    for (int r = 1; r <= 4; ++r)
        u.zoneGrid->setCells(0, r, QStringLiteral("ШС%1").arg(r));
    const QStringList heads{QStringLiteral("Вкл."),  QStringLiteral("Вериф"),
                            QStringLiteral("Извещ"), QStringLiteral("Пожар"),
                            QStringLiteral("Восст"), QStringLiteral("Неисп")};
    // Columns 1 to 6 take headings 0 to 5, since column 0 holds the row names.
    for (int c = 1; c <= 6; ++c)
        u.zoneGrid->setCells(c, 0, heads[c - 1]);
    pageConfig()->setCurrentWidget(u.sheetZone);
    u.pageCh->setCurrentIndex(0);

    // The window keeps one size through every page and state: the size it needs with every
    // part shown that a rule or a link may show (the write button and the gauge included).
    const QList<QWidget*> optional{u.zoneGrid,    u.mirdanBox,    u.modRadioGroup, u.devRadioGroup,
                                   u.confGPRSBox, u.confEtherBox, u.setDHCP,       u.gsm2,
                                   u.lan2,        wrBtn(),        gauge()};
    fixSizeWithShown(optional);
}

// Puts the form into its starting state. The defaults are loaded first and device 1 is chosen
// last, so the rules in deviceClick have the final word on what is enabled and visible.
void T04Form::formShow() {
    setStatusText(QStringLiteral("Автономный режим."));
    itemDefaultClick();
    m_ui->pageCh->setCurrentIndex(0);
    // Called directly so that the tooltip is right even when loading the defaults leaves the
    // period unchanged and no signal arrives.
    editTestTLChange();
    m_ui->device->setItemIndex(1);
}

void T04Form::imageToForm() {
    channelsToForm();
    panelToForm();
}

// A transfer object need not exist at this point; the write list is emptied either way.
void T04Form::onClosing() {
    if (m_transfer)
        m_transfer->closeOnExit();
    m_writeList.clear();
}

// Handles the clicks that the widgets do not report as signals: the link label and the cells of
// the zone grid. Returning true consumes the event, so the widget's own mouse handling does not
// see it; everything else goes on to ImageShell.
bool T04Form::eventFilter(QObject* watched, QEvent* e) {
    Ui& u = *m_ui;
    if (watched == u.rxLabel1 && e->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            rxLabel1Click();
        // The release of any button is consumed, but only the left one opens the channel dialog.
        return true;
    }
    if (watched == u.zoneGrid->viewport() &&
        (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)) {
        // Any button toggles the cell under the mouse, which becomes the current cell; the
        // second press of a double click is a press as well.
        const auto* m = static_cast<QMouseEvent*>(e);
        const QModelIndex idx = u.zoneGrid->indexAt(m->position().toPoint());
        // Row 0 and column 0 hold headings, and a press below or beside the cells gives an invalid
        // index; neither changes anything. Note the argument order in the two calls that follow:
        // setCurrentCell takes the row first, zoneGridToggle the column.
        if (idx.isValid() && idx.column() >= 1 && idx.row() >= 1) {
            u.zoneGrid->setCurrentCell(idx.row(), idx.column());
            zoneGridToggle(idx.column(), idx.row());
        }
        return true;
    }
    return ImageShell::eventFilter(watched, e);
}

// ---- Rules of the form ----

void T04Form::setTabShown(QWidget* sheet, bool on) {
    m_ui->pageCh->setTabVisible(m_ui->pageCh->indexOf(sheet), on);
}

// Writes the row names of the system grid for the given device and the two codes of row 11, which
// depend on the device and, for device 0, on the module. Codes in the other named rows are left
// alone. Any value except 0 and 1 changes nothing.
void T04Form::setSysGridLabels(int dev) {
    Ui& u = *m_ui;
    StringGrid* g = u.sysGrid;
    if (dev == 1) {
        const QStringList labels{QStringLiteral("Тампер бокса"), QStringLiteral("Разряд АБ"),
                                 QStringLiteral("Емкость АБ"),   QStringLiteral("Заряд. уст-во"),
                                 QStringLiteral("Сеть 220В"),    QStringLiteral("GSM"),
                                 QStringLiteral("GPRS"),         QStringLiteral("Ethernet"),
                                 QStringLiteral("Предохран."),   QStringLiteral("Оповещатель"),
                                 QStringLiteral("Системное")};
        for (int r = 1; r <= 11; ++r)
            g->setCells(0, r, labels[r - 1]);
        g->setCells(1, 11, QStringLiteral("7A"));
        g->setCells(2, 11, QStringLiteral("8A"));
        u.modRadioGroup->hide();
        u.devRadioGroup->hide();
    } else if (dev == 0) {
        g->setCells(0, 1, QStringLiteral("Тампер бокса"));
        g->setCells(0, 2, QStringLiteral("Вх. U1 или U2"));
        g->setCells(0, 3, QStringLiteral("Связь с ППК"));
        g->setCells(0, 6, QStringLiteral("GSM"));
        g->setCells(0, 7, QStringLiteral("GPRS"));
        g->setCells(0, 8, QStringLiteral("Ethernet"));
        g->setCells(0, 11, QStringLiteral("КВЛ/ЛН-485"));
        // Device 0 has no use for these rows, so their names and codes are blanked together.
        for (const int r : {4, 5, 9, 10})
            for (int c = 0; c < 3; ++c)
                g->setCells(c, r, QString());
        u.modRadioGroup->show();
        // Any module gives row 11 its codes; without one both cells are empty. modRadioGroupClick
        // writes the same values when the module changes later, so the two places must agree.
        const bool module = u.modRadioGroup->itemIndex() != 0;
        g->setCells(1, 11, module ? QStringLiteral("7D") : QString());
        g->setCells(2, 11, module ? QStringLiteral("8D") : QString());
    }
}

// Applies the choice of device to the whole general page. Device 0 hides the zone grid and
// disables the siren and delay settings, then applies the rules of the attached system. Device 1
// enables those settings and takes the module and the system back to item 0.
void T04Form::deviceClick() {
    Ui& u = *m_ui;
    const int dev = u.device->itemIndex();
    setSysGridLabels(dev);
    if (dev == 0) {
        u.srnMode->setItemIndex(-1);
        u.zoneGrid->hide();
        u.srnMode->setEnabled(false);
        u.verifLbl->setEnabled(false);
        u.delaySiren->setEnabled(false);
        u.mirdanBox->hide();
        u.devRadioGroup->setVisible(u.modRadioGroup->itemIndex() == 2);
        // Called directly because the selected system has not changed and would send no signal,
        // yet its address box was hidden just above and may have to return.
        devRadioGroupClick();
    } else if (dev == 1) {
        u.srnMode->setItemIndex(0);
        u.sysGrid->setEnabled(true);
        u.zoneGrid->show();
        u.srnMode->setEnabled(true);
        u.verifLbl->setEnabled(true);
        u.delaySiren->setEnabled(true);
        u.mirdanBox->hide();
        m_image.attachedSystem = T04Image::NoSystem;
        // The panel has no module and no attached system: the system's rules end with it.
        u.modRadioGroup->setItemIndex(0);
        u.devRadioGroup->setItemIndex(0);
    }
    u.modRadioGroup->setVisible(dev == 0);
}

// Shows or hides the system list for the chosen module and updates row 11 of the system grid. It
// also runs when deviceClick resets the module, which is why the device is checked before the
// codes are written.
void T04Form::modRadioGroupClick() {
    Ui& u = *m_ui;
    const int i = u.modRadioGroup->itemIndex();
    if (i == 0 || i == 1)
        u.mirdanBox->hide();
    if (i == 2) {
        u.devRadioGroup->show();
        if (u.devRadioGroup->itemIndex() == 3)
            u.mirdanBox->show();
    } else {
        u.devRadioGroup->hide();
        // A system is attached through the ЛН-485 module only: without it the system goes
        // back to "Таврис", whose handler ends the rules of the one chosen before.
        u.devRadioGroup->setItemIndex(0);
    }
    // The module's codes of row 11 are the communicator's; the panel keeps its own.
    if (u.device->itemIndex() != 0)
        return;
    u.sysGrid->setCells(1, 11, i != 0 ? QStringLiteral("7D") : QString());
    u.sysGrid->setCells(2, 11, i != 0 ? QStringLiteral("8D") : QString());
}

// Applies the rules of the attached system. It runs on a change of the selection and also directly
// from deviceClick, so it must give the same result when repeated.
void T04Form::devRadioGroupClick() {
    Ui& u = *m_ui;
    // Hidden first for every system, so that case 3 alone has to show it again.
    u.mirdanBox->hide();
    const int i = u.devRadioGroup->itemIndex();
    switch (i) {
    case 2:
        // Selecting protocol 3 runs groupProtGSMClick, which ticks both Contact ID boxes. It is
        // not refused there, because system 2 does not count as a gas-alarm system in
        // gasAlarmInEffect.
        u.groupProtGSM->setItemIndex(3);
        break;
    case 3:
        u.zoneGrid->hide();
        u.mirdanBox->show();
        m_image.attachedSystem = T04Image::MirdanS;
        break;
    case 4:
        u.zoneGrid->hide();
        m_image.attachedSystem = T04Image::MirdanSC;
        break;
    default:
        break;
    }
    // "САПС "Салвер" вер. F" fixes the protocol at Contact ID; every other system frees it.
    u.groupProtGSM->setEnabled(i != 2);
}

// All three selections are tested because a hidden group still has an item index. Systems 3 and 4
// count only when device 0 is combined with module 2.
bool T04Form::gasAlarmInEffect() const {
    const Ui& u = *m_ui;
    const int dev = u.devRadioGroup->itemIndex();
    return u.device->itemIndex() == 0 && u.modRadioGroup->itemIndex() == 2 &&
           (dev == 3 || dev == 4);
}

void T04Form::setContactIdBoxes(bool on) {
    // Both boxes follow the protocol; their own handlers would set the protocol again.
    const QSignalBlocker blockA(m_ui->cIdA);
    const QSignalBlocker blockAE(m_ui->cIdAE);
    m_ui->cIdA->setChecked(on);
    m_ui->cIdAE->setChecked(on);
}

// Accepts or refuses a protocol and sets the Contact ID boxes to match. Example: choosing item 2
// sets the group back to 0, this method runs again with 0, clears both boxes and ends, since 0 is
// accepted. An index of -1 changes nothing.
void T04Form::groupProtGSMClick() {
    Ui& u = *m_ui;
    const int i = u.groupProtGSM->itemIndex();
    if (i == 0 || i == 5) {
        setContactIdBoxes(false);
    } else if (i == 3 && !gasAlarmInEffect()) {
        setContactIdBoxes(true);
    } else if (i >= 1 && i <= 4) {
        // Refused: Contact ID while a gas-alarm system is attached, the other protocols
        // always. Protocol 0 clears both boxes through this handler.
        u.groupProtGSM->setItemIndex(0);
    }
}

// Keeps both Contact ID boxes and the protocol together. Ticking this box ticks the other, whose
// handler sets this one again without effect, because toggled is sent only on a real change. With
// a gas-alarm system attached, groupProtGSMClick refuses protocol 3 and clears both boxes, so the
// tick does not stay.
void T04Form::cIdAClick() {
    Ui& u = *m_ui;
    if (u.cIdA->isChecked()) {
        u.cIdAE->setChecked(true);
        u.groupProtGSM->setItemIndex(3);
    } else {
        u.cIdAE->setChecked(false);
        u.groupProtGSM->setItemIndex(0);
    }
}

// The mirror of cIdAClick, for a change that starts at the Ethernet box; a change to one of the
// two methods belongs in the other as well.
void T04Form::cIdAEClick() {
    Ui& u = *m_ui;
    if (u.cIdAE->isChecked()) {
        u.cIdA->setChecked(true);
        u.groupProtGSM->setItemIndex(3);
    } else {
        u.cIdA->setChecked(false);
        u.groupProtGSM->setItemIndex(0);
    }
}

// Asks before the channel list is thrown away and returns true when the caller may go on. An empty
// list needs no question and leaves m_chanEditArmed as it was. Yes empties the list.
bool T04Form::askClearList() {
    if (m_ui->chListBox->count() == 0)
        return true;
    if (prompter().message(ClearListText, ChannelsCaption, T04Flags::Question) != MsgResult::Yes) {
        // With the flag off, simCountClick and the handlers of the three channel kinds return at
        // once, so later changes of those controls neither ask nor switch tabs until it is set
        // again.
        m_chanEditArmed = false;
        return false;
    }
    m_chanEditArmed = true;
    m_ui->chListBox->clear();
    return true;
}

// Applies a new SIM count, once the user agrees to lose the channel list. One or two cards show
// the tabs of the ticked kinds, with the SIM 2 groups for two cards only. No card leaves Ethernet
// as the one kind. m_prevSimCount is updated at the end, so a refusal keeps the old count there.
void T04Form::simCountClick() {
    Ui& u = *m_ui;
    const int i = u.simCount->itemIndex();
    if (!m_chanEditArmed || i == m_prevSimCount)
        return;
    if (!askClearList())
        return;
    if (i == 0 || i == 1) {
        setTabShown(u.sheetGSM, u.gsmBox->isChecked());
        setTabShown(u.sheetGPRS, u.gprsBox->isChecked());
        u.gsm1->show();
        u.lan1->show();
        u.gsm2->setVisible(i == 0);
        u.lan2->setVisible(i == 0);
    } else if (i == 2) {
        u.confGPRSCheck->setChecked(false);
        // Ethernet is ticked before the other two are cleared. With both already off,
        // etherBoxClick would take its last-kind branch and return without updating m_prevEtherBox
        // or the tab. The list is empty by now, so the nested handler asks no second question.
        u.etherBox->setChecked(true);
        // gsmBoxClick runs from here and sees a SIM count of 2, so it records the cleared state
        // and hides the tab without asking. The GPRS box below goes the same way.
        u.gsmBox->setChecked(false);
        u.gprsBox->setChecked(false);
        setTabShown(u.sheetGSM, u.gsmBox->isChecked());
        setTabShown(u.sheetGPRS, u.gprsBox->isChecked());
        setTabShown(u.sheetEthernet, true);
        for (QGroupBox* g : {u.gsm1, u.gsm2, u.lan1, u.lan2})
            g->hide();
    }
    m_prevSimCount = i;
}

void T04Form::gsmBoxClick() {
    Ui& u = *m_ui;
    // Setting the box from inside this handler calls it again; the comparison with the last
    // accepted state ends that nested call.
    if (!m_chanEditArmed || u.gsmBox->isChecked() == m_prevGsmBox)
        return;
    // Without a SIM card the box cannot be ticked: the tick is taken back and the tab stays
    // hidden.
    if (u.simCount->itemIndex() == 2) {
        u.gsmBox->setChecked(false);
    } else {
        if (!u.gprsBox->isChecked() && !u.etherBox->isChecked())
            u.gsmBox->setChecked(true); // one kind always stays on
        if (!askClearList())
            return;
    }
    m_prevGsmBox = u.gsmBox->isChecked();
    setTabShown(u.sheetGSM, u.gsmBox->isChecked());
}

// Works like gsmBoxClick, with the last accepted state in m_prevGprsBox. Clearing the only ticked
// kind is undone at once, without a question, because the set of kinds has not changed.
void T04Form::gprsBoxClick() {
    Ui& u = *m_ui;
    if (!m_chanEditArmed || u.gprsBox->isChecked() == m_prevGprsBox)
        return;
    if (u.simCount->itemIndex() == 2) {
        u.gprsBox->setChecked(false);
    } else {
        if (!u.gprsBox->isChecked() && !u.etherBox->isChecked() && !u.gsmBox->isChecked()) {
            u.gprsBox->setChecked(true);
            return;
        }
        if (!askClearList())
            return;
    }
    m_prevGprsBox = u.gprsBox->isChecked();
    setTabShown(u.sheetGPRS, u.gprsBox->isChecked());
}

// Handles the Ethernet kind. The box is not tied to the SIM count, so the only limit is that one
// kind has to remain ticked.
void T04Form::etherBoxClick() {
    Ui& u = *m_ui;
    if (!m_chanEditArmed)
        return;
    // Placed before the comparison so that it also runs in a nested call. Example: clearing the
    // last kind shows this group, then the tick is restored below, the handler runs again, hides
    // the group and returns because the state equals m_prevEtherBox. confEtherCheckClick sets the
    // same group's visibility, so the latest event decides.
    u.confEtherBox->setVisible(!u.etherBox->isChecked());
    if (u.etherBox->isChecked() == m_prevEtherBox)
        return;
    if (!u.gprsBox->isChecked() && !u.gsmBox->isChecked()) {
        u.etherBox->setChecked(true);
        return;
    }
    if (!askClearList())
        return;
    m_prevEtherBox = u.etherBox->isChecked();
    setTabShown(u.sheetEthernet, u.etherBox->isChecked());
}

// Opens a dialog for choosing channels and their order, offering only those that fit the ticked
// kinds and the SIM count. Example: one card with all three kinds offers entries 0, 1, 4, 5, 6, 10
// and 11, seven in all. A SIM-based kind without a card reports an error and opens no dialog.
void T04Form::rxLabel1Click() {
    Ui& u = *m_ui;
    Prompter::OrderRequest r;
    r.title = QStringLiteral("Формирование списка каналов передачи извещений");
    r.leftCaption = QStringLiteral("Доступные каналы");
    r.rightCaption = QStringLiteral("Подключены каналы");
    const int sims = u.simCount->itemIndex();
    // Appends count entries of T04ChannelItems starting at from; the range has to stay inside the
    // table's 12 entries, as indexing is not checked.
    auto offer = [&r](int from, int count) {
        for (int k = from; k < from + count; ++k)
            r.left << Prompter::OrderItem{QString::fromUtf8(T04ChannelItems[size_t(k)].text),
                                          T04ChannelItems[size_t(k)].kind};
    };
    auto noSim = [this] {
        prompter().message(QStringLiteral("Ошибка! Sim-карты не выбраны!"), ChannelsCaption,
                           T04Flags::Error);
    };
    if (u.gsmBox->isChecked()) {
        if (sims == 0)
            offer(0, 4);
        else if (sims == 1)
            offer(0, 2);
        else
            return noSim();
    }
    if (u.gprsBox->isChecked()) {
        if (sims == 0)
            offer(4, 6);
        else if (sims == 1)
            offer(4, 3);
        else
            return noSim();
    }
    if (u.etherBox->isChecked())
        offer(10, 2);
    const auto chosen = prompter().orderItems(r);
    // No result leaves the current list as it is. A result, even an empty one, replaces the whole
    // list.
    if (!chosen)
        return;
    u.chListBox->clear();
    for (const auto& item : *chosen) {
        // Giving the list as parent appends the item and makes the list its owner. The code is
        // kept under UserRole so that an entry can be identified without its text.
        auto* w = new QListWidgetItem(item.text, u.chListBox);
        w->setData(Qt::UserRole, item.code);
    }
}

void T04Form::confGPRSCheckClick() {
    Ui& u = *m_ui;
    // The group needs both the tick and a SIM card. A later change to no card does not come
    // through here by itself; simCountClick clears the tick to hide the group.
    u.confGPRSBox->setVisible(u.confGPRSCheck->isChecked() && u.simCount->itemIndex() != 2);
}

void T04Form::confEtherCheckClick() {
    m_ui->confEtherBox->setVisible(m_ui->confEtherCheck->isChecked());
}

void T04Form::dhcpOnOffClick() {
    // Item 0 is DHCP off, when the address and gateway have to be entered by hand; with DHCP on
    // the group is hidden.
    m_ui->setDHCP->setVisible(m_ui->dhcpOnOff->itemIndex() == 0);
}

// Keeps the chain of access point, first address, second address: each field opens only when the
// one before it has text. Emptying the access point clears and disables both addresses.
void T04Form::editApn1Change() {
    Ui& u = *m_ui;
    if (!u.editApn1->text().isEmpty()) {
        u.editIP1->setEnabled(true);
        u.editIP2->setEnabled(!u.editIP1->text().isEmpty());
    } else {
        // Clearing the first address also runs editIP1Change, which clears the second; clearing it
        // again here has no further effect.
        u.editIP1->clear();
        u.editIP2->clear();
        u.editIP1->setEnabled(false);
        u.editIP2->setEnabled(false);
    }
}

// The second address depends on the first: text in the first opens it, and emptying the first
// clears it.
void T04Form::editIP1Change() {
    Ui& u = *m_ui;
    if (!u.editIP1->text().isEmpty())
        u.editIP2->setEnabled(true);
    else
        u.editIP2->clear();
}

// The same chain as in editApn1Change, for the fields of SIM 2.
void T04Form::editApn2Change() {
    Ui& u = *m_ui;
    if (!u.editApn2->text().isEmpty()) {
        u.editIP3->setEnabled(true);
        u.editIP4->setEnabled(!u.editIP3->text().isEmpty());
    } else {
        u.editIP3->clear();
        u.editIP4->clear();
        u.editIP3->setEnabled(false);
        u.editIP4->setEnabled(false);
    }
}

void T04Form::editIP3Change() {
    Ui& u = *m_ui;
    if (!u.editIP3->text().isEmpty())
        u.editIP4->setEnabled(true);
    else
        u.editIP4->clear();
}

// Without a PBL address the two PBL access points have no meaning, so both are cleared. Entering
// an address fills nothing in.
void T04Form::editIPChange() {
    Ui& u = *m_ui;
    if (u.editIP->text().isEmpty()) {
        u.editAPN_PBL1->clear();
        u.editAPN_PBL2->clear();
    }
}

// Limits the rounded value to 250. Halves round to the even neighbour, so 250.5 counts as 250 and
// is left alone, while 251 is replaced. A nested call after setValue finds 250 and ends.
void T04Form::countCallGSMChange() {
    if (roundHalfEven(m_ui->countCallGSM->value()) > 250)
        m_ui->countCallGSM->setValue(250);
}

// Shared by the five port fields. Typing "7000" passes; a further 0 makes 70000, which is reported
// and cleared. Clearing sends textChanged again, but an empty text passes portAbove65535, so the
// message appears once.
void T04Form::portEditChange(QLineEdit* edit) {
    if (!portAbove65535(edit->text()))
        return;
    prompter().message(QStringLiteral("Номер порта должен быть меньше 65536"),
                       QStringLiteral("Номер порта"), T04Flags::Error);
    edit->clear();
}

// Shows the test period in hours and minutes as a tooltip. Example: 86400 seconds gives "(24 ч.
// /1440 мин.)", and 90 seconds gives 0,025 hours and 1,5 minutes.
void T04Form::editTestTLChange() {
    const double v = roundHalfEven(m_ui->editTestTL->value());
    m_ui->editTestTL->setToolTip(QStringLiteral("(") + shortDecimal(v / 3600) +
                                 QStringLiteral(" ч. /") + shortDecimal(v / 60) +
                                 QStringLiteral(" мин.)"));
}

// Switches the mark of one zone cell, for both the keyboard and the mouse. Columns 1 and 2
// alternate between a plus sign and a blank; column 3 alternates between the Cyrillic letters З
// and Р. The code columns 4 to 6 and the heading cells stay unchanged.
void T04Form::zoneGridToggle(int col, int row) {
    StringGrid* g = m_ui->zoneGrid;
    if (row < 1 || row > 4)
        return;
    // Trimming makes an empty cell and one holding a blank equal. Any text other than the expected
    // mark counts as off, so an empty cell becomes "+" in columns 1 and 2 and "З" in column 3.
    const QString t = g->cells(col, row).trimmed();
    if (col == 1 || col == 2)
        g->setCells(col, row, t == QStringLiteral("+") ? QStringLiteral(" ") : QStringLiteral("+"));
    else if (col == 3)
        g->setCells(col, row, t == QStringLiteral("З") ? QStringLiteral("Р") : QStringLiteral("З"));
}

// Describes the cell under the mouse in the help text, built from the row name and an ending for
// the column. Example: "+" in column 1 of row 2 gives "ШС2. Включен". The headings and positions
// outside the four zones clear the text.
void T04Form::zoneGridMouseMove(int col, int row) {
    if (row <= 0 || col <= 0 || row > 4 || col > 6) {
        setHelpText(QString());
        return;
    }
    const QString t = m_ui->zoneGrid->cells(col, row).trimmed();
    QString ending;
    switch (col) {
    case 1:
        ending =
            t == QStringLiteral("+") ? QStringLiteral(". Включен") : QStringLiteral(". Отключен");
        break;
    case 2:
        ending = t == QStringLiteral("+") ? QStringLiteral(". Верификация включена")
                                          : QStringLiteral(". Верификация отключена");
        break;
    case 3:
        // Everything except the Cyrillic З, an empty cell included, is described as the normally
        // open kind.
        ending = t == QStringLiteral("З") ? QStringLiteral(". Включены извещатели с НЗ выходом")
                                          : QStringLiteral(". Включены извещатели с НР выходом");
        break;
    case 4:
        ending = QStringLiteral(". Код извещения \"Пожар\"");
        break;
    case 5:
        ending = QStringLiteral(". Код извещения \"Восстановление\"");
        break;
    // Only column 6 arrives here, since the range check above has already turned away every column
    // outside 1 to 6.
    default:
        ending = QStringLiteral(". Код извещения \"Неисправность\"");
        break;
    }
    setHelpText(QStringLiteral("ШС%1").arg(row) + ending);
}
