/*
 * Turns an activity number from 1 to 4 into the scene of that level's screen, and gives null for a
 * number outside that range.
 */
#include "LevelRouting.h"

#include "LevelPlaceholder.h"
#include "P1_Hidden_Obj.h"
#include "P2_MakeUp.h"
#include "SpaView.h"
#include "dressup_view.h"

engine::Scene* activityScene(int level) {
    if (level < 1 || level > 4) return nullptr;
    if (level == 1) return SpaView::scene();
    if (level == 2) return P2_MakeUp::scene();
    if (level == 3) return P1_Hidden_Obj::scene();
    if (level == 4) return dressup_view::scene();
    return LevelPlaceholder::scene(level);
}
