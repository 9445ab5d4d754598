// The form first: runconfigurator.h uses ConfiguratorWindow.
#include "tav8form.h"

#include "runconfigurator.h"
#include "tav8profile.h"

int main(int argc, char** argv) {
    // The window keeps a reference to its profile for its whole life.
    static const ConfProfile profile = tav8Profile();
    return runConfigurator<TA_Form>(argc, argv, profile);
}
