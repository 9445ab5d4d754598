#pragma once
#include <QCommandLineParser>
#include <QHostAddress>

class PtyDevice;
class UdpHarness;

// The start of a device played from devsim's command line, the same for every device. Each
// prints where the configurator finds the device, or the reason it cannot start on stderr.

// Opens the pseudo-terminal with the "--delay" before each reply and prints its path.
bool startOnPty(PtyDevice& dev, const QCommandLineParser& p);
// The "--udp" port and "--address" of a UDP device; false unless they are a port from 1 to
// 65535 and an IPv4 address.
bool udpEndpoint(const QCommandLineParser& p, QHostAddress& address, quint16& port);
// Binds the harness and prints its address and port.
bool startOnUdp(UdpHarness& harness);
