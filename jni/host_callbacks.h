// The host's native callbacks, callable from any thread.
#pragma once

void hostScaleMyView(const char* text);  // view scale request, decimal text
void hostAdColonyAdAvailable();          // a full-screen video ad can be shown
void hostAdColonyVideoShown();           // the video ad was watched
