#pragma once
#include "channelorder.h"
#include "gprsmap.h"
#include "ltkbaseform.h"
#include <QStringList>
#include <array>

class QComboBox;
class QGroupBox;
class QPushButton;
class GprsPage;

// The program's values for the shared window, link and files.
ConfProfile gprsProfile();
// What the form of this program changes in the controls it shares with the LTK configurator.
LtkVariant gprsVariant();

// The main form of the LTK-GPRS communicator configurator: the communicator form with a third
// channel (GPRS) on a page of its own, the order of the channels in place of a single first
// channel, the GSM protocols of this device with their coupling to the line protocol, and the
// write list and load of its address map.
class GprsForm : public LtkBaseForm {
    Q_OBJECT
public:
    GprsForm(const ConfProfile& profile, ComPort& port, Prompter& prompter,
             QWidget* parent = nullptr);
    ~GprsForm() override;

    // The channel order.
    void rebuildChannelLists();
    // Resolves the order combos into their tags; false (after its message) when a shown
    // group names no channel that is on, or one named before it.
    bool resolveChannelOrder();
    void resetBtnClick();

    int channelTag() const { return m_channelTag; }
    int comboTag(int n) const { return m_comboTags[static_cast<size_t>(n)]; }
    QStringList channelChoices() const { return m_channelChoices; }
    GprsPage* gprsPage() const { return m_gprs; }

    // The message of the Contact Id check box.
    static QString contactIdNotice() {
        return QStringLiteral("Внимание! Для всех каналов передачи установлен протокол ContactId");
    }
    static QString contactIdCaption() { return QStringLiteral("Протокол передачи"); }

protected:
    void onFormCreate() override;
    void setDefaults() override;
    bool buildWriteList(WriteList& out) override;
    int decodeOwn(const std::vector<DevFrame>& records, int pos) override;

    void modeChanged(int mode) override;
    void gsmProtocolChanged(int item) override;
    int gsmProtocolCode(int item) const override;
    int gsmProtocolItem(int code) const override;
    // "Contact Id" on the line couples to "GSM Contact Id", item 2 here.
    int gsmContactIdItem() const override { return 2; }

private:
    void buildChannelOrder();
    // The rule shared by the three channel boxes; false when the click was refused.
    bool channelBoxChanged(QCheckBox* box, QWidget* page);
    void checkTlClick();
    void checkGsmClick();
    void checkGprsClick();
    void comboChange(int n);
    void cidAClick(bool checked);
    void updatePinCheck();
    void setComboList(QComboBox* combo, const QStringList& items);
    void setComboText(QComboBox* combo, const QString& text);
    // The names the order combos offer from now on, put into every combo's list.
    void offerChoices(const QStringList& names);
    bool addGprsAreas(WriteList& out);
    std::optional<quint8> byteOf(const GprsMap::ByteRow& row) const;
    void loadEnabledChannels(quint8 bits);
    void loadChannelOrder(quint8 order);

    QCheckBox* checkGprs = nullptr;
    std::array<QGroupBox*, 3> groupCh{};
    std::array<QComboBox*, 3> comboCh{};
    QPushButton* resetBtn = nullptr;
    GprsPage* m_gprs = nullptr;

    // Bits 4 to 6: the channels that are on; bits 0 and 1: how many.
    int m_channelTag = 0;
    // The channel each combo resolved to (ChannelOrder::NotUsed for a hidden group, 0 before
    // the first resolution).
    std::array<int, 3> m_comboTags{{0, 0, 0}};
    // The names the order combos still offer.
    QStringList m_channelChoices;
};
