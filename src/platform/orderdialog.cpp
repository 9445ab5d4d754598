/*
 * Runs a modal dialog around two lists and hands back the right one. choose() builds the dialog
 * from the request, executes it and reads the result through chosen(). The list items themselves
 * are the only store: each carries its text and, under Qt::UserRole, its code, so moving an item
 * between the lists moves both. Moves across end in updateButtons(), which enables the four
 * crossing buttons by the state of the lists.
 */
#include "orderdialog.h"
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
void addItem(QListWidget* list, const Prompter::OrderItem& item) {
    // Passing the list to the constructor appends the item and makes the list its owner, so no
    // addItem call follows.
    auto* w = new QListWidgetItem(item.text, list);
    w->setData(Qt::UserRole, item.code);
}

QList<Prompter::OrderItem> itemsOf(const QListWidget* list) {
    QList<Prompter::OrderItem> out;
    for (int i = 0; i < list->count(); ++i)
        out << Prompter::OrderItem{list->item(i)->text(),
                                   list->item(i)->data(Qt::UserRole).toInt()};
    return out;
}

void moveCurrent(QListWidget* from, QListWidget* to) {
    const int row = from->currentRow();
    if (row < 0)
        return;
    // takeItem leaves the item without an owner until addItem hands it to the other list, so
    // nothing may return between the two.
    QListWidgetItem* item = from->takeItem(row);
    to->addItem(item);
    to->setCurrentItem(item);
    // Keeps a selection in the source list so that repeated clicks work through it: taking row 1
    // of 3 selects the item that slid into row 1, taking row 2 of 3 selects row 1, the new last
    // one.
    if (from->count() > 0)
        from->setCurrentRow(row < from->count() ? row : from->count() - 1);
}

void moveAll(QListWidget* from, QListWidget* to) {
    // Row 0 is taken each time because the rest shift up; this keeps their order, and they land
    // after the items already in the target.
    while (from->count() > 0)
        to->addItem(from->takeItem(0));
}
} // namespace

OrderDialog::OrderDialog(QWidget* parent, const Prompter::OrderRequest& r) : QDialog(parent) {
    setObjectName(QStringLiteral("DLD"));
    setWindowTitle(r.title);
    m_left = new QListWidget(this);
    m_left->setObjectName(QStringLiteral("List1"));
    m_right = new QListWidget(this);
    m_right->setObjectName(QStringLiteral("List2"));
    for (const auto& i : r.left)
        addItem(m_left, i);
    for (const auto& i : r.right)
        addItem(m_right, i);
    if (m_left->count() > 0)
        m_left->setCurrentRow(0);
    if (m_right->count() > 0)
        m_right->setCurrentRow(0);

    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a dialog are auto-default otherwise, and Enter could then press a move
        // button instead of OK.
        b->setAutoDefault(false);
        return b;
    };
    m_toRight = button("MoveRight", QStringLiteral(">"));
    m_allRight = button("MoveAllRight", QStringLiteral(">>"));
    m_toLeft = button("MoveLeft", QStringLiteral("<"));
    m_allLeft = button("MoveAllLeft", QStringLiteral("<<"));
    m_up = button("MoveUp", QStringLiteral("Вверх"));
    m_down = button("MoveDown", QStringLiteral("Вниз"));
    connect(m_toRight, &QPushButton::clicked, this, &OrderDialog::moveRight);
    connect(m_allRight, &QPushButton::clicked, this, &OrderDialog::moveAllRight);
    connect(m_toLeft, &QPushButton::clicked, this, &OrderDialog::moveLeft);
    connect(m_allLeft, &QPushButton::clicked, this, &OrderDialog::moveAllLeft);
    connect(m_up, &QPushButton::clicked, this, &OrderDialog::moveUp);
    connect(m_down, &QPushButton::clicked, this, &OrderDialog::moveDown);
    connect(m_left, &QListWidget::itemDoubleClicked, this, &OrderDialog::moveRight);
    connect(m_right, &QListWidget::itemDoubleClicked, this, &OrderDialog::moveLeft);
    // Connected only after the buttons exist, since updateButtons dereferences their pointers.
    connect(m_left, &QListWidget::currentRowChanged, this, &OrderDialog::updateButtons);
    connect(m_right, &QListWidget::currentRowChanged, this, &OrderDialog::updateButtons);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* mid = new QVBoxLayout;
    mid->addStretch();
    mid->addWidget(m_toRight);
    mid->addWidget(m_allRight);
    mid->addWidget(m_toLeft);
    mid->addWidget(m_allLeft);
    mid->addStretch();
    auto* side = new QVBoxLayout;
    side->addStretch();
    side->addWidget(m_up);
    side->addWidget(m_down);
    side->addStretch();

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(r.leftCaption, this), 0, 0);
    grid->addWidget(new QLabel(r.rightCaption, this), 0, 2);
    grid->addWidget(m_left, 1, 0);
    grid->addLayout(mid, 1, 1);
    grid->addWidget(m_right, 1, 2);
    grid->addLayout(side, 1, 3);
    grid->addWidget(box, 2, 0, 1, 4);
    updateButtons();
}

std::optional<QList<Prompter::OrderItem>> OrderDialog::choose(QWidget* parent,
                                                              const Prompter::OrderRequest& r) {
    OrderDialog dlg(parent, r);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    // OK with an empty right list gives an empty list, which differs from the missing value of
    // Cancel.
    return dlg.chosen();
}

QList<Prompter::OrderItem> OrderDialog::chosen() const {
    return itemsOf(m_right);
}

void OrderDialog::moveRight() {
    moveCurrent(m_left, m_right);
    updateButtons();
}

void OrderDialog::moveLeft() {
    moveCurrent(m_right, m_left);
    updateButtons();
}

void OrderDialog::moveAllRight() {
    moveAll(m_left, m_right);
    updateButtons();
}

void OrderDialog::moveAllLeft() {
    moveAll(m_right, m_left);
    updateButtons();
}

void OrderDialog::moveUp() {
    const int row = m_right->currentRow();
    if (row <= 0)
        return;
    m_right->insertItem(row - 1, m_right->takeItem(row));
    m_right->setCurrentRow(row - 1);
}

void OrderDialog::moveDown() {
    const int row = m_right->currentRow();
    if (row < 0 || row + 1 >= m_right->count())
        return;
    // The target row counts in the list after the removal: with A, B, C and row 0, taking A leaves
    // B, C, and inserting at 1 gives B, A, C.
    m_right->insertItem(row + 1, m_right->takeItem(row));
    m_right->setCurrentRow(row + 1);
}

// The moves across call this themselves because a list can gain or lose items without a change of
// its current row. Up and down are not handled here; their methods ignore a move past either end.
void OrderDialog::updateButtons() {
    m_toRight->setEnabled(m_left->currentRow() >= 0);
    m_allRight->setEnabled(m_left->count() > 0);
    m_toLeft->setEnabled(m_right->currentRow() >= 0);
    m_allLeft->setEnabled(m_right->count() > 0);
}
