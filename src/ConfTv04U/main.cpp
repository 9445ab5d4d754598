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
    UvProgramLinks(UvForm& form, Prompter& prompter)
        : com([&prompter] { return prompter.choosePort(); }), link(com, udp, form),
          links(form, link, com, udp) {}
    SerialComPort com;
    UdpPort udp;
    TvLink link;
    UvLinks links;
};
} // namespace

int main(int argc, char** argv) {
    return runImageConfigurator<UvForm>(argc, argv, uvProfile,
                                        [](UvForm& form, Prompter& prompter) {
                                            return std::make_unique<UvProgramLinks>(form, prompter);
                                        });
}
