#include <iostream>

#include "app/Options.h"
#include "engine/device/Device.h"

// Filled in once the master-data check lands.
int RunCheckData(const AppOptions&) {
    std::cerr << "zombie: the data check is not available in this build\n";
    return 1;
}
