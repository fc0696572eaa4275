// The game's scenes for the frame benchmarks, booted through the test harness: each at its
// busiest moment, and a scripted minute of play of the title and of each level.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/image.h"

class P2_MakeUp;

namespace bench {

// The harness, with a call after every tick (to time or look at each frame).
class Player {
public:
    explicit Player(std::function<void()> afterTick = {});
    GameHarness& game() { return *game_; }

    void tick();
    long ticks() const { return ticks_; }  // since the start
    void advance(double seconds);
    void tap(engine::Vec2 p);
    void tapNode(const engine::Node* node);
    void down(engine::Vec2 p);
    void move(engine::Vec2 p);
    void up(engine::Vec2 p);

private:
    std::unique_ptr<GameHarness> game_;
    std::function<void()> afterTick_;
    long ticks_ = 0;
};

struct BenchScene {
    const char* name;          // title, levels, spa, makeup, hidden, dressup
    void (*busiest)(Player&);  // leaves the scene at its busiest moment
    void (*minute)(Player&);   // a minute of play from the start of the scene
};

const std::vector<BenchScene>& benchScenes();

// The makeup scene with a colour of tab `tab` chosen and its tool in the finger at rest.
P2_MakeUp* makeupToolInHand(Player& p, int tab, int item);
engine::Vec2 rubbingFinger(P2_MakeUp* m, int checkPoint);  // its rubbing spot on the point

// The pictures the game writes: each activity's share picture and the makeup's sticker
// layer and clip shape, as saved.
struct SavedPicture {
    std::string name;
    engine::Image image;
};
std::vector<SavedPicture> savedPictures();

}  // namespace bench
