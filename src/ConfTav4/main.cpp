#include "tav4form.h"
#include "tav4profile.h"

#include "runconfigurator.h"

int main(int argc, char** argv) {
    // The window keeps a reference to its profile for its whole life.
    static const ConfProfile profile = tav4Profile();
    return runConfigurator<TA_Form>(argc, argv, profile);
}
