// Qt's standard dialogs speak Russian once the program has loaded Qt's translations.
#include "qtprompter.h"
#include "qttranslations.h"
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void fileDialogInRussian();
};

void TestTranslations::fileDialogInRussian() {
    // The translations must be in place before the dialog is built, because its texts are looked
    // up as its widgets are created.
    QVERIFY(loadQtTranslations(*qApp));
    QTemporaryDir dir;
    // The texts are copied into these lists while the dialog is open, since the checks run after
    // saveFile() has returned.
    QStringList buttons;
    QStringList labels;
    // Looks at the save dialog while it is open, then cancels it.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        // The mnemonic marks are removed, so the comparison does not depend on which letter
        // carries the shortcut.
        for (const QPushButton* b :
             dlg->findChildren<QDialogButtonBox*>().value(0)->findChildren<QPushButton*>())
            buttons << b->text().remove(QLatin1Char('&'));
        for (const QLabel* l : dlg->findChildren<QLabel*>())
            labels << l->text().remove(QLatin1Char('&'));
        // Rejecting ends the modal loop and lets saveFile() return, with no path.
        dlg->reject();
    });
    QtPrompter prompter;
    const auto path =
        prompter.saveFile({QStringLiteral("Файлы конфигурации ППК|*4*.vsg|Все файлы|*.*"),
                           QStringLiteral("*.vsg"), dir.filePath(QStringLiteral("Tv4_"))});
    QVERIFY(!path);
    QVERIFY2(buttons.contains(QStringLiteral("Сохранить")), qPrintable(buttons.join(u',')));
    QVERIFY2(buttons.contains(QStringLiteral("Отмена")), qPrintable(buttons.join(u',')));
    QVERIFY2(labels.contains(QStringLiteral("Имя файла:")), qPrintable(labels.join(u',')));
}

QTEST_MAIN(TestTranslations)
#include "test_translations.moc"
