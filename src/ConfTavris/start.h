#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>

class ProgramStarter;
class RadioGroup;

// The launcher's window: the list SelApp of the configurators; choosing an entry starts its
// program and clears the choice again.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    // ownDir is the folder searched first for the programs; an empty string stands for the
    // launcher's own folder.
    explicit TForm1(ProgramStarter& starter, const QString& ownDir = QString(),
                    QWidget* parent = nullptr);

    // The application title, set once at program start.
    static QString applicationTitle();
    // The entries of SelApp and the executable names they start, by item index.
    static QStringList itemCaptions();
    static QStringList programNames();

    RadioGroup* selApp() const { return m_selApp; }
    QString ownDir() const { return m_ownDir; }

    // The click handler of SelApp: starts the program of the chosen item, if it is there, and
    // in every case leaves the list with no item selected.
    void SelAppClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    ProgramStarter& m_starter;
    QString m_ownDir;
    RadioGroup* m_selApp;
    bool m_placed = false;
};
