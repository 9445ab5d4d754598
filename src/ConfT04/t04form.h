#pragma once
#include "devframe.h"
#include "imageshell.h"
#include "t04image.h"
#include "t04transfer.h"
#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QTabWidget;
class RadioGroup;
class SpinEdit;
class StringGrid;

// The values of ConfT04's shell.
ImageShellProfile t04Profile();

// The main window of ConfT04, for the Tavris-04M panel and the LTK M communicator: the
// general page and the channel page with their rules, the device image, the write list, the
// configuration file and the factory settings. The links come in through T04Transfer.
class T04Form : public ImageShell {
    Q_OBJECT
public:
    explicit T04Form(Prompter& prompter, QWidget* parent = nullptr);
    ~T04Form() override;

    void formCreate();
    void formShow();

    // The links (see t04transfer.h).
    void setTransfer(T04Transfer* transfer) { m_transfer = transfer; }
    T04Image& image() { return m_image; }
    const T04Image& image() const { return m_image; }
    WriteList& writeList() { return m_writeList; }
    const WriteList& writeList() const { return m_writeList; }
    // A completed read (or load) puts the image on the form: ChannelsToForm, then PanelToForm.
    void imageToForm();
    QLineEdit* confPortEdit() const;

    // Commands.
    void wrBtnClick();
    void itemWrClick();
    void itemSaveClick();
    void itemLoadClick();
    void itemDefaultClick();
    // The load after its dialog (also for tests and tools).
    void loadFile(const QString& path);

    // Form rules and image conversions, run by the controls and the commands; public for the
    // link code and the tests.
    void setSysGridLabels(int device);
    void channelsToForm();
    void panelToForm();
    bool chanEditArmed() const { return m_chanEditArmed; }
    bool saveToFile() const { return m_saveToFile; }

    struct Ui;

protected:
    void onClosing() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildGeneralPage();
    void buildChannelPage();
    void connectRules();

    // Rules of the form.
    void deviceClick();
    void modRadioGroupClick();
    void devRadioGroupClick();
    void groupProtGSMClick();
    // The communicator with "Модуль ЛН-485" and a gas-alarm system: only then is Contact ID
    // refused (protocols 1, 2 and 4 always are).
    bool gasAlarmInEffect() const;
    // Sets both "Авто ContactId" boxes without running their handlers.
    void setContactIdBoxes(bool on);
    void cIdAClick();
    void cIdAEClick();
    void simCountClick();
    void gsmBoxClick();
    void gprsBoxClick();
    void etherBoxClick();
    void rxLabel1Click();
    void confGPRSCheckClick();
    void confEtherCheckClick();
    void dhcpOnOffClick();
    void editApn1Change();
    void editIP1Change();
    void editApn2Change();
    void editIP3Change();
    void editIPChange();
    void countCallGSMChange();
    void portEditChange(QLineEdit* edit);
    void editTestTLChange();
    void zoneGridToggle(int col, int row);
    void zoneGridMouseMove(int col, int row);
    // The clear-list question of the kind and SIM-count handlers: false when the user said No.
    bool askClearList();
    void setTabShown(QWidget* sheet, bool on);

    // Builders of the write (false: failed). A strict number that is not one sets *convError.
    enum class Built { Ok, Failed, ConversionError };
    void gsmCommonToRec(ChannelRecord& r, int index);
    Built gsmToRec(int index);
    Built gprsToRec(int index);
    Built etherToRec(int index, QString* badText);
    void remoteGprsToRec();
    Built remoteEtherToRec(QString* badText);
    quint8 moduleNibble() const;
    void gsmRecToForm(const ChannelRecord& r, int index);
    void gprsRecToForm(const ChannelRecord& r, int index);

    // The panel block of a write.
    quint8 attachedSystemFromForm() const;
    void panelBlockStep(bool gsmOrGprs, bool ether);
    quint8 zoneModeByte(int zone);
    void communicatorVariants();

    bool fail(const QString& text, const QString& caption);

    T04Transfer* m_transfer = nullptr;
    T04Image m_image;
    WriteList m_writeList;
    std::unique_ptr<Ui> m_ui;

    bool m_chanEditArmed = true;
    int m_prevSimCount = 0;
    bool m_prevGsmBox = true;
    bool m_prevGprsBox = true;
    bool m_prevEtherBox = true;
    bool m_saveToFile = false;
    int m_chanCount = 1;
};
