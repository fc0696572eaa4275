/*
 * Plays the makeup scene without checking anything and writes four frames under /tmp: 0.3 s in, a
 * second later, after tab 1 is chosen, and after its third item is chosen; each run overwrites the
 * last one's pictures.
 */
#include <gtest/gtest.h>
#include "GameHarness.h"
#include "P2_MakeUp.h"
#include "engine/director.h"
TEST(MakeupScratch, Shots) {
    GameHarness game;
    game.runScene(P2_MakeUp::scene());
    game.advance(0.3);
    engine::Director::instance().captureFrame().savePngFile("/tmp/makeup-scratch-0.png");
    game.advance(1.0);
    engine::Director::instance().captureFrame().savePngFile("/tmp/makeup-scratch-1.png");
    auto* s = game.layer<P2_MakeUp>();
    game.tap(game.worldCentre(s->tabSprite[1]));
    game.advance(1.2);
    engine::Director::instance().captureFrame().savePngFile("/tmp/makeup-scratch-2.png");
    game.tap(game.worldCentre(s->panelObject[1][3]));
    game.advance(1.2);
    engine::Director::instance().captureFrame().savePngFile("/tmp/makeup-scratch-3.png");
}
