// The two-list ordering dialog (the real one and its scripted double) and the key filters of
// the forms' edits.
#include "inputguards.h"
#include "orderdialog.h"
#include "scriptedprompter.h"
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// The dialog tests start from the same request(): three items on the left, none on the right.
// Items are compared by code, which stays with an item wherever it is moved.
class TestInputs : public QObject {
    Q_OBJECT
private slots:
    void orderDialogMovesAndOrders();
    void orderDialogOkAndCancel();
    void scriptedOrderAnswers();
    void keyFilterWithControlKeys_data();
    void keyFilterWithControlKeys();
};

namespace {
Prompter::OrderRequest request() {
    return {QStringLiteral("Формирование"),
            QStringLiteral("Доступные"),
            QStringLiteral("Подключены"),
            {{QStringLiteral("A"), 0x11}, {QStringLiteral("B"), 0x12}, {QStringLiteral("C"), 0x31}},
            {}};
}

QList<int> codes(const QList<Prompter::OrderItem>& items) {
    QList<int> out;
    for (const auto& i : items)
        out << i.code;
    return out;
}

bool phoneKey(QChar c) {
    // Ctrl with a letter yields the letter's place in the alphabet as its character, so 22 is
    // Ctrl+V, as in the table below; 1, for Ctrl+A, is not accepted. isDigit() also takes decimal
    // digits outside ASCII.
    return c.unicode() == 3 || c.unicode() == 22 || c.unicode() == 24 || c == QLatin1Char('#') ||
           c == QLatin1Char('+') || c.isDigit();
}
} // namespace

void TestInputs::orderDialogMovesAndOrders() {
    OrderDialog dlg(nullptr, request());
    QCOMPARE(dlg.objectName(), QStringLiteral("DLD"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Формирование"));
    // The offered items keep their order (not sorted).
    QCOMPARE(dlg.leftList()->count(), 3);
    dlg.leftList()->setCurrentRow(2);
    dlg.moveRight(); // C
    dlg.leftList()->setCurrentRow(0);
    dlg.moveRight(); // A
    // The right list keeps the order of arrival, C before A, not the order in which the items were
    // offered.
    QCOMPARE(codes(dlg.chosen()), QList<int>({0x31, 0x11}));
    // The test selects nothing on the right: the item moved last, A, is the current one there, and
    // it is what moveUp() moves.
    dlg.moveUp();
    QCOMPARE(codes(dlg.chosen()), QList<int>({0x11, 0x31}));
    dlg.moveUp(); // already at the top
    QCOMPARE(codes(dlg.chosen()), QList<int>({0x11, 0x31}));
    // A is still current after the move that had no effect, so this step puts it back below C.
    dlg.moveDown();
    QCOMPARE(codes(dlg.chosen()), QList<int>({0x31, 0x11}));
    dlg.moveAllRight();
    // Only B was left on the left; it is added after the items already chosen, whose order does
    // not change.
    QCOMPARE(codes(dlg.chosen()), QList<int>({0x31, 0x11, 0x12}));
    QCOMPARE(dlg.chosen().at(2).text, QStringLiteral("B"));
    dlg.moveAllLeft();
    QVERIFY(dlg.chosen().isEmpty());
    QCOMPARE(dlg.leftList()->count(), 3);
}

void TestInputs::orderDialogOkAndCancel() {
    // OK returns the right list; Cancel nothing.
    for (const bool ok : {true, false}) {
        // choose() blocks until the dialog closes, so the clicks must be scheduled before it. The
        // zero timer fires inside the dialog's own event loop, where the dialog is the active
        // modal widget.
        QTimer::singleShot(0, [ok] {
            auto* dlg = qobject_cast<OrderDialog*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            dlg->leftList()->setCurrentRow(1);
            // The item is moved in the Cancel round as well, so the empty result there shows that
            // a changed list is discarded.
            dlg->moveRight();
            auto* box = dlg->findChild<QDialogButtonBox*>();
            box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        const auto r = OrderDialog::choose(nullptr, request());
        QCOMPARE(r.has_value(), ok);
        if (ok)
            QCOMPARE(codes(*r), QList<int>({0x12}));
    }
}

void TestInputs::scriptedOrderAnswers() {
    ScriptedPrompter p;
    // Answers are scripted as codes and matched to the items of the request: 0x31 comes back as
    // the item with text "C".
    p.orderAnswers.push_back(QList<int>{0x31, 0x11});
    p.orderAnswers.push_back(std::nullopt);
    const auto first = p.orderItems(request());
    QVERIFY(first);
    QCOMPARE(codes(*first), QList<int>({0x31, 0x11}));
    QCOMPARE(first->at(0).text, QStringLiteral("C"));
    QVERIFY(!p.orderItems(request())); // Cancel
    QVERIFY(!p.orderItems(request())); // no answer queued: cancelled too
    // Cancelled dialogs are recorded too, including the one without a queued answer.
    QCOMPARE(p.orderDialogs.size(), 3);
    QCOMPARE(p.orderDialogs.at(0).leftCaption, QStringLiteral("Доступные"));
    QCOMPARE(p.orderDialogs.at(0).rightCaption, QStringLiteral("Подключены"));
}

void TestInputs::keyFilterWithControlKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("passes");
    QTest::newRow("digit") << int(Qt::Key_5) << 0 << "5" << true;
    QTest::newRow("plus") << int(Qt::Key_Plus) << 0 << "+" << true;
    QTest::newRow("letter") << int(Qt::Key_A) << 0 << "a" << false;
    QTest::newRow("dot") << int(Qt::Key_Period) << 0 << "." << false;
    QTest::newRow("ctrl+v in the set")
        << int(Qt::Key_V) << int(Qt::ControlModifier) << QString(QChar(22)) << true;
    // "c" is not in the accepted set, yet the key passes with Ctrl held, so the text alone does
    // not decide. The reverse is "ctrl+digit": 5 passes when typed plainly and is dropped with
    // Ctrl.
    QTest::newRow("ctrl+c, letter text")
        << int(Qt::Key_C) << int(Qt::ControlModifier) << "c" << true;
    QTest::newRow("ctrl+a not in the set")
        << int(Qt::Key_A) << int(Qt::ControlModifier) << QString(QChar(1)) << false;
    QTest::newRow("ctrl+digit") << int(Qt::Key_5) << int(Qt::ControlModifier) << "5" << false;
}

void TestInputs::keyFilterWithControlKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(bool, passes);
    QLineEdit edit;
    installKeyFilter(&edit, &phoneKey);
    // The filter is the edit's child; it either lets the key through to the edit or drops it.
    QKeyEvent e(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    bool dropped = false;
    // The event is handed to each child directly, without a shown or focused edit. Children that
    // are not filters do no harm, since QObject's own eventFilter() returns false.
    for (QObject* f : edit.children())
        dropped = dropped || f->eventFilter(&edit, &e);
    QCOMPARE(!dropped, passes);
}

QTEST_MAIN(TestInputs)
#include "test_inputs.moc"
