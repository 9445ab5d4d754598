#include "grnform.h"
#include "grnprofile.h"
#include "runconfigurator.h"

int main(int argc, char** argv) {
    const ConfProfile profile = grnProfile();
    return runConfigurator<GrnForm>(argc, argv, profile);
}
