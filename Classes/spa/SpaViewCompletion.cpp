// What finishing earns: the completion flags, the compliments, the tool burst and the level end
// checked after every move.
#include "engine/audio.h"
#include "front/SettingPanel.h"
#include "shell/GameState.h"
#include "shell/ScreenMetrics.h"
#include "spa/SpaView.h"

using namespace engine;

namespace {

// The compliment of each voiceLine value (3..19).
const char* const kVoiceLines[] = {
    nullptr,
    nullptr,
    nullptr,
    "I LOVE THIS MASK .mp3",
    "WOW REFRESHING .mp3",
    "FEELING FRESH.mp3",
    "I LOVE THIS MASK .mp3",
    "VERY GOOD .mp3",
    "THE EYE BROWS ARE IN SHAPE NOW .mp3",
    "NO MORE PIMPLES ON MY FACE .mp3",
    "HMM NICE .mp3",
    "THAT'S NICE .mp3",
    "HMM NICE .mp3",
    "LOVELY .mp3",
    "THAT'S SO NICE .mp3",
    "LOVE THE STEAM .mp3",
    "MY FACE LOOKS BEAUTIFUL.mp3",
    "THAT'S VERY NICE .mp3",
    "SO NATURAL AND GOOD .mp3",
    "I LOVE THIS MASK .mp3",
};
// audioSound checks these bounds before it indexes kVoiceLines, whose first three entries are
// null. A new compliment needs a new last entry in the table and kLastLine raised to its index.
constexpr int kFirstLine = 3, kLastLine = 19;

void addBurst(Node* parent, const char* plist, int z) {
    ParticleSystem* burst = ParticleSystem::create(plist);
    burst->setScale(fm());
    burst->setPosition(designPoint(500, 330));
    parent->addChild(burst, z);
}

}  // namespace

bool SpaView::Completion::all() const {
    for (int c = 0; c < kCycles; ++c)
        if (!mask[c] || !shower[c] || !towel[c]) return false;
    return shower4 && towel4 && towel6 && pimples && cucumbers && eyePads && steam && eyebrows &&
           leftSpot && rightSpot && levelOpen;
}

// Only one line can wait at a time: a second call before audioSound has run replaces the waiting
// line, so the newer compliment is the one heard.
void SpaView::speakSoon(int line, float delay) {
    voiceLine = line;
    requestOnce("audioSound", &SpaView::audioSound, delay);
}

void SpaView::audioSound() {
    Audio::instance().stopEffect(voiceEffect);
    if (voiceLine >= kFirstLine && voiceLine <= kLastLine) {
        voiceEffect = Audio::instance().playEffect(kVoiceLines[voiceLine]);
        // Zero means no line is waiting, so if audioSound fires again it starts nothing new.
        voiceLine = 0;
    } else if (voiceLine == 1 || voiceLine == 2) {
        voiceLine = 0;
    }
}

void SpaView::tool_finish_prtcl(int ownTool) {
    eyeOpen();
    // With kNoTool, whatever is in hand is let go. With a tag, the hand is emptied only if it
    // still holds that tool, so a timed finish does not take away a tool picked up since.
    if (ownTool == kNoTool || heldTool == ownTool) heldTool = kNoTool;
    unscheduleShowerChecks();
    Audio::instance().playEffect("particle 2.mp3");
    addBurst(this, "ToolCompleteParticle.plist", 1000);
}

void SpaView::checkLevelEnd() {
    if (!done.all()) return;
    done.mask[0] = false;  // the end sequence runs once
    spaSetting->level_finish_action();
    eyeOpen();
    Audio::instance().stopAllEffects();
    Audio::instance().stopEffect(voiceEffect);
    voiceLine = 16;  // a compliment already scheduled by the last tool says this one instead
    Audio::instance().playEffect("particle 2.mp3");
    addBurst(this, "PhaseCompleteParticle.plist", 100);
    // A second lock beside mask[0]: all() stays false even if the first mask is finished again.
    done.levelOpen = false;
}
