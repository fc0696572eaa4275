/*
 * Maps a level number to the scene of its activity; other numbers give null, so a caller checks
 * the result before running it.
 */
#include "shell/LevelRouting.h"

#include "dressup/dressup_view.h"
#include "hidden/P1_Hidden_Obj.h"
#include "makeup/P2_MakeUp.h"
#include "spa/SpaView.h"

engine::Scene* activityScene(int level) {
    switch (level) {
        case 1:
            return SpaView::scene();
        case 2:
            return P2_MakeUp::scene();
        case 3:
            return P1_Hidden_Obj::scene();
        case 4:
            return dressup_view::scene();
        default:
            return nullptr;
    }
}
