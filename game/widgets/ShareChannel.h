#pragma once

#include <vector>

#include "widgets/ShareOutcome.h"

// The ways of sharing the result's picture. A channel's index is the share
// panel button's tag and picks the result scene's share call: 0 QQ, 1 WeChat
// timeline ("Moments"), 2 WeChat chat, 3 Weibo.
//
// A platform's share handler tells what became of a share through
// reportOutcome(): the desktop's handlers when they have written their file,
// the Java activity through the native method
// AppActivity.nativeShareOutcome(int channel, int outcome) (outcome = the
// ShareOutcome value), a browser's handler when its share promise settles.
// The open share panel shows it for a moment.
class ShareChannel {
public:
    static constexpr int QQ = 0;
    static constexpr int WX_TIMELINE = 1;
    static constexpr int WX_SESSION = 2;
    static constexpr int WEIBO = 3;
    static constexpr int COUNT = 4;

    // The channel's name, in the system's language ("" for no channel).
    [[nodiscard]] static const char* name(int channel);
    // Whether a share through it can arrive anywhere on this platform: never
    // for QQ (there is no call for it); with a Java VM when the activity has
    // the channel's method; without one when a handler is registered for it
    // (DesktopShareHandlers, a browser's).
    [[nodiscard]] static bool isAvailable(int channel);
    // The available channels, in index order.
    [[nodiscard]] static std::vector<int> available();

    // Hands a share's outcome to the share panel open in the running scene
    // (logged either way). Main thread only.
    static void reportOutcome(int channel, ShareOutcome outcome);
};
