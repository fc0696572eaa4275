/*
 * Fits the 1024 x 768 design space to the real screen. classifyDevice() sets the device flags, and
 * the factor functions turn My_ScreenSize into scales, which are 0 until that size is set. The
 * view scale runs apart from this: requestViewScale() stores a value and raises a flag, and
 * ScaleMyView() takes the flag on a later frame and animates the layer.
 */
#include "shell/ScreenMetrics.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "shell/GameState.h"

namespace {

constexpr int kWideInset = 44;  // I5_Width or I5_Height on the wide-screen class

// The comparison is exact, so a surface one pixel off a listed size does not match.
bool is(engine::Size s, float w, float h) {
    return s.width == w && s.height == h;
}

// Flags are raised here but not lowered, so a second call with another size adds to the first
// result.
void classifyLandscape(engine::Size s) {
    if (is(s, 480, 320) || is(s, 960, 640)) isIphone = true;
    if (is(s, 568, 320) || is(s, 2208, 1242) || is(s, 1334, 750) || is(s, 1136, 640)) {
        isIphone5 = true;
        I5_Width = kWideInset;
    }
}

void classifyPortrait(engine::Size s) {
    if (is(s, 320, 480) || is(s, 640, 960)) isIphone = true;
    if (is(s, 320, 568) || is(s, 1242, 2208) || is(s, 750, 1334) || is(s, 640, 1136)) {
        isIphone5 = true;
        I5_Height = kWideInset;
        return;
    }
    if (s.width == 1536 || s.height == 2048) return;
    // Catches small portrait sizes that are not listed: 540 x 960 counts as isIphone, 1080 x 1920
    // does not.
    if (s.width <= 1000 && s.height <= 1000) isIphone = true;
}

// The anchor edge that stays put: the bottom for negative scales, else the top.
void anchorForScale(engine::Layer* layer, float scalePixels) {
    layer->setAnchorPoint(scalePixels < 0 ? engine::Vec2(0.5f, 0) : engine::Vec2(0.5f, 1));
}

}  // namespace

void classifyDevice(engine::Size surface) {
    // A square surface goes to the portrait branch.
    if (surface.width > surface.height)
        classifyLandscape(surface);
    else
        classifyPortrait(surface);
}

engine::Rect visibleDesignArea() {
    const float wider = isIphone5 ? 2.0f * kWideInset : 0.0f;
    return {0, 0, 1024 + wider, 768};
}

engine::Vec2 visibleCentre() {
    const engine::Director& director = engine::Director::instance();
    const engine::Size size = director.visibleSize();
    return director.visibleOrigin() + engine::Vec2(size.width / 2, size.height / 2);
}

float visibleCoverFactor() {
    const engine::Director& director = engine::Director::instance();
    const engine::Size shown = director.visibleSize(), design = director.winSize();
    // The larger ratio wins so that both axes are covered: 1200 x 500 shown over a 1000 x 500
    // design gives 1.2 and 1, hence 1.2.
    return std::max(shown.width / design.width, shown.height / design.height);
}

void setFullScreenCoverScale(engine::Node* node) {
    const float cover = visibleCoverFactor();
    node->setScaleX(fx() * cover);
    node->setScaleY(fy() * cover);
}

// The longer side is measured against 1024 and the shorter against 768, so 2048 x 1536 and 1536 x
// 2048 both give 2 for fx() and fy().
float fx() {
    return My_ScreenSize.width / (My_ScreenSize.width < My_ScreenSize.height ? 768 : 1024);
}
float fy() {
    return My_ScreenSize.height / (My_ScreenSize.width > My_ScreenSize.height ? 768 : 1024);
}
float fm() {
    return (fx() + fy()) * 0.5f;
}
engine::Vec2 designPoint(float x, float y) {
    return {fx() * x, fy() * y};
}

void setFullScreenScale(engine::Node* node) {
    node->setScaleX(fx());
    node->setScaleY(fy());
}

bool isPhone() {
    return isIphone || isIphone5;
}

// Both take the flag in one exchange before reading the value: a request that arrives after
// the exchange sets the flag again and is taken by the next frame, never cleared unseen.
void ScaleMyView_Init(engine::Layer* layer) {
    // The stored scale is applied directly below, so a pending request is dropped here; otherwise
    // the next ScaleMyView() would animate to the same value.
    IsScaleWithAnimation.exchange(false, std::memory_order_acq_rel);
    const float scale = ScalePixels.load(std::memory_order_acquire);
    anchorForScale(layer, scale);
    // The sign picks the anchor and the size is a percentage: -80 keeps the bottom edge in place
    // and scales to 0.8.
    layer->setScaleY(std::fabs(scale) / 100);
}

void ScaleMyView(engine::Layer* layer) {
    if (!IsScaleWithAnimation.exchange(false, std::memory_order_acq_rel)) return;
    const float scale = ScalePixels.load(std::memory_order_acquire);
    anchorForScale(layer, scale);
    layer->runAction(engine::ScaleTo::create(0.5f, 1.0f, std::fabs(scale) / 100));
}

int parseViewScale(const char* text) {
    if (!text) return 0;
    const long long n = std::strtoll(text, nullptr, 10);
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return int(n);
}

void requestViewScale(const char* text) {
    const int n = parseViewScale(text);
    // The sum is made in double because n can be INT_MAX, where adding 1 as an int would overflow.
    // The text "99" gives 100, full size.
    ScalePixels.store(float(double(n) + 1), std::memory_order_release);
    IsScaleWithAnimation.store(true, std::memory_order_release);
    engine::log(kLogTag, "%d View Scale", n);
}
