#pragma once
#include "imageshell.h"
#include "tvlink.h"
#include "universalimage.h"
#include <QString>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class RadioGroup;
class SpinEdit;
class StringGrid;
class UvTransfer;
class ChannelRecord;

// The values of ConfTv04U's shell.
ImageShellProfile uvProfile();

// The main form of the universal panel configurator: the general page (zones, relays, system
// event codes, test period), the message texts of voice mode and the channel pages, with the
// rules that keep them consistent, the device image they are turned into and back, the write
// list, the configuration file and the factory settings.
class UvForm : public ImageShell, public TvLinkHost {
    Q_OBJECT
public:
    explicit UvForm(Prompter& prompter, QWidget* parent = nullptr);
    ~UvForm() override;

    // The fixed texts of the grids (window creation).
    void formCreate();
    // First showing: field limits, the offline status, the factory settings.
    void formShow();

    // The links of the form (none while offline); see uvtransfer.h.
    void setTransfer(UvTransfer* transfer);
    UvTransfer* transfer() const { return m_transfer; }

    // Menu commands and the write button.
    void wrBtnClick();
    void itemWrClick();
    void itemSaveClick();
    void itemLoadClick();
    void itemDefaultClick();
    void itemExitClick() { close(); }
    // The load after its dialog (also for tests and tools).
    void loadFile(const QString& path);

    // The image and the form.
    void channelsToForm();
    void panelToForm();
    // A read has completed and filled image(): put it on the form.
    void readCompleted();

    UniversalImage& image() { return m_image; }
    const UniversalImage& image() const { return m_image; }
    UvWriteList& writeList() { return m_writeList; }

    // What the links need of the form (TvLinkHost).
    BoxQueue& prompter() override { return ImageShell::prompter(); }
    void disableUi() override { ImageShell::disableUi(); }
    void enableUi() override { ImageShell::enableUi(); }
    void enableItems(int items, bool enabled) override;
    void showWrBtn(bool shown) override;
    void showGauge(bool shown) override;
    void setGauge(int percent) override;
    void setStatus(const QString& text) override { setStatusText(text); }
    QString accountText() const override;
    void showFirstPage() override;
    void imageRead(const UniversalImage& image) override;
    void closeForm() override { close(); }
    QString confPortText() const override;
    void focusConfPort() override;
    QString confEtherIpText() const override;
    QString dhcpIpText() const override;
    void setWhoLight(bool lit) override;
    bool closing() const override { return ImageShell::closing(); }
    bool waitTicks(int n) override { return ImageShell::waitTicks(n); }
    const UvWriteList& writeList() const { return m_writeList; }
    bool saveToFile() const { return m_saveToFile; }
    int channelKinds() const { return m_channelKinds; }
    int prevSimCount() const { return m_prevSimCount; }

    // Form rules (each bound to its control's change; public so the links and tests can run
    // them as the form does).
    void simCountClick();
    void gsmBoxClick();
    void gprsBoxClick();
    void etherBoxClick();
    void voiceBoxClick();
    void avtBoxClick();
    void chListClick();
    void zoneGridSelectCell(int col, int row);
    void grnOnGridSelectCell(int col, int row);
    void sysGridSelectCell(int col, int row);
    void editTestTlChange();
    void verGroupClick();

    // The bytes of the general page.
    quint8 zoneModeByte(int z) const;
    quint8 relayOnByte(int n) const;
    quint8 relayBlockByte(int n) const;

    // The help text of a grid cell under the mouse (empty outside the cells).
    QString zoneGridHelp(int col, int row) const;
    QString grnOnGridHelp(int col, int row) const;

    // The four fixed status texts the panel keeps (1 to 4).
    static QString statusTextOf(int i);

protected:
    void onClosing() override;

private:
    void buildGeneralPage();
    void buildMessagePage();
    void buildChannelPage();
    void buildGsmSheet();
    void buildGprsSheet();
    void buildEtherSheet();
    void buildVoiceSheet();
    void buildRemConfSheet();
    void connectRules();
    void attachKindHandlers();

    // Rules.
    bool listQuestion();
    void setTabShown(QTabWidget* tabs, QWidget* page, bool shown);
    bool tabShown(QTabWidget* tabs, QWidget* page) const;
    void showPage(QTabWidget* tabs, QWidget* page);
    void groupProtGsmClick();
    void cidAClick();
    void cidAeClick();
    void editApn1Change();
    void editApn2Change();
    void editIp1Change();
    void editIp3Change();
    void editIpChange();
    void dhcpOnOffClick();
    void pageChChange();
    void confGprsCheckClick();
    void confEtherCheckClick();
    void countCallGsmChange(SpinEdit* edit);
    void bellGroupClick();
    void relayValueCell(int col, int row);

    // Records.
    int gsmToRec(int index);
    int voiceToRec(int index);
    int gprsToRec(int index);
    int etherToRec(int index);
    void gsmCommonToRec(ChannelRecord& rec, int index);
    void gsmRecToForm(int index, const QByteArray& phone);
    void voiceRecToForm(int index, const QByteArray& phone);
    void gprsRecToForm(int index, const QByteArray& apn, quint32 targetIp);
    // The strict number of EditMac; a text that is not one ends the write (throws).
    quint32 factoryNumber() const;
    void buildRemoteGprs();
    void buildRemoteEther();
    void buildControlRecord();

    // Panel area.
    void textStep();
    bool zoneRelayStep();
    void settingsStep();
    void codeStep();

    // Write handler steps.
    bool runWrite();
    bool stop(const QString& text, const QString& caption, quint32 flags);
    void saveFile();

    UvTransfer* m_transfer = nullptr;
    UniversalImage m_image;
    UvWriteList m_writeList;
    bool m_saveToFile = false;
    int m_chanCount = 1;
    int m_channelKinds = 0;
    int m_prevSimCount = 1;
    bool m_pageByCode = false; // the form, not the user, changes the page of PageCh

public:
    // Controls, by the names the form gives them.
    QTabWidget* PageConfig = nullptr;
    QWidget* SheetZone = nullptr;
    QWidget* MesSheet = nullptr;
    QWidget* SheetKS = nullptr;

    // General page.
    QLineEdit* EditAccount = nullptr;
    StringGrid* ZoneGrid = nullptr;
    StringGrid* SysGrid = nullptr;
    StringGrid* GrnOnGrid = nullptr;
    SpinEdit* RstSensorEdit = nullptr;
    SpinEdit* WaitNextEdit = nullptr;
    SpinEdit* EditTestTL = nullptr;
    QLineEdit* OnPPK_Code = nullptr;
    QLineEdit* Test_Code = nullptr;
    RadioGroup* VerGroup = nullptr;
    RadioGroup* BellGroup = nullptr;
    RadioGroup* SrnMode = nullptr;

    // Message page.
    StringGrid* AlarmMesGrid = nullptr;
    StringGrid* SysMesGrid = nullptr;

    // Channel page.
    QCheckBox* GSMBox = nullptr;
    QCheckBox* GPRSBox = nullptr;
    QCheckBox* EtherBox = nullptr;
    QCheckBox* VoiceBox = nullptr;
    QCheckBox* AvtBox = nullptr;
    RadioGroup* SimCount = nullptr;
    QPushButton* ChList = nullptr;
    QListWidget* ChListBox = nullptr;
    QLineEdit* EditMac = nullptr;
    QCheckBox* chkGL = nullptr;
    QLineEdit* PhCntrlEdit = nullptr;
    QTabWidget* PageCh = nullptr;
    QWidget* SheetGSM = nullptr;
    QWidget* SheetGPRS = nullptr;
    QWidget* SheetEthernet = nullptr;
    QWidget* SheetVoice = nullptr;
    QWidget* RemConfSheet = nullptr;

    QGroupBox* GSM1 = nullptr;
    QGroupBox* GSM2 = nullptr;
    QLineEdit* PGSM1 = nullptr;
    QLineEdit* PGSM2 = nullptr;
    QLineEdit* PGSM3 = nullptr;
    QLineEdit* PGSM4 = nullptr;
    QLineEdit* PGSMT = nullptr;
    SpinEdit* EditTestGSM = nullptr;
    SpinEdit* CountCallGSM = nullptr;
    RadioGroup* GroupProtGSM = nullptr;

    QGroupBox* Lan1 = nullptr;
    QGroupBox* Lan2 = nullptr;
    QLineEdit* EditApn1 = nullptr;
    QLineEdit* EditApn2 = nullptr;
    QLineEdit* EditAPN_PBL1 = nullptr;
    QLineEdit* EditAPN_PBL2 = nullptr;
    QLineEdit* EditIP = nullptr;
    QLineEdit* EditIP1 = nullptr;
    QLineEdit* EditIP2 = nullptr;
    QLineEdit* EditIP3 = nullptr;
    QLineEdit* EditIP4 = nullptr;
    QLineEdit* PblPortEdit = nullptr;
    SpinEdit* CountCallGPRS = nullptr;
    RadioGroup* ProtVPN = nullptr;
    QCheckBox* CId_A = nullptr;

    QLineEdit* EditIP1_PCN = nullptr;
    QLineEdit* EditPort1_PCN = nullptr;
    QLineEdit* EditIP2_PCN = nullptr;
    QLineEdit* EditPort2_PCN = nullptr;
    RadioGroup* DHCP_OnOff = nullptr;
    QGroupBox* SetDHCP = nullptr;
    QLineEdit* DHCP_IP = nullptr;
    QLineEdit* Shl_IP = nullptr;
    QLineEdit* EditPort_Loc = nullptr;
    SpinEdit* CountCallEt = nullptr;
    RadioGroup* EtherProt = nullptr;
    QCheckBox* CId_AE = nullptr;

    QLineEdit* PhV1 = nullptr;
    QLineEdit* PhV2 = nullptr;
    QLineEdit* PhV3 = nullptr;
    SpinEdit* RepVEdit = nullptr;
    RadioGroup* AvtProtGroup = nullptr;
    RadioGroup* SendEvAs = nullptr;

    QCheckBox* ConfGPRSCheck = nullptr;
    QGroupBox* ConfGPRSBox = nullptr;
    QLineEdit* ConfAPNEdit = nullptr;
    QLineEdit* ConfIPEdit = nullptr;
    QCheckBox* ConfEtherCheck = nullptr;
    QGroupBox* ConfEtherBox = nullptr;
    QGroupBox* GroupLocEther = nullptr;
    QLineEdit* ConfEtherIPEdit = nullptr;
    QLineEdit* ConfEtherSlEdit = nullptr;
    QLineEdit* RemConfIPEdit = nullptr;
    QLineEdit* ConfPortEdit = nullptr;
    QLineEdit* PhBlkEdit = nullptr;
    QLineEdit* PhUnBlkEdit = nullptr;
};
