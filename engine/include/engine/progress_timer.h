// A bar that shows part of a sprite: the part grows from a midpoint as the percentage rises.
#pragma once

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/sprite.h"

namespace engine {

class ProgressTimer : public Node {
public:
    // Life
    static ProgressTimer* create(Sprite* sprite);  // content size is the sprite's

    // Bar
    void setPercentage(float percent);  // clamped to 0..100
    float percentage() const { return percentage_; }
    void setMidpoint(Vec2 m);  // where the bar starts, 0..1 of the size
    Vec2 midpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 r);  // per axis: 1 grows with the percentage, 0 stays full
    Vec2 barChangeRate() const { return changeRate_; }
    Rect visibleRect() const;  // the part shown, in node space
    Sprite* sprite() const { return sprite_.get(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToTarget) override;
    const char* className() const override { return "ProgressTimer"; }

protected:
    ProgressTimer() = default;

private:
    RefPtr<Sprite> sprite_;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 changeRate_{1, 1};
};

}  // namespace engine
