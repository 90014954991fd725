#pragma once
// Hands an address to the system's default browser.
#include <QString>

namespace ostrelle::platform {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Opens the address as it stands (no scheme is added or guessed here); false when the system
    // refused it, for example because it is no valid address.
    virtual bool open(const QString &address) = 0;
};

// Through QDesktopServices::openUrl; the address is parsed leniently, the way a browser's
// address field takes it.
class SystemUrlOpener final : public UrlOpener {
public:
    bool open(const QString &address) override;
};

} // namespace ostrelle::platform
