/*
 * Replays the desktop host's tour script against the game harness, so that a test can inspect the
 * game after each tick. The script is read and parsed in full before the first command runs.
 * Waits, taps and drags spend ticks, each followed by the callback, while single touch commands
 * and the back key spend none.
 */
#include "TourPlayer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/director.h"
#include "frame_clock.h"
#include "script.h"

#ifndef MOONBLOOM_TOUR_SCRIPT
#error "MOONBLOOM_TOUR_SCRIPT names the desktop host's tour"
#endif

using desktop::Command;
using desktop::Op;
using engine::Vec2;

bool playTour(GameHarness& game, const std::function<void()>& afterTick) {
    std::ifstream in(MOONBLOOM_TOUR_SCRIPT);
    std::stringstream text;
    text << in.rdbuf();
    const desktop::ParsedScript script = desktop::parseScript(text.str());
    // An empty script fails too, since a tour without commands would let the calling test pass
    // unchecked.
    if (!in || script.error || script.commands.empty()) {
        ADD_FAILURE() << "cannot read " << MOONBLOOM_TOUR_SCRIPT;
        return false;
    }
    auto frames = [&](long count) {
        for (long i = 0; i < count; ++i) {
            game.tick();
            afterTick();
        }
    };
    for (const Command& c : script.commands) {
        const auto point = [&c](size_t at) {
            return Vec2(float(c.numbers[at]), float(c.numbers[at + 1]));
        };
        switch (c.op) {
            case Op::Wait:
                frames(desktop::framesFor(c.numbers[0]));
                break;
            case Op::Tap:
                game.touchDown(point(0));
                // A tick between press and release puts them in different frames.
                frames(1);
                game.touchUp(point(0));
                frames(1);
                break;
            case Op::Down:
                game.touchDown(point(0));
                break;
            case Op::Move:
                game.touchMove(point(0));
                break;
            case Op::Up:
                game.touchUp(point(0));
                break;
            case Op::Drag: {
                const Vec2 from = point(0), to = point(2);
                // At least one step keeps the division below defined and still moves a very short
                // drag to its end.
                const long steps = std::max(1L, desktop::framesFor(c.numbers[4]));
                game.touchDown(from);
                frames(1);
                for (long i = 1; i <= steps; ++i) {
                    // Four steps from x 100 to 200 give 125, 150, 175 and 200.
                    game.touchMove(from + (to - from) * (float(i) / float(steps)));
                    frames(1);
                }
                game.touchUp(to);
                frames(1);
                break;
            }
            case Op::Back:
                engine::Director::instance().queueBackKey();
                break;
            default:
                break;  // shots, expectations and host callbacks change no frame
        }
    }
    return true;
}
