#pragma once
#include "framelink.h"
#include "profile.h"
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <vector>

class QAction;

// The main window shared by the configurators of the serial frame link: the menu, the write
// button, the gauge, the status line with its clock and help panel, the save and load flows
// and the close question. A program derives from it, lays out its pages in pageConfig() and
// supplies its factory settings, its write-list builder and its load decode table.
class ConfiguratorWindow : public QMainWindow, public LinkUi {
    Q_OBJECT
public:
    ConfiguratorWindow(const ConfProfile& profile, ComPort& port, Prompter& prompter,
                       QWidget* parent = nullptr);
    ~ConfiguratorWindow() override;

    // Window creation: the port, the program's own set-up, the factory settings where the
    // profile asks for them. False when the user declined to go on.
    bool formCreate();
    // First showing: the factory settings, the port check where asked, the first poll. False
    // when the program must end at once.
    bool formShow();

    // Menu commands and the write button.
    void wrBtnClick();
    void itemWrClick();
    void itemSaveClick();
    void itemLoadClick();
    void itemDefaultClick();
    void itemExitClick() { close(); }

    // Loads a file as ItemLoad does after its dialog (also for tools and tests).
    void loadFile(const QString& path);

    const ConfProfile& profile() const { return m_profile; }
    FrameLink& link() { return m_link; }
    WriteList& writeList() { return m_writeList; }
    const WriteList& writeList() const { return m_writeList; }
    Prompter& prompter() { return m_prompter; }
    bool saveToFile() const { return m_saveToFile; }
    bool closeConfirmed() const { return m_closeConfirmed; }
    QString statusText() const { return m_sb->text(); }

    QTabWidget* pageConfig() const { return m_pageConfig; }
    QPushButton* wrBtn() const { return m_wrBtn; }
    QProgressBar* gauge() const { return m_gauge; }
    QLabel* helpPnl() const { return m_helpPnl; }
    QAction* itemWr() const { return m_itemWr; }
    QAction* itemSave() const { return m_itemSave; }
    QAction* itemLoad() const { return m_itemLoad; }
    QAction* itemDefault() const { return m_itemDefault; }
    QAction* itemExit() const { return m_itemExit; }

    void setHelpText(const QString& text);

signals:
    // The program is to end (the close was confirmed, or the port check failed).
    void ended();

public:
    // LinkUi
    void setStatusText(const QString& text) override;
    void setWrBtnEnabled(bool on) override;
    void setItemWrEnabled(bool on) override;
    void setGaugeVisible(bool on) override;
    void setGaugeValue(int percent) override;
    void makeTopMost() override;
    void requestClose() override;

protected:
    // Program hooks.
    // Set-up after the port part of FormCreate (fixed texts of grids, first selections).
    virtual void onFormCreate() {}
    virtual void setDefaults() = 0;
    // Builds the write list; false when a check of the form failed (the program has shown
    // its message). The list handed in is empty.
    virtual bool buildWriteList(WriteList& out) = 0;
    // Applies the record at pos (and, for a group address, those after it) and returns how
    // many records it took (at least 1).
    virtual int decodeRecord(const std::vector<DevFrame>& records, int pos) = 0;
    // Applies a whole file; the default walks decodeRecord over the records.
    virtual void applyRecords(const std::vector<DevFrame>& records);
    // Runs before the save dialog: sets the preset name and may refuse (after its message).
    virtual bool prepareSave(QString* preset);
    // ItemWr first shows the main page.
    virtual void beforeItemWr();
    // Runs in FormShow after the factory settings, before the poll, unless offline.
    virtual void beforeFirstPoll() {}
    // Runs on the confirmed close, before the port is closed.
    virtual void onClosing() {}

    void closeEvent(QCloseEvent* e) override;
    // The first showing puts the window in the middle of its screen by the size its layout
    // has settled on by then.
    void showEvent(QShowEvent* e) override;

    ComPort& port() { return m_port; }

private:
    bool formCloseQuery();
    void reserveRoomForHiddenTabs();
    // Open cell editors and spin edits keep what is typed until editing ends; every command
    // that reads or sets the form takes their text into the cells and values first, so what is
    // shown is what is written.
    void finishCellEdits();
    void writeSaveFile(const WriteList& list);

    const ConfProfile& m_profile;
    ComPort& m_port;
    Prompter& m_prompter;
    WriteList m_writeList;
    FrameLink m_link;

    bool m_saveToFile = false;
    QString m_savePath;
    bool m_closeConfirmed = false;
    bool m_askingClose = false;
    bool m_placed = false;

    QTabWidget* m_pageConfig = nullptr;
    QPushButton* m_wrBtn = nullptr;
    QProgressBar* m_gauge = nullptr;
    QLabel* m_sb = nullptr;
    QLabel* m_clock = nullptr;
    QLabel* m_helpPnl = nullptr;
    QTimer m_clockTimer;
    QAction* m_itemWr = nullptr;
    QAction* m_itemSave = nullptr;
    QAction* m_itemLoad = nullptr;
    QAction* m_itemDefault = nullptr;
    QAction* m_itemExit = nullptr;
};
