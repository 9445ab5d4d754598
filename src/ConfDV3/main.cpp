/*
 * Starts DV3Form on the dv3Profile() values and returns the runner's result.
 */
#include "dv3form.h"
#include "dv3profile.h"
#include "runconfigurator.h"

int main(int argc, char** argv) {
    const ConfProfile profile = dv3Profile();
    return runConfigurator<DV3Form>(argc, argv, profile);
}
