// How the desktop shows what a phone's host app would: badges, cards and notices.
#pragma once

#include <string>

namespace desktop {

inline constexpr const char* kHostTag = "host";

class HostFeatures {
public:
    virtual ~HostFeatures() = default;

    // Cross-promotion
    virtual void setMoreGamesButton(bool shown) = 0;
    virtual void setHomeScreenPopup(bool shown) = 0;

    // Cards over the game
    virtual void showFullScreenAd() = 0;
    virtual void showShareSheet(const std::string& picturePath) = 0;  // behind a parental gate
    virtual void showMessage(const std::string& title, const std::string& message) = 0;
};

}  // namespace desktop
