#pragma once

#include <string>

// jni.h's own names, declared so that this header needs no JDK; the sources
// include jni.h where the build has it.
struct JNIEnv_;
class _jstring;

// Share requests handed to the app's Java activity: WeChat timeline, WeChat
// chat session and Weibo. QQ has no share call on the Java side.
//
// With a Java VM attached (vl::JniHelper::getEnv() gives this thread's
// environment) the calls go through JNI: the activity class is looked up,
// its method called with the argument as a Java string, every local
// reference deleted and every pending Java exception logged and cleared, so a
// missing class or method, or a Java method that throws, is a logged failure
// and never a crash. Without a VM (the desktop) the same calls go to the
// engine's handler registry (DesktopShareHandlers fills it).
//
// Main thread only. The functions return whether the request reached the
// activity's method.
class SocialUtils {
public:
    // The app's main activity, the class holding the share methods.
    static constexpr const char* ACTIVITY_CLASS = "org/vorlane/app/AppActivity";

    static bool shareToWXTimeline(const std::string& path);
    static bool shareToWXTimelineForAndroid(const std::string& path);
    static bool shareToWXSession(const std::string& path);
    static bool shareToWXSessionForAndroid(const std::string& path);
    // Weibo receives the text (the second string) only.
    static bool shareToWeibo(const std::string& title, const std::string& text, const std::string& path);
    static bool shareToWeiboForAndroid(const std::string& text);
    // No Java call exists for QQ: these log and do nothing.
    static void shareToQQ(const std::string& title, const std::string& text, const std::string& path);
    static void shareToQQForAndroid(const std::string& title, const std::string& text, const std::string& path);
    static void shareToQQZone(const std::string& title, const std::string& text, const std::string& path);

    // A Java string of the UTF-8 bytes of `s` (decoded by Java's own "utf-8"
    // decoder, so any UTF-8 text arrives unchanged, characters outside the
    // BMP included). Null, with a cleared exception and one log line, when
    // Java can't make it; the caller deletes the local reference. Always null
    // in a build without JNI.
    [[nodiscard]] static _jstring* stoJstring(JNIEnv_* env, const char* s);

    // The steps the share calls share, by class name so other activities can
    // be reached the same way.
    // Static void method (String) of the class; `missingLog` is logged when
    // the class or method is missing.
    static bool callStaticVoidStringMethod(const char* className, const char* methodName, const std::string& arg,
                                           const char* missingLog);
    // The activity object from the static "cppCall_logsth", then its instance
    // method "sendMsgToWeibo" with `text`.
    static bool callWeiboMethod(const char* className, const std::string& text);

private:
    // Logs and clears a pending Java exception; true when there was one.
    static bool clearException(JNIEnv_* env, const char* during);
};
