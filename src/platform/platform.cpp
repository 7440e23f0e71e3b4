/*
 * Holds the one Platform pointer the program shares, without owning it, and filters web addresses.
 */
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

std::optional<QUrl> Platform::webAddress(const QString &address)
{
    // fromUserInput() adds http to a bare host such as "example.com"; a file: address fails the
    // scheme check below.
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        return std::nullopt;
    return url;
}
