#include "platform/platform.h"

namespace {
Platform *currentPlatform = nullptr;
}

Platform &platform()
{
    Q_ASSERT_X(currentPlatform, "platform()", "setPlatform() must run first");
    return *currentPlatform;
}

void setPlatform(Platform *platform)
{
    currentPlatform = platform;
}
