#include "dv3form.h"
#include "dv3addressmap.h"
#include "numbers.h"
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

DV3Form::DV3Form(const ConfProfile& profile, ComPort& port, Prompter& prompter, QWidget* parent)
    : ConfiguratorWindow(profile, port, prompter, parent) {
    m_sheetZone = new QWidget;
    m_sheetZone->setObjectName(QStringLiteral("SheetZone"));
    pageConfig()->addTab(m_sheetZone, QStringLiteral("Общие установки"));
    auto* lay = new QVBoxLayout(m_sheetZone);

    auto* numberLine = new QHBoxLayout;
    m_label1 = new QLabel(QStringLiteral("Номер расширителя ДВ3"), m_sheetZone);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_accountBox = new QComboBox(m_sheetZone);
    m_accountBox->setObjectName(QStringLiteral("AccountBox"));
    // A list only: items "01" to "0F", item k standing for number k + 1, in sorted order.
    m_accountBox->setEditable(false);
    for (int k = 0; k < Dv3Map::MaxNumber; ++k)
        m_accountBox->addItem(hex2(static_cast<quint8>(k + 1)));
    m_accountBox->setCurrentIndex(-1);
    numberLine->addWidget(m_label1);
    numberLine->addWidget(m_accountBox);
    numberLine->addStretch(1);
    lay->addLayout(numberLine);

    m_zoneGrid = new ZoneColumnGrid(m_sheetZone);
    m_zoneGrid->setObjectName(QStringLiteral("DVZoneGrid"));
    connect(m_zoneGrid, &ZoneColumnGrid::hoverHelp, this, &DV3Form::setHelpText);
    lay->addWidget(m_zoneGrid);

    auto* writeLine = new QHBoxLayout;
    writeLine->addWidget(wrBtn());
    writeLine->addWidget(gauge(), 1);
    lay->addLayout(writeLine);
}

void DV3Form::onFormCreate() {
    m_zoneGrid->fillHeaders();
}

void DV3Form::setDefaults() {
    m_zoneGrid->setFactory();
    m_accountBox->setCurrentIndex(0);
}

bool DV3Form::buildWriteList(WriteList& out) {
    // The number is the item text read as hexadecimal; without a selection there is none, and
    // the write stops before any record is built.
    const std::optional<quint32> number = parseHex(m_accountBox->currentText());
    if (!number) {
        prompter().message(noNumberText(), QStringLiteral("Конфигурирование"),
                           profile().errorFlags);
        return false;
    }
    Dv3Settings s;
    s.number = static_cast<quint8>(*number & 0xFF);
    for (int n = 1; n <= Dv3Map::Loops; ++n)
        s.modes[static_cast<size_t>(n - 1)] = m_zoneGrid->zoneModeByte(n);
    buildDv3WriteList(s, out);
    return true;
}

void DV3Form::selectNumber(int number) {
    m_accountBox->setCurrentIndex(-1);
    if (number >= 1 && number <= Dv3Map::MaxNumber)
        m_accountBox->setCurrentIndex(number - 1);
}

void DV3Form::applyLoop(int loop, quint8 mode) {
    const bool on = (mode & 0x04) != 0;
    m_zoneGrid->setZoneFromModeByte(loop, mode);
    m_zoneGrid->setSensitivity(loop, on ? QStringLiteral("1000") : QString());
}

int DV3Form::decodeRecord(const std::vector<DevFrame>& records, int pos) {
    const int size = static_cast<int>(records.size());
    if (pos < 0 || pos >= size)
        return 1;
    const DevFrame& f = records[static_cast<size_t>(pos)];
    switch (f.address()) {
    case Dv3Map::AddrNumber:
        selectNumber(f.Data);
        return 1;
    case Dv3Map::AddrMode: {
        // This record and the seven after it are loops 1 to 8 by position, whatever their
        // addresses; a file that ends sooner sets only the loops it has.
        const int taken = std::min(Dv3Map::Loops, size - pos);
        for (int i = 0; i < taken; ++i)
            applyLoop(i + 1, records[static_cast<size_t>(pos + i)].Data);
        return taken;
    }
    default:
        // The sensitivities and loop records outside their group.
        return 1;
    }
}

bool DV3Form::prepareSave(QString* preset) {
    const QString number = m_accountBox->currentText();
    *preset = QStringLiteral("d") + number + QStringLiteral("_");
    if (number.isEmpty()) {
        prompter().message(QStringLiteral("Не определен идентификатор устройства"),
                           QStringLiteral("Конфигурирование"), profile().errorFlags);
        return false;
    }
    return true;
}
