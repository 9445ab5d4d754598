#pragma once
// Field conversions of the communicator configurators, free of widgets.
//
// API (stable; shared by both communicator configurators):
//   quint8 codeByte(text)            event code of a cell or edit: "$"+text, 0 when not a
//                                    number, low byte of a larger value
//   QString cellText(code)           a code shown in a code cell: empty for 0 and 0x0A
//   QString codeText(code)           a code shown in a code edit: two digits, 0 gives "00"
//   QString switchOnText(code)       the switch-on code edit: empty for 0x0A, else two digits
//   quint8 gainCode(ku)              bits 7-6 of address 10 (already shifted) for KuEdit
//   double gainFromByte(byte)        KuEdit value from bits 7-6 of address 10
//   std::optional<quint16> parseAccount(text)   the identifier: 4 characters, hexadecimal
//   QString accountText(hi, lo)      the identifier from addresses 7 and 8
//   QString modeSuffix(mode)         ltk4, ltk8, ltkS, ltkM, ltkU; empty outside 0..4
//   QString savePresetName(account, mode)  preset of the save dialog, a bare file name
//   quint8 restoreCode(c23, c24)     address 259 from the restore codes of the link line
//   bool isPinComplete(text)         exactly four digits
//   std::array<quint8,4> pinBytes(text, on)  addresses 241-244
//   QString pinFromBytes(codes, n)   PinCod from the first n of the four codes
//   QString defaultPin(), defaultPin(QSettings&)  the PIN filled in by PinCheck
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

class QSettings;

quint8 codeByte(const QString& text);
QString cellText(quint8 code);
QString codeText(quint8 code);
QString switchOnText(quint8 code);

quint8 gainCode(double ku);
double gainFromByte(quint8 byte);

std::optional<quint16> parseAccount(const QString& text);
QString accountText(quint8 hi, quint8 lo);

QString modeSuffix(int mode);
QString savePresetName(const QString& account, int mode);

quint8 restoreCode(quint8 breakRestore, quint8 shortRestore);

bool isPinComplete(const QString& text);
std::array<quint8, 4> pinBytes(const QString& text, bool on);
QString pinFromBytes(const std::array<quint8, 4>& codes, int count);

// The PIN that ticking PinCheck fills in. It is kept out of the program text: the setting
// "Pin/Default" of the communicator family (organisation "Tavris", application "LTK") holds
// it, and the device's own default applies while the setting is absent or not four digits.
QString defaultPin();
QString defaultPin(QSettings& settings);
extern const char* const PinSettingKey;
