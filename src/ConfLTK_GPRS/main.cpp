/*
 * Runs the shared configurator with the GPRS form and profile and returns its result as the exit
 * code.
 */
#include "gprsform.h"
#include "runconfigurator.h"

int main(int argc, char** argv) {
    const ConfProfile profile = gprsProfile();
    return runConfigurator<GprsForm>(argc, argv, profile);
}
