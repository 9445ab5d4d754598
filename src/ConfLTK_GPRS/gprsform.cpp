#include "gprsform.h"
#include "cp1251.h"
#include "gprspage.h"
#include "ltkprofilebase.h"
#include "numbers.h"
#include "widgets.h"
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

ConfProfile gprsProfile() {
    ConfProfile p = ltkProfileBase();
    p.title = QStringLiteral("Таврис ЛТК_GPRS");
    p.caption = QStringLiteral("Конфигуратор ЛТК - GPRS (07.07.14)");
    // The five capitals of the LTK signature and the Latin letter G.
    p.signature.bytes = toCp1251(QStringLiteral("ТАВРИG"));
    p.openFilter = QStringLiteral("Файлы конфигурации ППК|*ltk*.vsg|Все файлы|*.*");
    p.saveFilter = p.openFilter;
    // The device answers the poll more slowly than the panels: 5 ticks of watchdog after the
    // first poll's 2, and the answer to the poll in flight starts a write.
    p.watchdogTicks = 5;
    p.firstPollTicks = 2;
    p.buttonSendsFirstFrame = false;
    return p;
}

LtkVariant gprsVariant() {
    LtkVariant v;
    v.gsmProtocols = {QStringLiteral("GSM Ворнек-01"), QStringLiteral("GSM DTMF"),
                      QStringLiteral("GSM Contact Id"), QStringLiteral("GSM Ворнек-03"),
                      QStringLiteral("GSM Ворнек-04")};
    v.pinOnGeneralPage = true;
    v.mirdanFirst = true;
    v.channelsSheetName = QStringLiteral("SheetKS");
    v.mirdanListName = QStringLiteral("RxCheckListBox1");
    v.gprsTabShown = true;
    return v;
}

namespace {
// Items of the protocol groups the rules of this form name.
constexpr int LineDtmf = 1;      // "ТЛ Ворнек-DTMF"
constexpr int LineContactId = 3; // "Contact Id"
constexpr int Gsm01 = 0;         // "GSM Ворнек-01"
constexpr int GsmDtmf = 1;       // "GSM DTMF"
constexpr int GsmContactId = 2;  // "GSM Contact Id"
constexpr int Gsm03 = 3;         // "GSM Ворнек-03"
} // namespace

GprsForm::GprsForm(const ConfProfile& profile, ComPort& port, Prompter& prompter, QWidget* parent)
    : LtkBaseForm(profile, gprsVariant(), port, prompter, parent) {
    buildChannelOrder();

    m_gprs = new GprsPage(sheetGPRS);
    auto* gl = new QVBoxLayout(sheetGPRS);
    gl->setContentsMargins(0, 0, 0, 0);
    gl->addWidget(m_gprs);
    connect(m_gprs->cidA(), &QCheckBox::toggled, this, &GprsForm::cidAClick);
}

GprsForm::~GprsForm() = default;

void GprsForm::buildChannelOrder() {
    checkGprs = new QCheckBox(QStringLiteral("GPRS - канал"), groupSCh);
    checkGprs->setObjectName(QStringLiteral("CheckGprs"));
    checkGprs->setChecked(true);
    channelBoxArea()->addWidget(checkGprs);

    static const char* const groupNames[] = {"GroupCh1", "GroupCh2", "GroupCh3"};
    static const char* const comboNames[] = {"ComboCh1", "ComboCh2", "ComboCh3"};
    const QString captions[] = {QStringLiteral(" Первый канал "), QStringLiteral(" Второй канал "),
                                QStringLiteral(" Третий канал ")};
    QWidget* host = sheetCh;
    for (int n = 0; n < 3; ++n) {
        auto* box = new QGroupBox(captions[n], host);
        box->setObjectName(QLatin1String(groupNames[n]));
        auto* bl = new QVBoxLayout(box);
        auto* combo = new QComboBox(box);
        combo->setObjectName(QLatin1String(comboNames[n]));
        combo->setEditable(true);
        // The lists are the program's: Enter does not add what was typed.
        combo->setInsertPolicy(QComboBox::NoInsert);
        // What is typed stays as typed: no inline completion into a channel name.
        combo->setCompleter(nullptr);
        combo->setMinimumContentsLength(16);
        bl->addWidget(combo);
        groupCh[static_cast<size_t>(n)] = box;
        comboCh[static_cast<size_t>(n)] = combo;
        channelChoiceArea()->addWidget(box);
        connect(combo, &QComboBox::editTextChanged, this, [this, n] { comboChange(n); });
    }
    resetBtn = new QPushButton(QStringLiteral("Сброс каналов"), host);
    resetBtn->setObjectName(QStringLiteral("ResetBtn"));
    channelChoiceArea()->addWidget(resetBtn);
    connect(resetBtn, &QPushButton::clicked, this, &GprsForm::resetBtnClick);

    connect(checkTL, &QCheckBox::toggled, this, &GprsForm::checkTlClick);
    connect(checkGSM, &QCheckBox::toggled, this, &GprsForm::checkGsmClick);
    connect(checkGprs, &QCheckBox::toggled, this, &GprsForm::checkGprsClick);
}

void GprsForm::onFormCreate() {
    // ChannelChoices starts empty; the factory settings fill it.
    m_channelChoices.clear();
    LtkBaseForm::onFormCreate();
}

// ---- channel order ----

void GprsForm::setComboText(QComboBox* combo, const QString& text) {
    const QSignalBlocker hold(combo);
    combo->setEditText(text);
}

void GprsForm::setComboList(QComboBox* combo, const QStringList& items) {
    // A new list leaves the text in the edit part as it was.
    const QSignalBlocker hold(combo);
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

void GprsForm::offerChoices(const QStringList& names) {
    m_channelChoices = names;
    for (QComboBox* c : comboCh)
        setComboList(c, m_channelChoices);
}

void GprsForm::rebuildChannelLists() {
    for (QComboBox* c : comboCh)
        setComboText(c, QString());
    m_channelTag = ChannelOrder::enabledTag(checkTL->isChecked(), checkGSM->isChecked(),
                                            checkGprs->isChecked());
    const int count = ChannelOrder::tagCount(m_channelTag);
    for (int n = 0; n < 3; ++n)
        groupCh[static_cast<size_t>(n)]->setVisible(n < count);
    offerChoices(ChannelOrder::enabledNames(m_channelTag));
}

void GprsForm::resetBtnClick() {
    // The rebuild empties the combos' texts too.
    rebuildChannelLists();
}

void GprsForm::comboChange(int n) {
    const QString text = comboCh[static_cast<size_t>(n)]->currentText();
    const int i = static_cast<int>(m_channelChoices.indexOf(text));
    // A text that is not (or no longer) on offer, such as each partial text while a name is
    // typed, changes nothing; the write checks what the combos hold in the end.
    if (i < 0)
        return;
    m_channelChoices.removeAt(i);
    for (int k = 0; k < 3; ++k)
        if (k != n)
            setComboList(comboCh[static_cast<size_t>(k)], m_channelChoices);
}

bool GprsForm::resolveChannelOrder() {
    std::array<QString, 3> texts;
    for (int n = 0; n < 3; ++n)
        texts[static_cast<size_t>(n)] = comboCh[static_cast<size_t>(n)]->currentText();
    const ChannelOrder::Resolution r = ChannelOrder::resolve(m_channelTag, texts);
    if (!r.ok()) {
        prompter().message(ChannelOrder::undefinedChannelText(r.failedPosition),
                           QStringLiteral("Ошибка"), MsgFlags::TopMost);
        return false;
    }
    m_comboTags = r.tags;
    return true;
}

// ---- channel boxes ----

void GprsForm::updatePinCheck() {
    const bool mobile = checkGSM->isChecked() || checkGprs->isChecked();
    pinCheck->setVisible(mobile);
    if (!mobile)
        pinCheck->setChecked(false);
}

// Each box keeps at least one channel on: clearing the last one checks it again at once, and
// that run of the handler does the rest. The refusal comes first, so it changes nothing else.
// While another channel is on, the box shows or hides its channel's page (the page of the
// only channel left on stays as it is).
bool GprsForm::channelBoxChanged(QCheckBox* box, QWidget* page) {
    const bool on = box->isChecked();
    const int count =
        int(checkTL->isChecked()) + int(checkGSM->isChecked()) + int(checkGprs->isChecked());
    if (count == 0) {
        box->setChecked(true);
        return false;
    }
    if (!on || count > 1)
        setTabShown(pageCh, page, on);
    return true;
}

void GprsForm::checkTlClick() {
    if (!channelBoxChanged(checkTL, sheetTL))
        return;
    gridSystem->setCells(1, 1, QString());
    gridSystem->setCells(2, 1, checkTL->isChecked() ? QStringLiteral("84") : QString());
    rebuildChannelLists();
}

void GprsForm::checkGsmClick() {
    if (!channelBoxChanged(checkGSM, sheetGSM))
        return;
    gridSystem->setCells(2, 2, checkGSM->isChecked() ? QStringLiteral("85") : QString());
    updatePinCheck();
    rebuildChannelLists();
}

void GprsForm::checkGprsClick() {
    if (!channelBoxChanged(checkGprs, sheetGPRS))
        return;
    updatePinCheck();
    rebuildChannelLists();
}

// ---- protocol rules ----

void GprsForm::modeChanged(int mode) {
    if (m_gprs)
        m_gprs->cidA()->setChecked(false);
    groupProtokol->setItemIndex(LineDtmf);
    groupProtGSM->setItemIndex(Gsm01);
    applyModeLayout(mode);
}

void GprsForm::gsmProtocolChanged(int) {
    if (!m_gprs)
        return;
    m_gprs->cidA()->setChecked(groupProtGSM->itemIndex() == GsmContactId);
    // The panels of modes 1 and 2 do not take these two GSM protocols.
    const int now = groupProtGSM->itemIndex();
    const int m = mode();
    if ((now == GsmDtmf || now == Gsm03) && (m == 1 || m == 2))
        groupProtGSM->setItemIndex(Gsm01);
}

void GprsForm::cidAClick(bool checked) {
    if (checked) {
        groupProtGSM->setItemIndex(GsmContactId);
        groupProtokol->setItemIndex(LineContactId);
        showError(contactIdNotice(), contactIdCaption());
    } else {
        groupProtGSM->setItemIndex(Gsm01);
        groupProtokol->setItemIndex(LineDtmf);
    }
}

int GprsForm::gsmProtocolCode(int item) const {
    return GprsMap::gsmProtocolCode(item);
}

int GprsForm::gsmProtocolItem(int code) const {
    return GprsMap::gsmProtocolItem(code).value_or(-1);
}

// ---- factory settings ----

void GprsForm::setDefaults() {
    struct Cell {
        int col, row;
        const char* text;
    };
    static const Cell cells[] = {
        {1, 1, ""},   {1, 2, ""},   {1, 3, "76"}, {1, 4, "77"},
        {2, 1, "84"}, {2, 2, "85"}, {2, 3, "86"}, {2, 4, "86"},
    };
    for (const Cell& c : cells)
        gridSystem->setCells(c.col, c.row, QString::fromLatin1(c.text));
    onLtkEdit->setText(QStringLiteral("A5"));
    pgsm[2]->clear();
    checkTL->setChecked(true);
    checkGSM->setChecked(true);
    checkGprs->setChecked(true);
    m_channelTag = 0x73;
    pageCh->setCurrentWidget(sheetCh);
    countCallTL->setValue(3);
    countCallGSM->setValue(16);
    countRaundTL->setValue(4);
    waitHS->setValue(15);
    testEdit->setText(QStringLiteral("99"));
    editTestGSM->setValue(600);
    delaySendGSM->setValue(50);
    offerChoices(ChannelOrder::channelNames());
    kuEdit->setValue(2);
    m_gprs->checkBoxVpn()->setChecked(true);
    m_gprs->checkBoxPbl()->setChecked(true);
    m_gprs->firstWan()->setItemIndex(1);
    editAccount->setFocus();
}

// ---- write list ----

bool GprsForm::addGprsAreas(WriteList& out) {
    const bool gprs = checkGprs->isChecked();
    for (const GprsMap::AreaCheck& check : GprsMap::Checks) {
        int given = 0;
        for (int i = check.first; i < check.first + check.count; ++i) {
            const GprsMap::TextArea& a = GprsMap::Areas[i];
            int one = 0;
            if (!addArea(out, a.base, m_gprs->areaEdit(i), false, &one, a.maxChars))
                return false;
            given += one;
        }
        const bool netOn = check.net == GprsMap::Net::Vpn ? m_gprs->vpnOn() : m_gprs->pblOn();
        if (gprs && netOn && given == 0) {
            showError(QString::fromUtf8(check.text), QString::fromUtf8(GprsMap::CheckCaption));
            pageCh->setCurrentWidget(sheetGPRS);
            return false;
        }
    }
    return true;
}

std::optional<quint8> GprsForm::byteOf(const GprsMap::ByteRow& row) const {
    using GprsMap::Byte;
    switch (row.source) {
    case Byte::EnabledChannels:
        return ChannelOrder::enabledByte(m_channelTag);
    case Byte::ChannelOrder:
        return ChannelOrder::orderByte(m_comboTags);
    case Byte::SwitchOnFixed:
        return quint8{0xA5};
    case Byte::CallsGprs:
        return static_cast<quint8>(roundHalfEven(m_gprs->countCallGprs()->value()) & 0xFF);
    case Byte::Networks:
        return m_gprs->networksByte();
    default:
        // Every other byte is one the communicator family shares.
        return fieldByte(row.addr);
    }
}

bool GprsForm::buildWriteList(WriteList& out) {
    if (!checkAccount() || !checkPin())
        return false;
    if (!addGprsAreas(out))
        return false;
    if (!addGsmNumbers(out) || !addTestNumber(out) || !addLineNumbers(out))
        return false;
    if (!resolveChannelOrder())
        return false;
    for (const GprsMap::ByteRow& row : GprsMap::Bytes)
        if (const auto b = byteOf(row))
            out.add(row.addr, *b);
    return true;
}

// ---- load ----

void GprsForm::loadEnabledChannels(quint8 bits) {
    // From all three on, so that what the boxes end with depends on the file alone.
    checkTL->setChecked(true);
    checkGSM->setChecked(true);
    checkGprs->setChecked(true);
    checkTL->setChecked((bits & 0x01) != 0);
    checkGSM->setChecked((bits & 0x02) != 0);
    checkGprs->setChecked((bits & 0x04) != 0);
    rebuildChannelLists();
}

void GprsForm::loadChannelOrder(quint8 order) {
    const auto channels = ChannelOrder::channelsByPosition(order);
    for (int p = 0; p < 3; ++p) {
        const int t = channels[static_cast<size_t>(p)];
        if (t == 0)
            continue;
        m_comboTags[static_cast<size_t>(p)] = t;
        setComboText(comboCh[static_cast<size_t>(p)], ChannelOrder::channelName(t));
    }
}

int GprsForm::decodeOwn(const std::vector<DevFrame>& records, int pos) {
    const DevFrame& f = records[static_cast<size_t>(pos)];
    const quint16 addr = f.address();
    switch (addr) {
    case 2:
        loadChannelOrder(f.Data);
        return 1;
    case 3:
        loadEnabledChannels(f.Data);
        return 1;
    case 24:
        m_gprs->loadNetworks(f.Data);
        return 1;
    case 248:
        m_gprs->countCallGprs()->setValue(f.Data);
        return 1;
    case 768:
        // The gas-alarm addresses are not this device's: passed over.
        return 1;
    default:
        break;
    }
    const int area = GprsMap::areaAt(addr);
    if (area < 0)
        return 0;
    // The edit chain would empty what the load has put into the edits after this one: the text
    // goes in with the chain held, and the enabled states then follow the texts.
    const int taken = readAreaInto(records, pos, m_gprs->areaEdit(area), false,
                                   GprsMap::Areas[area].readChars, TextHandlers::Held);
    m_gprs->refreshChainEnabled();
    return taken;
}
