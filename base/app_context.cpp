/*
 * Keeps a pointer to the bound context, constant-initialised to a default object, so constructors
 * of globals can already use it.
 */
#include "base/app_context.h"

namespace {
constinit AppContext unboundContext;
constinit AppContext* boundContext = &unboundContext;
} // namespace

AppContext& appContext() {
    return *boundContext;
}

void bindAppContext(AppContext& context) {
    boundContext = &context;
}

std::string programFolder;
std::string loadingPicture;
float uiScaleX = 0, uiScaleY = 0;
