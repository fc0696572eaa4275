// The renderer's entry points, shared by the JNI exports and the desktop host.
#pragma once

#include <string>

// Where the host keeps the resources and the writable files, and the device's language
// (ISO 639-1). Called before the first nativeInit.
void nativeSetContext(const std::string& resourceDir, const std::string& writableDir,
                      const std::string& languageCode);

// First call: sets the view's frame size, creates the one GameApplication and launches it.
// Later calls (the host recreated its rendering context) refresh rendering state only.
void nativeInit(int width, int height);

// One frame, while the frame loop runs: the host's renderer calls it at its frame rate.
void nativeRender();

// Ends the game: every scene, timer and action goes, and the application with them.
void nativeShutdown();
