// The host app's features in the page: the desktop's plain way of showing them (badges, a
// card, a parental gate before sharing), drawn as HTML over the canvas.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "desktop_host.h"
#include "host_features.h"

namespace web {

class PageFeatures : public desktop::HostFeatures {
public:
    void setMoreGamesButton(bool shown) override;
    void setHomeScreenPopup(bool shown) override;
    void showFullScreenAd() override;
    void showShareSheet(const std::string& picturePath) override;
    void showMessage(const std::string& title, const std::string& message) override;
};

// The desktop's answer to every host call (the same log lines), and one thing more: the
// back key on the title asks the host to leave, which a page does on the next back.
class WebHost : public engine::HostBridge {
public:
    explicit WebHost(desktop::HostFeatures* features) : calls_(features) {}
    bool callStatic(const engine::HostMethod& m, const std::vector<std::string>& args) override;

private:
    desktop::DesktopHost calls_;
};

}  // namespace web
