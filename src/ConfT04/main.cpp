#include "runimageshell.h"
#include "t04form.h"
#include "t04links.h"
#include <memory>

int main(int argc, char** argv) {
    return runImageConfigurator<T04Form>(
        argc, argv, t04Profile, [](T04Form& form) { return std::make_unique<T04FormLinks>(form); });
}
