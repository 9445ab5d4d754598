#pragma once
#include <QString>
#include <QtGlobal>

// IPv4 addresses in device memory: a.b.c.d is the value a + b*2^8 + c*2^16 + d*2^24, so the
// first octet is the lowest byte. A typed address is always converted here and never looked
// up by name (the system's resolver would read "010.1.1.1" as octal).

// Dotted decimal text, lowest byte first: 0 gives "0.0.0.0".
QString IpToText(quint32 value);

// The address of a dotted text, or 0 ("no address") for any text that is not one. Each of
// the first three octets has one to three decimal digits before its dot; the fourth is the
// whole remainder, any number of digits; every octet is 0 to 255. "0.0.0.0" gives 0 as well.
quint32 TextToIp(const QString& text);
