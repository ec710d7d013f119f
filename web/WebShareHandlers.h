#pragma once

#include <string>

// The browser's share handlers: in the engine's JNI registry where the Java
// activity's share methods would be, they hand the picture (as PNG bytes) or
// the text to the page (vorlane-app.js), which gives them to the system's
// share sheet where the browser can share files, and downloads the picture
// otherwise. The page reports back through vl_web_share_outcome.
class WebShareHandlers {
public:
    // Registers the handlers, replacing the desktop's.
    static void install();
    // Hands the picture at `path` to the page for `channel`; false (after a
    // log line) when there is no picture to hand.
    static bool sharePicture(int channel, const std::string& path);
    static void shareText(int channel, const std::string& text);
};
