#include "runimageshell.h"
#include "serialcomport.h"
#include "tvlink.h"
#include "udpport.h"
#include "uvform.h"
#include "uvlinks.h"
#include <memory>

namespace {
// The links as the program runs them: the serial port behind the port dialog, the UDP socket,
// the link over both and the window's commands connected to it.
struct UvProgramLinks {
    // The port dialog is one of the window's boxes: it goes through its one-at-a-time queue.
    explicit UvProgramLinks(UvForm& form)
        : com([&form] { return form.prompter().choosePort(); }), link(com, udp, form),
          links(form, link, com, udp) {}
    SerialComPort com;
    UdpPort udp;
    TvLink link;
    UvLinks links;
};
} // namespace

int main(int argc, char** argv) {
    return runImageConfigurator<UvForm>(
        argc, argv, uvProfile, [](UvForm& form) { return std::make_unique<UvProgramLinks>(form); });
}
