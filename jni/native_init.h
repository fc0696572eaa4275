// The module's entry points: the one door every host goes through. The JNI exports, the
// desktop host, the web host and the test harness all call these.
#pragma once

#include <string>

// Start-up

// Where the host keeps the resources and the writable files, and the device's language
// (ISO 639-1). Called before the first nativeInit.
void nativeSetContext(const std::string& resourceDir, const std::string& writableDir,
                      const std::string& languageCode);

// First call: sets the view's frame size, creates the one GameApplication and launches it.
// Later calls (the host recreated its rendering context) refresh rendering state only.
void nativeInit(int width, int height);

// One frame, called by the host's renderer at its frame rate: delivers the input and life
// events that arrived since the last frame, then ticks while the frame loop runs.
void nativeRender();

// Input and life come from any thread. From the renderer's own thread they are delivered at
// once; from another they wait for the next frame.

// Input. Points are surface pixels, y down; the id tells a finger from the others while it
// is down. Touches and the back key reach the game's handlers in the next tick.
void nativeTouchDown(int id, float x, float y);
void nativeTouchMove(int id, float x, float y);
void nativeTouchUp(int id, float x, float y);
void nativeTouchCancel(int id, float x, float y);
void nativeBackKey();

// Life. A host that stops drawing in the background from another thread draws one more
// frame after nativePause.
void nativePause();   // to the background: the frame loop stops and the music pauses
void nativeResume();  // back again; a resume without a pause does nothing
void nativeSurfaceChanged(int width, int height);  // the surface's new size in pixels

// Ends the game: every scene, timer and action goes, and the application with them.
void nativeShutdown();
