// The host's features drawn over the game in a window: the more-games and home-popup
// badges, the full-screen ad card, the parental gate before sharing, and message notices.
// Everything is laid out in frame pixels (y down) and stretched with the frame.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "host_features.h"

typedef struct _PangoFontMap PangoFontMap;  // NOLINT(bugprone-reserved-identifier): Pango's name

namespace desktop {

class Overlay : public HostFeatures {
public:
    Overlay(int width, int height);  // the frame's size in pixels
    ~Overlay() override;
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    // What the host asks for (any thread)
    void setMoreGamesButton(bool shown) override;
    void setHomeScreenPopup(bool shown) override;
    void showFullScreenAd() override;
    void showShareSheet(const std::string& picturePath) override;
    void showMessage(const std::string& title, const std::string& message) override;

    // The window's side
    void resize(int width, int height);  // the frame's new size in pixels
    int width() const;
    int height() const;
    void advance(double seconds);  // the ad card closes by itself after a second
    bool press(float x, float y);  // true: the press was on the overlay, not the game
    bool isEmpty() const;          // nothing to draw
    bool takeChanged();            // true once after every change: paint again
    void paint(std::vector<uint32_t>& argb) const;  // straight ARGB8888, width * height

private:
    struct Rect {
        float x, y, w, h;
        bool contains(float px, float py) const {
            return px >= x && py >= y && px < x + w && py < y + h;
        }
    };
    enum class Share { None, Gate, Saved };
    struct Layout;

    Layout layout() const;
    void newQuestion();
    void changed() { changed_ = true; }

    mutable std::mutex mutex_;
    int width_, height_;
    bool moreGames_ = false, homePopup_ = false;
    double adLeft_ = 0;  // seconds the ad card stays
    Share share_ = Share::None;
    std::string picturePath_;
    int factorA_ = 0, factorB_ = 0;  // the grown-up question: factorA_ x factorB_
    int answers_[3] = {};
    std::deque<std::pair<std::string, std::string>> messages_;  // title, message
    std::minstd_rand questions_;
    PangoFontMap* fonts_;  // our own, so its caches go with the overlay
    bool changed_ = true;
};

}  // namespace desktop
