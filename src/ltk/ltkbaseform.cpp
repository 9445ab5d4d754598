#include "ltkbaseform.h"
#include "inputguards.h"
#include "ltkcodes.h"
#include "numbers.h"
#include "widgets.h"
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int GridHighRows = 109; // all five rows
constexpr int GridLowRows = 67;   // header, telephone and GSM rows

QLineEdit* makeEdit(const QString& name, int maxLength, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

SpinEdit* makeSpin(const QString& name, double min, double max, double step, int decimals,
                   QWidget* parent) {
    auto* s = new SpinEdit(min, max, step, decimals, parent);
    s->setObjectName(name);
    return s;
}

QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

quint8 lowByte(qint64 v) {
    return static_cast<quint8>(v & 0xFF);
}

} // namespace

LtkBaseForm::LtkBaseForm(const ConfProfile& profile, const LtkVariant& variant, ComPort& port,
                         Prompter& prompter, QWidget* parent)
    : ConfiguratorWindow(profile, port, prompter, parent),
      m_pinOnGeneralPage(variant.pinOnGeneralPage) {
    buildGeneralPage(variant);
    buildChannelPages(variant);
    // The communicator forms have no help line under their pages.
    helpPnl()->hide();

    connect(modeGroup, &RadioGroup::indexChanged, this, [this](int m) { modeChanged(m); });
    connect(groupProtokol, &RadioGroup::indexChanged, this,
            [this](int i) { lineProtocolChanged(i); });
    connect(groupProtGSM, &RadioGroup::indexChanged, this,
            [this](int i) { gsmProtocolChanged(i); });
    connect(pinCheck, &QCheckBox::toggled, this, &LtkBaseForm::pinCheckClick);
}

LtkBaseForm::~LtkBaseForm() = default;

void LtkBaseForm::buildGeneralPage(const LtkVariant& v) {
    sheetZone = new QWidget;
    sheetZone->setObjectName(QStringLiteral("SheetZone"));
    auto* lay = new QVBoxLayout(sheetZone);

    auto* top = new QHBoxLayout;
    accountLbl =
        makeLabel(QStringLiteral("AccountLbl"), QStringLiteral("Идентификатор ЛТК"), sheetZone);
    editAccount = makeEdit(QStringLiteral("EditAccount"), 4, sheetZone);
    editAccount->setFixedWidth(60);
    installUpperCase(editAccount);
    onLtkLbl = makeLabel(QStringLiteral("OnLTKLbl"), QStringLiteral("Код извещения \"Вкл. ЛТК\""),
                         sheetZone);
    onLtkEdit = makeEdit(QStringLiteral("OnLTKEdit"), 2, sheetZone);
    onLtkEdit->setFixedWidth(40);
    onLtkEdit->setText(QStringLiteral("DD"));
    top->addWidget(accountLbl);
    top->addWidget(editAccount);
    top->addSpacing(20);
    top->addWidget(onLtkLbl);
    top->addWidget(onLtkEdit);
    top->addStretch(1);
    // The mode shows and hides the switch-on code: its room stays, so the row keeps its width.
    keepRoomWhenHidden(onLtkLbl);
    keepRoomWhenHidden(onLtkEdit);
    lay->addLayout(top);
    m_topRow = top;

    auto* mid = new QHBoxLayout;
    modeGroup =
        new RadioGroup(QStringLiteral(" Подключено к ЛТК "),
                       {QStringLiteral("ППКП \"Таврис-04\""), QStringLiteral("ППКП \"Таврис-08\""),
                        QStringLiteral("ПУ-П АПС \"Салвер\""), QStringLiteral("САГ \"Мирдан-С\""),
                        QStringLiteral("ППКП (автодозвон и/или реле)")},
                       1, sheetZone);
    modeGroup->setObjectName(QStringLiteral("ModeGroup"));
    mid->addWidget(modeGroup);

    // GridSystem and WarnMemo lie at one place; the mode decides which is drawn on top.
    systemBox = new QWidget(sheetZone);
    systemBox->setObjectName(QStringLiteral("SystemBox"));
    gridSystem = new StringGrid(3, 5, systemBox);
    gridSystem->setObjectName(QStringLiteral("GridSystem"));
    gridSystem->setFixed(1, 1);
    gridSystem->setEditable(true);
    gridSystem->setShowGrid(true);
    gridSystem->setColumnWidths({130, 77, 57});
    gridSystem->setRowHeights(20);
    const int gridWidth = 130 + 77 + 57 + 2 * gridSystem->frameWidth();
    gridSystem->setFixedSize(gridWidth, GridHighRows);
    warnMemo = new QTextEdit(systemBox);
    warnMemo->setObjectName(QStringLiteral("WarnMemo"));
    warnMemo->setFrameShape(QFrame::NoFrame);
    warnMemo->setStyleSheet(QStringLiteral("color: red;"));
    warnMemo->setFixedSize(gridWidth, GridHighRows);
    const QStringList memoLines = {
        QStringLiteral("ВНИМАНИЕ!"), QStringLiteral("Подключенние каналов должно "),
        QStringLiteral("соответствовать подключению "), QStringLiteral("каналов, выполненном при "),
        QStringLiteral("конфигурирование ППКП \"Таврис\"")};
    for (const QString& line : memoLines) {
        warnMemo->append(line);
        warnMemo->setAlignment(Qt::AlignCenter);
    }
    gridSystem->move(0, 0);
    warnMemo->move(0, 0);
    systemBox->setFixedSize(gridWidth, GridHighRows);
    mid->addWidget(systemBox, 0, Qt::AlignTop);
    mid->addStretch(1);
    lay->addLayout(mid);

    ltkControl = new QTabWidget(sheetZone);
    ltkControl->setObjectName(QStringLiteral("LTKControl"));
    ksSheet = new QWidget;
    ksSheet->setObjectName(v.channelsSheetName);
    mirdanSheet = new QWidget;
    mirdanSheet->setObjectName(QStringLiteral("MirdanSheet"));
    auto* mirdanLay = new QVBoxLayout(mirdanSheet);
    adrMirdan = new CheckListBox(mirdanSheet);
    adrMirdan->setObjectName(v.mirdanListName);
    QStringList addresses;
    for (int i = 1; i <= 15; ++i)
        addresses << QStringLiteral("Адрес %1").arg(i, 2, 10, QLatin1Char('0'));
    adrMirdan->setItems(addresses);
    for (int i = 0; i < 15; ++i)
        adrMirdan->setChecked(i, true);
    mirdanLay->addWidget(adrMirdan);
    if (v.mirdanFirst) {
        ltkControl->addTab(mirdanSheet, QStringLiteral("Мирдан"));
        ltkControl->addTab(ksSheet, QStringLiteral("Каналы связи"));
    } else {
        ltkControl->addTab(ksSheet, QStringLiteral("Каналы связи"));
        ltkControl->addTab(mirdanSheet, QStringLiteral("Мирдан"));
    }
    ltkControl->setCurrentWidget(ksSheet);
    setTabShown(ltkControl, mirdanSheet, false);
    lay->addWidget(ltkControl);

    m_generalArea = new QVBoxLayout;
    lay->addLayout(m_generalArea);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(wrBtn());
    bottom->addWidget(gauge(), 1);
    lay->addLayout(bottom);

    pageConfig()->addTab(sheetZone, QStringLiteral("Общие установки"));
}

void LtkBaseForm::buildChannelPages(const LtkVariant& v) {
    auto* ksLay = new QVBoxLayout(ksSheet);
    // The inner tab control fills its page: no margin inside a margin.
    ksLay->setContentsMargins(2, 2, 2, 2);
    pageCh = new QTabWidget(ksSheet);
    pageCh->setObjectName(QStringLiteral("PageCh"));
    ksLay->addWidget(pageCh);

    // ---- SheetCh ----
    sheetCh = new QWidget;
    sheetCh->setObjectName(QStringLiteral("SheetCh"));
    auto* chLay = new QVBoxLayout(sheetCh);
    groupSCh = new QGroupBox(QStringLiteral(" Канал передачи извещений "), sheetCh);
    groupSCh->setObjectName(QStringLiteral("GroupSCh"));
    m_channelBoxArea = new QVBoxLayout(groupSCh);
    checkTL = new QCheckBox(QStringLiteral("Телефонная линия"), groupSCh);
    checkTL->setObjectName(QStringLiteral("CheckTL"));
    checkTL->setChecked(true);
    checkGSM = new QCheckBox(QStringLiteral("GSM - канал"), groupSCh);
    checkGSM->setObjectName(QStringLiteral("CheckGSM"));
    checkGSM->setChecked(true);
    m_channelBoxArea->addWidget(checkTL);
    m_channelBoxArea->addWidget(checkGSM);
    // The channel boxes and the choice of the first channels side by side, which keeps the
    // window low enough for small screens.
    auto* channelRow = new QHBoxLayout;
    channelRow->addWidget(groupSCh, 0, Qt::AlignTop);
    m_channelChoiceArea = new QVBoxLayout;
    channelRow->addLayout(m_channelChoiceArea, 1);
    chLay->addLayout(channelRow);
    auto* testForm = new QFormLayout;
    testLbl =
        makeLabel(QStringLiteral("TestLbl"), QStringLiteral("Код извещения \"Тест ЛТК\""), sheetCh);
    testEdit = makeEdit(QStringLiteral("TestEdit"), 2, sheetCh);
    testEdit->setText(QStringLiteral("DD"));
    testEdit->setFixedWidth(40);
    testForm->addRow(testLbl, testEdit);
    lbTestTL =
        makeLabel(QStringLiteral("LbTestTL"), QStringLiteral("Период теста ЛТК,  мин"), sheetCh);
    editTestTL = makeSpin(QStringLiteral("EditTestTL"), 10, 5460, 10, 0, sheetCh);
    // A loaded period that is no whole number of minutes is kept: two decimals hold every
    // count of 5-second units exactly.
    editTestTL->setFractionDigits(2);
    editTestTL->setValue(1440);
    testForm->addRow(lbTestTL, editTestTL);
    chLay->addLayout(testForm);
    chLay->addStretch(1);
    pageCh->addTab(sheetCh, QStringLiteral("Каналы связи"));

    // ---- SheetTL ----
    sheetTL = new QWidget;
    sheetTL->setObjectName(QStringLiteral("SheetTL"));
    auto* tlLay = new QGridLayout(sheetTL);
    auto* tlNumbers = new QFormLayout;
    static const char* const ordinal[] = {"Первый номер", "Второй номер", "Третий номер"};
    for (int i = 0; i < 3; ++i) {
        ptl[static_cast<size_t>(i)] = makeEdit(QStringLiteral("PTL%1").arg(i + 1), 15, sheetTL);
        installKeyFilter(ptl[static_cast<size_t>(i)], &isDialKey);
        tlNumbers->addRow(QString::fromUtf8(ordinal[i]), ptl[static_cast<size_t>(i)]);
    }
    countCallTL = makeSpin(QStringLiteral("CountCallTL"), 1, 250, 1, 0, sheetTL);
    countRaundTL = makeSpin(QStringLiteral("CountRaundTL"), 1, 125, 1, 0, sheetTL);
    if (auto* le = countRaundTL->findChild<QLineEdit*>())
        le->setMaxLength(3);
    waitHS = makeSpin(QStringLiteral("WaitHS"), 1, 99, 1, 0, sheetTL);
    tlNumbers->addRow(QStringLiteral("Количество \"дозвонов\""), countCallTL);
    tlNumbers->addRow(QStringLiteral("Количество раундов"), countRaundTL);
    tlNumbers->addRow(QStringLiteral("Ожидание разрешения,сек"), waitHS);
    tlLay->addLayout(tlNumbers, 0, 0, 2, 1);
    groupDial =
        new RadioGroup(QStringLiteral(" Набор номера "),
                       {QStringLiteral("Тональный"), QStringLiteral("Импульсный")}, 1, sheetTL);
    groupDial->setObjectName(QStringLiteral("GroupDial"));
    groupDial->setItemIndex(1);
    groupProtokol =
        new RadioGroup(QStringLiteral(" Протокол "),
                       {QStringLiteral("20 bps, 2300 Гц"), QStringLiteral("ТЛ Ворнек-DTMF"),
                        QStringLiteral("ТЛ Ворнек-02"), QStringLiteral("Contact Id")},
                       1, sheetTL);
    groupProtokol->setObjectName(QStringLiteral("GroupProtokol"));
    groupProtokol->setItemIndex(1);
    tlLay->addWidget(groupDial, 0, 1);
    tlLay->addWidget(groupProtokol, 1, 1);
    pageCh->addTab(sheetTL, QStringLiteral("Телефон. линия"));

    // ---- SheetGSM ----
    sheetGSM = new QWidget;
    sheetGSM->setObjectName(QStringLiteral("SheetGSM"));
    auto* gsmLay = new QGridLayout(sheetGSM);
    auto* gsmNumbers = new QFormLayout;
    for (int i = 0; i < 3; ++i) {
        QLineEdit* e = makeEdit(QStringLiteral("PGSM%1").arg(i + 1), 15, sheetGSM);
        installKeyFilter(e, &isGsmKey);
        installDeviceTextGuard(e);
        pgsm[static_cast<size_t>(i)] = e;
        gsmNumbers->addRow(QString::fromUtf8(ordinal[i]), e);
    }
    countCallGSM = makeSpin(QStringLiteral("CountCallGSM"), 1, 250, 1, 0, sheetGSM);
    delaySendGSM = makeSpin(QStringLiteral("DelaySendGSM"), 0, 800, 50, 0, sheetGSM);
    pgsmt = makeEdit(QStringLiteral("PGSMT"), 15, sheetGSM);
    installKeyFilter(pgsmt, &isGsmKey);
    installDeviceTextGuard(pgsmt);
    // The period is kept within 120 to 6000 seconds when editing ends (SpinEdit), not at each
    // keystroke, so the caret stays where the user types.
    editTestGSM = makeSpin(QStringLiteral("EditTestGSM"), 120, 6000, 60, 0, sheetGSM);
    if (auto* le = editTestGSM->findChild<QLineEdit*>())
        le->setMaxLength(4);
    editTestGSM->setValue(120);
    gsmNumbers->addRow(QStringLiteral("Количество \"дозвонов\""), countCallGSM);
    gsmNumbers->addRow(QStringLiteral("Задержка передачи, мсек"), delaySendGSM);
    gsmNumbers->addRow(QStringLiteral("Тестовый канал"), pgsmt);
    gsmNumbers->addRow(QStringLiteral("Тестирование,  сек"), editTestGSM);
    gsmLay->addLayout(gsmNumbers, 0, 0, 3, 1);
    groupProtGSM = new RadioGroup(QStringLiteral(" Протокол "), v.gsmProtocols, 2, sheetGSM);
    groupProtGSM->setObjectName(QStringLiteral("GroupProtGSM"));
    groupProtGSM->setItemIndex(0);
    gsmLay->addWidget(groupProtGSM, 0, 1);

    QWidget* pinParent = v.pinOnGeneralPage ? sheetZone : sheetGSM;
    pinCheck = new QCheckBox(QStringLiteral("Контроль PIN-кода"), pinParent);
    pinCheck->setObjectName(QStringLiteral("PinCheck"));
    pinCod = makeEdit(QStringLiteral("PinCod"), 4, pinParent);
    // The PIN is a secret of the SIM card: shown masked, digits only.
    pinCod->setEchoMode(QLineEdit::Password);
    pinCod->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), pinCod));
    pinCod->setFixedWidth(60);
    pinCod->hide();
    // The PIN field keeps its room while it is hidden, so checking the box moves nothing.
    keepRoomWhenHidden(pinCheck);
    keepRoomWhenHidden(pinCod);
    auto* pinRow = new QHBoxLayout;
    pinRow->addWidget(pinCheck);
    pinRow->addWidget(pinCod);
    if (v.pinOnGeneralPage) {
        // On the general page the PIN joins the identifier's row, after the switch-on code.
        m_topRow->insertSpacing(m_topRow->count() - 1, 20);
        m_topRow->insertLayout(m_topRow->count() - 1, pinRow);
    } else {
        pinRow->addStretch(1);
        gsmLay->addLayout(pinRow, 1, 1);
    }

    auto* kuRow = new QHBoxLayout;
    kuEdit = makeSpin(QStringLiteral("KuEdit"), 1, 4, 1, 1, sheetGSM);
    kuEdit->setTypingAllowed(false);
    kuEdit->setValue(1);
    kuRow->addWidget(new QLabel(QStringLiteral("Коэффициент усиления "), sheetGSM));
    kuRow->addWidget(kuEdit);
    kuRow->addStretch(1);
    gsmLay->addLayout(kuRow, 2, 1);
    pageCh->addTab(sheetGSM, QStringLiteral("GSM - канал"));

    sheetGPRS = new QWidget;
    sheetGPRS->setObjectName(QStringLiteral("SheetGPRS"));
    pageCh->addTab(sheetGPRS, QStringLiteral("GPRS - канал"));
    setTabShown(pageCh, sheetGPRS, v.gprsTabShown);
    sheetRF = new QWidget;
    sheetRF->setObjectName(QStringLiteral("SheetRF"));
    pageCh->addTab(sheetRF, QStringLiteral("Радиоканал"));
    setTabShown(pageCh, sheetRF, false);
}

int LtkBaseForm::mode() const {
    return modeGroup->itemIndex();
}

void LtkBaseForm::setTabShown(QTabWidget* tabs, QWidget* page, bool shown) {
    const int i = tabs->indexOf(page);
    if (i >= 0)
        tabs->setTabVisible(i, shown);
}

bool LtkBaseForm::tabShown(QTabWidget* tabs, QWidget* page) {
    const int i = tabs->indexOf(page);
    return i >= 0 && tabs->isTabVisible(i);
}

void LtkBaseForm::showError(const QString& text, const QString& caption) {
    prompter().message(text, caption, profile().errorFlags);
}

// ---- rules ----

void LtkBaseForm::onFormCreate() {
    gridSystem->setGridSize(3, 5);
    gridSystem->setFixed(1, 1);
    gridSystem->setEditable(true);
    gridSystem->setColumnWidths({130, 77, 57});
    gridSystem->setRowHeights(20);
    gridSystem->setCells(0, 0, QStringLiteral("    Системные"));
    gridSystem->setCells(1, 0, QStringLiteral("Тревога"));
    gridSystem->setCells(2, 0, QStringLiteral("Восст."));
    gridSystem->setCells(0, 1, QStringLiteral("Телефон"));
    gridSystem->setCells(0, 2, QStringLiteral("GSM-модем"));
    gridSystem->setCells(0, 3, QStringLiteral("Обрыв ЛС с ППК"));
    gridSystem->setCells(0, 4, QStringLiteral("К.з. ЛС с ППК"));
    pageCh->setCurrentWidget(sheetCh);
    modeGroup->setItemIndex(0);
}

void LtkBaseForm::beforeFirstPoll() {
    pageCh->setCurrentWidget(sheetCh);
}

void LtkBaseForm::applyModeLayout(int mode) {
    if (mode < 0 || mode > 4)
        return;
    const bool grid = mode != 2;
    const bool memo = mode == 0 || mode == 1 || mode == 4;
    const bool fullGrid = mode != 3;
    gridSystem->setVisible(grid);
    gridSystem->setFixedHeight(fullGrid ? GridHighRows : GridLowRows);
    // Mode 3 shows only the telephone and GSM rows; the link-line rows keep their codes.
    gridSystem->setRowHidden(3, !fullGrid);
    gridSystem->setRowHidden(4, !fullGrid);
    warnMemo->setVisible(memo);
    gridSystem->raise(); // the grid lies on top wherever both are shown
    const bool test = mode == 3 || mode == 4;
    testEdit->setVisible(test);
    testLbl->setVisible(test);
    const bool testTL = mode >= 2;
    lbTestTL->setVisible(testTL);
    editTestTL->setVisible(testTL);
    onLtkEdit->setVisible(mode == 4);
    onLtkLbl->setVisible(mode == 4);
    setTabShown(ltkControl, mirdanSheet, mode == 3);
}

void LtkBaseForm::lineProtocolChanged(int item) {
    const int contactId = gsmContactIdItem();
    if (item == 3)
        groupProtGSM->setItemIndex(contactId);
    else if (groupProtGSM->itemIndex() == contactId)
        groupProtGSM->setItemIndex(0);
}

int LtkBaseForm::gsmProtocolItem(int code) const {
    return code >= 0 && code < groupProtGSM->count() ? code : -1;
}

void LtkBaseForm::pinCheckClick(bool checked) {
    pinCod->setVisible(checked);
    if (checked) {
        pinCod->setText(defaultPin());
        pinCod->setFocus();
    }
}

// ---- write ----

bool LtkBaseForm::checkAccount() {
    if (parseAccount(editAccount->text()))
        return true;
    showError(accountCheckText(), QStringLiteral("Ошибка"));
    editAccount->setFocus();
    return false;
}

bool LtkBaseForm::checkPin() {
    if (!pinCheck->isChecked() || isPinComplete(pinCod->text()))
        return true;
    // A PIN on the GSM page counts only while that page can be seen: with the GSM channel off
    // its tab is hidden, and the PIN is written as it stands rather than sending the user to
    // a page they cannot open.
    if (!m_pinOnGeneralPage && !tabShown(pageCh, sheetGSM))
        return true;
    showError(pinCheckText(), QStringLiteral("Контроль PIN-кода"));
    if (!m_pinOnGeneralPage)
        pageCh->setCurrentWidget(sheetGSM);
    pinCod->setFocus();
    return false;
}

bool LtkBaseForm::addArea(WriteList& out, quint16 base, QLineEdit* edit, bool dial, int* given,
                          int maxChars) {
    const AreaResult r = dial ? AddDialRecords(out, base, edit->text(), maxChars)
                              : AddTextRecords(out, base, edit->text(), maxChars);
    if (given)
        *given = r.given;
    if (r.ok())
        return true;
    // The conversion error of the platform: error icon, the application's title.
    prompter().message(areaErrorText(r), profile().title, MsgFlags::IconError);
    return false;
}

bool LtkBaseForm::addChannelNumbers(WriteList& out, quint16 base,
                                    const std::array<QLineEdit*, 3>& edits, bool dial,
                                    const QCheckBox* box, const QString& text,
                                    const QString& caption, QWidget* page) {
    int sum = 0;
    for (size_t i = 0; i < edits.size(); ++i) {
        int g = 0;
        if (!addArea(out, static_cast<quint16>(base + 16 * i), edits[i], dial, &g))
            return false;
        sum += g;
    }
    if (box->isChecked() && sum == 0) {
        showError(text, caption);
        pageCh->setCurrentWidget(page);
        return false;
    }
    return true;
}

bool LtkBaseForm::addGsmNumbers(WriteList& out) {
    return addChannelNumbers(out, 144, pgsm, false, checkGSM,
                             QStringLiteral("Не определены номера канала GSM"),
                             QStringLiteral("Канал GSM"), sheetGSM);
}

bool LtkBaseForm::addTestNumber(WriteList& out) {
    return addArea(out, 192, pgsmt, false, nullptr);
}

bool LtkBaseForm::addLineNumbers(WriteList& out) {
    return addChannelNumbers(out, 96, ptl, true, checkTL, QStringLiteral("Не определены номера ТЛ"),
                             QStringLiteral("Канал ТЛ"), sheetTL);
}

std::optional<quint8> LtkBaseForm::fieldByte(quint16 addr) const {
    auto spin = [](const SpinEdit* s) { return lowByte(roundHalfEven(s->value())); };
    auto cell = [this](int c, int r) { return codeByte(gridSystem->cells(c, r)); };
    const quint16 account = parseAccount(editAccount->text()).value_or(0);
    const qint64 testTL = roundHalfEven(editTestTL->value() * 60.0 / 5.0) & 0xFFFF;
    const qint64 testGSM = roundHalfEven(editTestGSM->value() / 5.0) & 0xFFFF;
    const auto pin = pinBytes(pinCod->text(), pinCheck->isChecked());
    switch (addr) {
    case 0:
        return static_cast<quint8>(mode());
    case 4:
        return lowByte(qMax(0, groupDial->itemIndex()) * 2 +
                       qMax(0, groupProtokol->itemIndex()) * 4);
    case 5:
        return spin(countCallTL);
    case 6:
        return spin(waitHS);
    case 7:
        return static_cast<quint8>(account >> 8);
    case 8:
        return static_cast<quint8>(account & 0xFF);
    case 9:
        return spin(countRaundTL);
    case 10:
        return lowByte(gsmProtocolCode(qMax(0, groupProtGSM->itemIndex())) * 4 +
                       gainCode(kuEdit->value()) * 64);
    case 11:
        return spin(countCallGSM);
    case 12:
        return lowByte(roundHalfEven(delaySendGSM->value() / 50.0));
    case 41:
        return lowByte(testTL);
    case 42:
        return lowByte(testTL >> 8);
    case 43:
        return lowByte(testGSM);
    case 44:
        return lowByte(testGSM >> 8);
    case 83:
        return cell(1, 1);
    case 84:
        return cell(1, 2);
    case 87:
        return codeByte(testEdit->text());
    case 91:
        return cell(2, 1);
    case 92:
        return cell(2, 2);
    case 240:
        return static_cast<quint8>(pinCheck->isChecked() ? 1 : 0);
    case 241:
    case 242:
    case 243:
    case 244:
        return pin[static_cast<size_t>(addr - 241)];
    case 245:
        return 1;
    case 256:
        return codeByte(onLtkEdit->text());
    case 257:
        return cell(1, 4);
    case 258:
        return cell(1, 3);
    case 259:
        return restoreCode(cell(2, 3), cell(2, 4));
    default:
        return std::nullopt;
    }
}

// ---- load ----

int LtkBaseForm::decodeOwn(const std::vector<DevFrame>&, int) {
    return 0;
}

int LtkBaseForm::decodeRecord(const std::vector<DevFrame>& records, int pos) {
    if (pos < 0 || pos >= static_cast<int>(records.size()))
        return 1;
    const int own = decodeOwn(records, pos);
    if (own > 0)
        return own;
    const int common = decodeCommon(records, pos);
    return common > 0 ? common : 1;
}

int LtkBaseForm::readAreaInto(const std::vector<DevFrame>& records, int pos, QLineEdit* edit,
                              bool dial, int maxChars, TextHandlers handlers) {
    const AreaRead r =
        dial ? readDialArea(records, pos, maxChars) : readTextArea(records, pos, maxChars);
    const QSignalBlocker hold(handlers == TextHandlers::Held ? edit : nullptr);
    edit->setText(r.text);
    return r.taken;
}

int LtkBaseForm::decodeCommon(const std::vector<DevFrame>& records, int pos) {
    const int n = static_cast<int>(records.size());
    auto dataAt = [&records, pos](int k) { return records[static_cast<size_t>(pos + k)].Data; };
    // Records of a group that the file holds (it may end inside the group).
    auto have = [n, pos](int k) { return qMin(k, n - pos); };
    const quint8 d = dataAt(0);
    const quint16 addr = records[static_cast<size_t>(pos)].address();
    switch (addr) {
    case 0:
        if (d < modeGroup->count())
            modeGroup->setItemIndex(d);
        return 1;
    case 4:
        groupDial->setItemIndex((d >> 1) & 1);
        if ((d >> 2) < groupProtokol->count())
            groupProtokol->setItemIndex(d >> 2);
        return 1;
    case 5:
        countCallTL->setValue(d);
        return 1;
    case 6:
        waitHS->setValue(d);
        return 1;
    case 9:
        countRaundTL->setValue(d);
        return 1;
    case 11:
        countCallGSM->setValue(d);
        return 1;
    case 7: {
        const int k = have(2);
        editAccount->setText(k == 2 ? accountText(d, dataAt(1)) : hex2(d));
        return k;
    }
    case 10: {
        const int item = gsmProtocolItem((d & 0x3F) >> 2);
        if (item >= 0)
            groupProtGSM->setItemIndex(item);
        kuEdit->setValue(gainFromByte(d));
        return 1;
    }
    case 12:
        delaySendGSM->setValue(d * 50);
        return 1;
    case 41: {
        const int k = have(2);
        if (k == 2)
            editTestTL->setValue((dataAt(1) * 256 + d) * 5 / 60.0);
        return k;
    }
    case 43: {
        const int k = have(2);
        if (k == 2)
            editTestGSM->setValue((dataAt(1) * 256 + d) * 5);
        return k;
    }
    case 83:   // the faults of the telephone line and the GSM modem
    case 91: { // the ends of those faults
        const int col = addr == 83 ? 1 : 2;
        const int k = have(2);
        gridSystem->setCells(col, 1, cellText(d));
        if (k == 2)
            gridSystem->setCells(col, 2, cellText(dataAt(1)));
        return k;
    }
    case 87:
        testEdit->setText(codeText(d));
        return 1;
    case 96:
    case 112:
    case 128:
        return readAreaInto(records, pos, ptl[static_cast<size_t>((addr - 96) / 16)], true);
    case 144:
    case 160:
    case 176:
        return readAreaInto(records, pos, pgsm[static_cast<size_t>((addr - 144) / 16)], false);
    case 192:
        return readAreaInto(records, pos, pgsmt, false);
    case 240:
        pinCheck->setChecked(d & 1);
        return 1;
    case 241: {
        const int k = have(4);
        std::array<quint8, 4> codes{{0, 0, 0, 0}};
        for (int i = 0; i < k; ++i)
            codes[static_cast<size_t>(i)] = dataAt(i);
        pinCod->setText(pinFromBytes(codes, k));
        return k;
    }
    case 256:
        onLtkEdit->setText(switchOnText(d));
        return 1;
    case 257:
        gridSystem->setCells(1, 4, cellText(d));
        return 1;
    case 258:
        gridSystem->setCells(1, 3, cellText(d));
        return 1;
    case 259:
        gridSystem->setCells(2, 3, cellText(d));
        gridSystem->setCells(2, 4, cellText(d));
        return 1;
    default:
        return 0;
    }
}

bool LtkBaseForm::prepareSave(QString* preset) {
    *preset = savePresetName(editAccount->text(), mode());
    if (editAccount->text().isEmpty()) {
        showError(QStringLiteral("Не определен идентификатор устройства"),
                  QStringLiteral("Конфигурирование"));
        return false;
    }
    return true;
}
