#pragma once
// The controls of ConfT04's form, shared by the files of the form.
#include "t04form.h"
#include "widgets.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <array>

struct T04Form::Ui {
    // General page.
    QWidget* sheetZone = nullptr;
    RadioGroup* device = nullptr;
    QLineEdit* editAccount = nullptr;
    SpinEdit* editTestTL = nullptr;
    QLineEdit* onPPKCode = nullptr;
    SpinEdit* delaySiren = nullptr;
    QLabel* verifLbl = nullptr;
    RadioGroup* srnMode = nullptr;
    StringGrid* zoneGrid = nullptr;
    StringGrid* sysGrid = nullptr;
    RadioGroup* modRadioGroup = nullptr;
    RadioGroup* devRadioGroup = nullptr;
    QGroupBox* mirdanBox = nullptr;
    std::array<QCheckBox*, 15> d{};

    // Channel page.
    QWidget* sheetKS = nullptr;
    RadioGroup* simCount = nullptr;
    QCheckBox* gsmBox = nullptr;
    QCheckBox* gprsBox = nullptr;
    QCheckBox* etherBox = nullptr;
    QListWidget* chListBox = nullptr;
    QLabel* rxLabel1 = nullptr;
    QTabWidget* pageCh = nullptr;
    QWidget* sheetGSM = nullptr;
    QWidget* sheetGPRS = nullptr;
    QWidget* sheetEthernet = nullptr;
    QWidget* remConfSheet = nullptr;

    QGroupBox* gsm1 = nullptr;
    QGroupBox* gsm2 = nullptr;
    std::array<QLineEdit*, 4> pgsm{};
    QLineEdit* pgsmt = nullptr;
    SpinEdit* countCallGSM = nullptr;
    SpinEdit* editTestGSM = nullptr;
    RadioGroup* groupProtGSM = nullptr;

    QGroupBox* lan1 = nullptr;
    QGroupBox* lan2 = nullptr;
    QLineEdit* editApn1 = nullptr;
    QLineEdit* editIP1 = nullptr;
    QLineEdit* editIP2 = nullptr;
    QLineEdit* editAPN_PBL1 = nullptr;
    QLineEdit* editApn2 = nullptr;
    QLineEdit* editIP3 = nullptr;
    QLineEdit* editIP4 = nullptr;
    QLineEdit* editAPN_PBL2 = nullptr;
    QLineEdit* editIP = nullptr;
    QLineEdit* pblPortEdit = nullptr;
    SpinEdit* countCallGPRS = nullptr;
    RadioGroup* protVPN = nullptr;
    QCheckBox* cIdA = nullptr;

    QLineEdit* editMAC = nullptr;
    QLineEdit* editIP1_PCN = nullptr;
    QLineEdit* editPort1_PCN = nullptr;
    QLineEdit* editIP2_PCN = nullptr;
    QLineEdit* editPort2_PCN = nullptr;
    RadioGroup* dhcpOnOff = nullptr;
    QGroupBox* setDHCP = nullptr;
    QLineEdit* dhcpIP = nullptr;
    QLineEdit* shlIP = nullptr;
    QLineEdit* editPortLoc = nullptr;
    SpinEdit* countCallEt = nullptr;
    QCheckBox* cIdAE = nullptr;

    QCheckBox* confGPRSCheck = nullptr;
    QGroupBox* confGPRSBox = nullptr;
    QLineEdit* confAPNEdit = nullptr;
    QLineEdit* confIPEdit = nullptr;
    QCheckBox* confEtherCheck = nullptr;
    QGroupBox* confEtherBox = nullptr;
    QLineEdit* confEtherMAC = nullptr;
    QLineEdit* remConfIPEdit = nullptr;
    QLineEdit* confEtherIPEdit = nullptr;
    QLineEdit* confEtherSlEdit = nullptr;
    QLineEdit* confPortEdit = nullptr;
};

// Channel kinds of the list: the item text and its Kind code.
struct T04ChannelItem {
    const char* text;
    quint8 kind;
};
extern const std::array<T04ChannelItem, 12> T04ChannelItems;

// Message-box flags of the form.
namespace T04Flags {
constexpr quint32 Error = 0x40010;
constexpr quint32 Question = 0x40034;
// The platform's conversion error of a strict number.
constexpr quint32 ConversionError = 0x10;
} // namespace T04Flags
