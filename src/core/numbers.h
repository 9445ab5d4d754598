#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>

// Number readers of the forms. User input is read with a fallback rather than rejected.

// Hexadecimal text as the forms read it ("$" put before the text): one or more digits 0-9,
// A-F or a-f and nothing else (no blanks, no sign); a value beyond 32 bits is not a number.
std::optional<quint32> parseHex(const QString& text);
quint32 hexOr(const QString& text, quint32 fallback);

// Decimal text: leading blanks, an optional sign, digits; the value must fit 32 signed bits.
std::optional<qint32> parseDecimal(const QString& text);
qint32 decimalOr(const QString& text, qint32 fallback);

// A strictly read unsigned 32-bit decimal (factory numbers): leading blanks and a plus sign
// allowed, then one or more digits and nothing after; 0 to 4294967295.
std::optional<quint32> parseUnsigned32(const QString& text);

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
qint64 roundHalfEven(double value);

// The message of a number that must be read strictly and is not one ("'12x' - ...").
QString conversionErrorText(const QString& text);

// Two upper-case hexadecimal digits of a byte ("0A").
QString hex2(quint8 value);
