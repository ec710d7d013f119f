/*
 * Tells which share channels can be used and hands a share's outcome to the open share panel.
 * Without a Java VM a channel counts as available when the method it needs is found through
 * JniHelper, so the answer follows what is registered at that moment. Outcomes arrive at
 * reportOutcome(), which the Java activity reaches through the native function at the end.
 */
#include "widgets/ShareChannel.h"

#include <vl/base/Log.h>
#include <vl/platform/JniHelper.h>
#include <vl/scene/Director.h>
#include <vl/scene/Scene.h>

#include "core/GameTexts.h"
#include "widgets/ShareWidget.h"
#include "widgets/SocialUtils.h"

#if VL_HAVE_JNI
#include <jni.h>
#endif

namespace {

// JNI signature of a method that takes one String and returns nothing, shared by the three share
// methods.
constexpr const char* kStringArgVoid = "(Ljava/lang/String;)V";

const char* outcomeName(ShareOutcome outcome) {
    switch (outcome) {
        case ShareOutcome::SAVED:
            return "saved";
        case ShareOutcome::SENT:
            return "sent";
        case ShareOutcome::NOT_AVAILABLE:
            return "not available";
        case ShareOutcome::FAILED:
            return "failed";
    }
    // Reached only by a value outside the enumerators, so the log still gets a valid string.
    return "?";
}

}  // namespace

const char* ShareChannel::name(int channel) {
    switch (channel) {
        case QQ:
            return GameTexts::get(GameTexts::Id::CHANNEL_QQ);
        case WX_TIMELINE:
            return GameTexts::get(GameTexts::Id::CHANNEL_WX_TIMELINE);
        case WX_SESSION:
            return GameTexts::get(GameTexts::Id::CHANNEL_WX_SESSION);
        case WEIBO:
            return GameTexts::get(GameTexts::Id::CHANNEL_WEIBO);
        default:
            return "";
    }
}

bool ShareChannel::isAvailable(int channel) {
    // The lower bound shuts out QQ itself, so it has a name but is never available.
    if (channel <= QQ || channel >= COUNT) return false;
    // With a Java VM the activity carries the three methods.
    if (vl::JniHelper::getJavaVM() != nullptr) return true;
    vl::JniMethodInfo info;
    switch (channel) {
        case WX_TIMELINE:
            return vl::JniHelper::getStaticMethodInfo(info, SocialUtils::ACTIVITY_CLASS, "sendMsgToWxTimeLine",
                                                      kStringArgVoid);
        case WX_SESSION:
            return vl::JniHelper::getStaticMethodInfo(info, SocialUtils::ACTIVITY_CLASS, "sendMsgToWxSession",
                                                      kStringArgVoid);
        default:
            // Looked up as an instance method, where the two WeChat ones are static.
            return vl::JniHelper::getMethodInfo(info, SocialUtils::ACTIVITY_CLASS, "sendMsgToWeibo", kStringArgVoid);
    }
}

std::vector<int> ShareChannel::available() {
    std::vector<int> channels;
    // Channels come out in ascending order; the list is empty when none can be used.
    for (int channel = 0; channel < COUNT; ++channel) {
        if (isAvailable(channel)) channels.push_back(channel);
    }
    return channels;
}

void ShareChannel::reportOutcome(int channel, ShareOutcome outcome) {
    vlLog("share outcome: channel %d %s", channel, outcomeName(outcome));
    vl::Director* director = vl::Director::peekInstance();
    vl::Scene* scene = director != nullptr ? director->getRunningScene() : nullptr;
    // With no scene running the outcome is only logged.
    if (scene == nullptr) return;
    // Only direct children of the scene are searched. The first panel not already closing gets the
    // outcome, and the return keeps the loop off the child list after showOutcome().
    for (vl::Node* child : scene->getChildren()) {
        if (auto* panel = dynamic_cast<ShareWidget*>(child); panel != nullptr && !panel->isClosing()) {
            panel->showOutcome(channel, outcome);
            return;
        }
    }
}

#if VL_HAVE_JNI
// The activity's way back, called on the GL thread (the activity queues it
// there): `outcome` is a ShareOutcome value.
extern "C" JNIEXPORT void JNICALL Java_org_vorlane_app_AppActivity_nativeShareOutcome(JNIEnv*, jclass, jint channel,
                                                                                      jint outcome) {
    // Checked before the cast, so a number from Java outside the enum is dropped. This relies on
    // SAVED being the lowest value and FAILED the highest.
    if (outcome < static_cast<jint>(ShareOutcome::SAVED) || outcome > static_cast<jint>(ShareOutcome::FAILED)) return;
    ShareChannel::reportOutcome(static_cast<int>(channel), static_cast<ShareOutcome>(outcome));
}
#endif
