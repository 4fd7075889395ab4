#include "app/media.h"

// Replaced by the registry-backed lookup once the registry file exists.
std::string mediaFolder() { return ""; }
