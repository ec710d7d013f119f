#pragma once

#include <string>

// The desktop's stand-in for the share methods of the Java activity: handlers
// in the engine's JNI registry that keep what they receive in the "shares"
// folder of the writable directory, so someone trying the game on a computer
// can see that sharing worked. WeChat timeline and session get a copy of the
// image ("timeline-001.png", "session-001.png", ...), Weibo the text
// ("weibo-001.txt", ...); earlier shares are never overwritten. A name taken
// by anything, a link included (dangling or not), is skipped, never followed.
// Each share is logged as "share saved: <file>" and its outcome reported to
// the share panel (ShareChannel::reportOutcome).
class DesktopShareHandlers {
public:
    // Registers the handlers under SocialUtils::ACTIVITY_CLASS. Only useful
    // without a Java VM; installing again replaces them.
    static void install();
    // The folder the shares go to: writable directory + "shares/".
    [[nodiscard]] static std::string sharesFolder();
    // Saves a copy of the image at `path` under `kind` ("timeline", "session");
    // returns the file written, empty (after a log line) when it failed.
    static std::string saveImage(const std::string& kind, const std::string& path);
    // Saves `text` as the next "<kind>-NNN.txt"; returns the file, or empty.
    static std::string saveText(const std::string& kind, const std::string& text);

private:
    // Writes `data` as the first "<kind>-NNN<extension>" not taken yet; the
    // file written, or empty after a log line.
    [[nodiscard]] static std::string writeNext(const std::string& kind, const std::string& extension,
                                               const std::string& data);
};
