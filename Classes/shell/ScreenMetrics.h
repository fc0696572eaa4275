// Device classes, the layout factors of the 1024 x 768 design space, the area the screen
// shows, and the view scale.
#pragma once

#include "engine/geometry.h"

namespace engine {
class Layer;
class Node;
}  // namespace engine

// Sets isIphone, isIphone5, I5_Width and I5_Height from the surface size in pixels.
void classifyDevice(engine::Size surface);

// Layout factors, computed from My_ScreenSize at every use.
float fx();
float fy();
float fm();
engine::Vec2 designPoint(float x, float y);   // (fx * x, fy * y)
void setFullScreenScale(engine::Node* node);  // scale X fx, scale Y fy
bool isPhone();                               // small-screen or wide-screen class

// The design area the screen shows: 1024 x 768, and 88 points wider on the wide-screen class
// (either orientation), whose scenes put their edge controls I5_Width further out on each side
// and move to the middle.
engine::Rect visibleDesignArea();
engine::Vec2 visibleCentre();  // of the area the screen shows now
// Full-screen scale grown, keeping the picture's shape, until a full-screen picture (1024 x 768)
// at the visible centre covers the whole visible area.
void setFullScreenCoverScale(engine::Node* node);
float visibleCoverFactor();  // that growth: 1, or 1112 / 1024 on the wide-screen class

// The view-scale pair shared by every full-screen scene.
void ScaleMyView_Init(engine::Layer* layer);  // applies ScalePixels at once
void ScaleMyView(engine::Layer* layer);       // animates a pending ScalePixels change

// The host's view-scale text: a decimal integer n (0 when it does not start with one,
// clamped to the int range); ScalePixels becomes n + 1. Safe from any thread.
int parseViewScale(const char* text);
void requestViewScale(const char* text);
