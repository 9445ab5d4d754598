#pragma once
#include "prompter.h"
#include <QDialog>

class QListWidget;
class QPushButton;

// The two-list ordering dialog behind Prompter::orderItems: the offered items on the left,
// the chosen ones on the right in their order. Buttons move the selected item (or all items)
// across and move a chosen item up or down; a double click moves an item across.
class OrderDialog : public QDialog {
    Q_OBJECT
public:
    OrderDialog(QWidget* parent, const Prompter::OrderRequest& r);

    // Runs the dialog modally: the right list on OK, nothing on Cancel.
    static std::optional<QList<Prompter::OrderItem>> choose(QWidget* parent,
                                                            const Prompter::OrderRequest& r);
    QList<Prompter::OrderItem> chosen() const;

    QListWidget* leftList() const { return m_left; }
    QListWidget* rightList() const { return m_right; }
    // Moves the current item of one list to the end of the other.
    void moveRight();
    void moveLeft();
    void moveAllRight();
    void moveAllLeft();
    // Moves the current chosen item one place up or down.
    void moveUp();
    void moveDown();

private:
    void updateButtons();

    QListWidget* m_left;
    QListWidget* m_right;
    QPushButton* m_toRight;
    QPushButton* m_allRight;
    QPushButton* m_toLeft;
    QPushButton* m_allLeft;
    QPushButton* m_up;
    QPushButton* m_down;
};
