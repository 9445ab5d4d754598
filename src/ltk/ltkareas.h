#pragma once
// Text and dial areas of the communicator's memory.
//
// API (stable; shared by both communicator configurators):
//   AreaResult AddTextRecords(WriteList&, quint16 base, const QString& text, int maxChars = 15)
//   AreaResult AddDialRecords(WriteList&, quint16 base, const QString& text, int maxChars = 15)
//       Append the records of one area: one record per character of the text with blanks and
//       control characters cut from both ends, then the terminator 0x0F. result.given is 1
//       when the cut text holds characters, 0 otherwise (a text of blanks alone gives 0).
//       On a failure (a character without a code, a text longer than maxChars) nothing is
//       appended, result.status says why and result.text names the offending text.
//   AreaRead readTextArea(records, pos, maxChars = 15)
//   AreaRead readDialArea(records, pos, maxChars = 15)
//       Read an area back from the records of a loaded file, starting at the record of its
//       base address: the text and the number of records taken (at least 1).
//   int dialCode(QChar)  -> 0..9, 13, 14, or -1 for a character that is not in the table
//   QChar dialChar(quint8 code)
//   bool isDialKey(QChar), bool isGsmKey(QChar): characters the key filters of the
//       telephone-line and GSM number edits let through (Backspace aside).
//   QString areaErrorText(const AreaResult&): the message for a failed area.
#include "devframe.h"
#include <QChar>
#include <QString>
#include <vector>

// Closes every text and dial area.
constexpr quint8 AreaTerminator = 0x0F;
// Dial codes of the letters of a telephone-line number.
constexpr quint8 DialCodeU = 13; // U, u, Г, г
constexpr quint8 DialCodeG = 14; // G, g, П, п

struct AreaResult {
    // BadChar: a character of a dial number that is neither a digit nor a dial letter (the
    // conversion error); NoCode: a character of a text without a code page 1251 code;
    // TooLong: more than maxChars characters.
    enum Status { Ok, BadChar, NoCode, TooLong };
    Status status = Ok;
    int given = 0; // 1 when the text, cut of blanks, holds characters
    QString text;  // the character (BadChar, NoCode) or the text (TooLong) that failed
    bool ok() const { return status == Ok; }
};

AreaResult AddTextRecords(WriteList& list, quint16 base, const QString& text, int maxChars = 15);
AreaResult AddDialRecords(WriteList& list, quint16 base, const QString& text, int maxChars = 15);

struct AreaRead {
    QString text;
    int taken = 1; // records consumed; the terminator after a text is left for the walk
};

AreaRead readTextArea(const std::vector<DevFrame>& records, int pos, int maxChars = 15);
AreaRead readDialArea(const std::vector<DevFrame>& records, int pos, int maxChars = 15);

int dialCode(QChar c);
QChar dialChar(quint8 code);
bool isDialKey(QChar c);
bool isGsmKey(QChar c);

// The text cut of blanks and control characters (codes 32 and below) at both ends.
QString trimArea(const QString& text);

QString areaErrorText(const AreaResult& r);
