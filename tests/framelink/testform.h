#pragma once
#include "configwindow.h"
#include "cp1251.h"
#include <QLineEdit>
#include <QVBoxLayout>

// The smallest configurator: one page with one edit; its write list is `records` frames at
// addresses 100, 101, ... with data dataBase, dataBase + 1, ... (0x10, 0x11, ... unless set);
// loading address 100 sets the edit to the data as two hex digits. Enough to drive the shared
// window, link and file flows.
class TestForm : public ConfiguratorWindow {
public:
    TestForm(const ConfProfile& p, ComPort& port, Prompter& prompter)
        : ConfiguratorWindow(p, port, prompter) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("SheetZone"));
        auto* lay = new QVBoxLayout(page);
        edit = new QLineEdit(page);
        edit->setObjectName(QStringLiteral("Edit"));
        lay->addWidget(edit);
        lay->addWidget(wrBtn());
        lay->addWidget(gauge());
        pageConfig()->addTab(page, QStringLiteral("Общие установки"));
    }

    int records = 5;
    int dataBase = 0x10;
    bool failCheck = false;
    int defaultsRuns = 0;
    int decoded = 0;
    QLineEdit* edit = nullptr;

    static ConfProfile profile() {
        ConfProfile p;
        p.mutexName = QStringLiteral("TestForm_Lock");
        p.title = QStringLiteral("Тест");
        p.caption = QStringLiteral("Тестовый конфигуратор");
        p.signature.bytes = toCp1251(QStringLiteral("ТАВРИ4"));
        p.openFilter = QStringLiteral("Файлы|*.vsg|Все файлы|*.*");
        p.saveFilter = QStringLiteral("Файлы|*.vsg|Все файлы|*.*");
        p.savePreset = QStringLiteral("T_");
        return p;
    }

protected:
    void setDefaults() override {
        ++defaultsRuns;
        edit->setText(QStringLiteral("10"));
    }
    bool buildWriteList(WriteList& out) override {
        if (failCheck) {
            prompter().message(QStringLiteral("Проверка"), QStringLiteral("Ошибка"), 0x40010);
            return false;
        }
        for (int i = 0; i < records; ++i)
            out.add(static_cast<quint16>(100 + i), static_cast<quint8>(dataBase + i));
        return true;
    }
    int decodeRecord(const std::vector<DevFrame>& recs, int pos) override {
        ++decoded;
        const DevFrame& f = recs[static_cast<size_t>(pos)];
        if (f.address() == 100)
            edit->setText(QStringLiteral("%1").arg(f.Data, 2, 16, QLatin1Char('0')).toUpper());
        return 1;
    }
};
