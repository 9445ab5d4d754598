#pragma once
// LtkBaseForm: the main form both communicator configurators share. It derives from the
// shared ConfiguratorWindow and builds every control the two forms have in common; each
// program derives from it, adds its own controls into the slots below, connects its channel
// rules and supplies its factory settings, its write order and its own decodings.
//
// API (stable):
//   LtkBaseForm(profile, variant, port, prompter, parent)
//   LtkVariant                       what differs in the common controls (see below)
//   Controls                         protected pointers named as the controls (editAccount,
//                                    modeGroup, gridSystem, ptl[3], pgsm[3], pgsmt, ...);
//                                    every control has its objectName
//   Slots for the program's controls channelBoxArea() (inside GroupSCh, under CheckTL and
//                                    CheckGSM: further channel boxes),
//                                    channelChoiceArea() (SheetCh, under GroupSCh),
//                                    generalArea() (SheetZone, under LTKControl's row),
//                                    sheetGPRS (an empty page without layout)
//   Rules run by the base            ModeGroupClick -> modeChanged(mode) (default:
//                                    applyModeLayout), GroupProtokolClick ->
//                                    lineProtocolChanged(item), GroupProtGSMClick ->
//                                    gsmProtocolChanged(item), PinCheckClick, the key
//                                    filters (EditTestGSM keeps within its bounds as every
//                                    SpinEdit does when editing ends), upper case of
//                                    EditAccount, the character guard of the number edits
//   Helpers for the programs         applyModeLayout(mode), setTabShown(tabs, page, on),
//                                    tabShown(tabs, page), showError(text, caption) (the
//                                    profile's error flags), mode()
//   Write                            checkAccount(), checkPin(), addGsmNumbers(list),
//                                    addTestNumber(list), addLineNumbers(list),
//                                    addArea(list, base, edit, dial, &given, maxChars),
//                                    fieldByte(addr) for the shared single bytes (259 by
//                                    restoreCode), gsmProtocolCode(item) (virtual)
//   Load                             decodeRecord() tries decodeOwn() (virtual, 0 when the
//                                    address is not the program's own) and then
//                                    decodeCommon(); readAreaInto(records, pos, edit, dial, n,
//                                    handlers) (TextHandlers::Held: the edit's change
//                                    handlers do not run); gsmProtocolItem(code) (virtual,
//                                    -1: leave GroupProtGSM)
//   Other hooks                      gsmContactIdItem() (the GSM item "Contact Id" of the
//                                    line couples to)
//   Save                             prepareSave(): preset from EditAccount and the mode,
//                                    refused with its message while EditAccount is empty
#include "configwindow.h"
#include "ltkareas.h"
#include <QStringList>
#include <array>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QTextEdit;
class QBoxLayout;
class QLabel;
class CheckListBox;
class RadioGroup;
class SpinEdit;
class StringGrid;

// What differs in the controls the two forms share.
struct LtkVariant {
    QStringList gsmProtocols;      // items of GroupProtGSM, in two columns
    bool pinOnGeneralPage = false; // PinCheck and PinCod on SheetZone, else on SheetGSM
    bool mirdanFirst = false;      // MirdanSheet is the first page of LTKControl
    QString channelsSheetName;     // objectName of the page of LTKControl holding PageCh
    QString mirdanListName;        // objectName of the check list of MirdanSheet
    bool gprsTabShown = false;     // the tab of SheetGPRS
};

class LtkBaseForm : public ConfiguratorWindow {
    Q_OBJECT
public:
    LtkBaseForm(const ConfProfile& profile, const LtkVariant& variant, ComPort& port,
                Prompter& prompter, QWidget* parent = nullptr);
    ~LtkBaseForm() override;

    // The mode (ModeGroup item index, -1 for none).
    int mode() const;

    // Message texts of the checks.
    static QString accountCheckText() { return QStringLiteral("Проверьте номер ЛТК !"); }
    static QString pinCheckText() { return QStringLiteral("PIN-код должен состоять из 4 цифр"); }

protected:
    // ---- hooks of the programs ----
    // Runs when ModeGroup changes (by the user, the program or a load).
    virtual void modeChanged(int mode) { applyModeLayout(mode); }
    // Runs when GroupProtokol changes: the Contact Id coupling.
    virtual void lineProtocolChanged(int item);
    // Runs when GroupProtGSM changes (nothing in the plain communicator).
    virtual void gsmProtocolChanged(int item) { Q_UNUSED(item); }
    // The protocol code stored in bits 2-5 of address 10 for an item of GroupProtGSM, and
    // the item for a stored code (-1 when none).
    virtual int gsmProtocolCode(int item) const { return item; }
    virtual int gsmProtocolItem(int code) const;
    // The program's own addresses of a load: records taken, 0 when the address is not its own.
    virtual int decodeOwn(const std::vector<DevFrame>& records, int pos);
    // The item of GroupProtGSM that the line protocol "Contact Id" (item 3) couples to.
    virtual int gsmContactIdItem() const { return 3; }

    // ---- ConfiguratorWindow ----
    void onFormCreate() override;
    void beforeFirstPoll() override;
    bool prepareSave(QString* preset) override;
    int decodeRecord(const std::vector<DevFrame>& records, int pos) final;

    // ---- helpers ----
    void applyModeLayout(int mode);
    static void setTabShown(QTabWidget* tabs, QWidget* page, bool shown);
    static bool tabShown(QTabWidget* tabs, QWidget* page);
    void showError(const QString& text, const QString& caption);

    // Checks of a write; each shows its message and returns false on a failure.
    bool checkAccount();
    bool checkPin();
    // Areas: appends the records; on a failure shows the message and returns false.
    // `given` receives the area's result (1 when the edit holds a number).
    bool addArea(WriteList& out, quint16 base, QLineEdit* edit, bool dial, int* given,
                 int maxChars = 15);
    // The GSM numbers (144, 160, 176) with their check, the test number (192), the
    // telephone-line numbers (96, 112, 128) with their check.
    bool addGsmNumbers(WriteList& out);
    bool addTestNumber(WriteList& out);
    bool addLineNumbers(WriteList& out);
    // The byte of one of the shared single-byte addresses (0, 4 to 12, 41 to 44, 83, 84, 87,
    // 91, 92, 240 to 245, 256 (OnLTKEdit), 257, 258, 259); nothing for any other address.
    std::optional<quint8> fieldByte(quint16 addr) const;

    // Shared decodings: records taken, 0 when the address is not a shared one.
    int decodeCommon(const std::vector<DevFrame>& records, int pos);
    // Whether the change handlers of an edit run when a load puts its text in. Held suits
    // edits whose handlers would empty what the load has put into other edits before.
    enum class TextHandlers { Run, Held };
    // Reads the area at pos into the edit; returns the records taken.
    int readAreaInto(const std::vector<DevFrame>& records, int pos, QLineEdit* edit, bool dial,
                     int maxChars = 15, TextHandlers handlers = TextHandlers::Run);

    QBoxLayout* channelBoxArea() const { return m_channelBoxArea; }
    QBoxLayout* channelChoiceArea() const { return m_channelChoiceArea; }
    QBoxLayout* generalArea() const { return m_generalArea; }

    // ---- controls ----
    QWidget* sheetZone = nullptr;
    QLabel* accountLbl = nullptr;
    QLineEdit* editAccount = nullptr;
    QLabel* onLtkLbl = nullptr;
    QLineEdit* onLtkEdit = nullptr;
    RadioGroup* modeGroup = nullptr;
    QWidget* systemBox = nullptr; // holds GridSystem and WarnMemo at one place
    StringGrid* gridSystem = nullptr;
    QTextEdit* warnMemo = nullptr;
    QTabWidget* ltkControl = nullptr;
    QWidget* ksSheet = nullptr;
    QWidget* mirdanSheet = nullptr;
    CheckListBox* adrMirdan = nullptr;
    QTabWidget* pageCh = nullptr;
    QWidget* sheetCh = nullptr;
    QWidget* sheetTL = nullptr;
    QWidget* sheetGSM = nullptr;
    QWidget* sheetRF = nullptr;
    QWidget* sheetGPRS = nullptr;
    QGroupBox* groupSCh = nullptr;
    QCheckBox* checkTL = nullptr;
    QCheckBox* checkGSM = nullptr;
    QLabel* testLbl = nullptr;
    QLineEdit* testEdit = nullptr;
    QLabel* lbTestTL = nullptr;
    SpinEdit* editTestTL = nullptr;
    std::array<QLineEdit*, 3> ptl{};
    RadioGroup* groupDial = nullptr;
    SpinEdit* countCallTL = nullptr;
    SpinEdit* countRaundTL = nullptr;
    RadioGroup* groupProtokol = nullptr;
    SpinEdit* waitHS = nullptr;
    std::array<QLineEdit*, 3> pgsm{};
    SpinEdit* countCallGSM = nullptr;
    SpinEdit* delaySendGSM = nullptr;
    QLineEdit* pgsmt = nullptr;
    SpinEdit* editTestGSM = nullptr;
    RadioGroup* groupProtGSM = nullptr;
    QCheckBox* pinCheck = nullptr;
    QLineEdit* pinCod = nullptr;
    SpinEdit* kuEdit = nullptr;

private:
    void buildGeneralPage(const LtkVariant& v);
    void buildChannelPages(const LtkVariant& v);
    void pinCheckClick(bool checked);
    // The three numbers of a channel at base, base + 16, base + 32; with the channel's box
    // checked, at least one must be given, else the message and the channel's page.
    bool addChannelNumbers(WriteList& out, quint16 base, const std::array<QLineEdit*, 3>& edits,
                           bool dial, const QCheckBox* box, const QString& text,
                           const QString& caption, QWidget* page);

    QBoxLayout* m_channelBoxArea = nullptr;
    QBoxLayout* m_channelChoiceArea = nullptr;
    QBoxLayout* m_generalArea = nullptr;
    QBoxLayout* m_topRow = nullptr; // the identifier's row of the general page
    bool m_pinOnGeneralPage = false;
};
