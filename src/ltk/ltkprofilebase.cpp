#include "ltkprofilebase.h"

ConfProfile ltkProfileBase() {
    ConfProfile p;
    // Only one of the three programs with this name runs at a time.
    p.mutexName = QStringLiteral("Davi03_RoverEviz");
    p.badSignatureText = QStringLiteral("Файл конфигурации не для этого устройства!");
    // The communicator paces the line with XON/XOFF in both directions.
    p.port.softwareFlowControl = true;
    // A communicator may hold the line with XOFF while it stores what it was sent.
    p.writeTimeoutMs = 10000;
    p.setDefaultsInCreate = false;
    p.closePortWhenOffline = false;
    return p;
}
