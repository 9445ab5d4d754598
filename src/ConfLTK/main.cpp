/*
 * Runs the shared configurator with LtkForm and the LTK profile.
 */
#include "ltkform.h"
#include "ltkprofile.h"
#include "runconfigurator.h"

int main(int argc, char** argv) {
    static const ConfProfile profile = ltkProfile();
    return runConfigurator<LtkForm>(argc, argv, profile);
}
