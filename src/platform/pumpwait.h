#pragma once

// Waits that keep window messages (and so port, datagram and timer events) running.
namespace PumpWait {
// Waits ms milliseconds; returns false when the program began closing meanwhile.
bool waitMs(int ms);
// Marks the program as closing: every running wait ends at once.
void setClosing(bool closing);
bool closing();
} // namespace PumpWait
