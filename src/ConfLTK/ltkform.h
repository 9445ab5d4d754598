#pragma once
#include "ltkbaseform.h"
#include <optional>

class RadioGroup;

// The main form of the LTK communicator configurator: the shared communicator form with the
// choice of the first channel (GroupCh), its factory settings, its write list and the
// decoding of addresses 2, 3 and 768 to 782.
class LtkForm : public LtkBaseForm {
    Q_OBJECT
public:
    LtkForm(const ConfProfile& profile, ComPort& port, Prompter& prompter,
            QWidget* parent = nullptr);

    static const LtkVariant& variant();

protected:
    void setDefaults() override;
    bool buildWriteList(WriteList& out) override;
    int decodeOwn(const std::vector<DevFrame>& records, int pos) override;
    void applyRecords(const std::vector<DevFrame>& records) override;

private:
    void updateFirstChannel();
    std::optional<quint8> ownByte(quint16 addr) const;
    void applyPendingFirstChannel();

    RadioGroup* groupCh = nullptr;
    // Address 2 of a load waits for address 3: the channel boxes' rule would otherwise move
    // the first channel the file holds back to the telephone line.
    std::optional<quint8> m_pendingFirstChannel;
};
