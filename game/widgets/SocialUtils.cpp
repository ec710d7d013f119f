/*
 * Passes share requests on to methods of the Java activity. The WeChat calls end in
 * callStaticVoidStringMethod(), the Weibo ones in callWeiboMethod(), the QQ ones in a log line.
 * Both helpers first ask for this thread's JNI environment: without one they use the engine's
 * handler registry, with one they look up the class and the method, convert the text with
 * stoJstring() and make the call. On the JNI path clearException() follows the lookups and calls,
 * because most JNI functions must not be used while an exception is pending.
 */
#include "widgets/SocialUtils.h"

#include <cstring>

#if VL_HAVE_JNI
#include <jni.h>
#endif

#include <vl/base/Log.h>
#include <vl/platform/JniHelper.h>

namespace {

constexpr const char* kStringArgVoid = "(Ljava/lang/String;)V";
constexpr const char* kActivityGetter = "cppCall_logsth";
constexpr const char* kActivityGetterSignature = "()Ljava/lang/Object;";
constexpr const char* kWeiboMethod = "sendMsgToWeibo";

#if VL_HAVE_JNI
// A local reference deleted when it goes out of scope.
template <class T>
class LocalRef {
public:
    // Takes over `ref`, null included. The environment is valid on its own thread only, so an
    // instance must not be handed to another thread.
    LocalRef(JNIEnv* env, T ref) : m_env(env), m_ref(ref) {}
    // A copy would delete the same reference a second time.
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    ~LocalRef() {
        if (m_ref != nullptr) m_env->DeleteLocalRef(m_ref);
    }
    [[nodiscard]] T get() const { return m_ref; }
    explicit operator bool() const { return m_ref != nullptr; }

private:
    JNIEnv* m_env;
    T m_ref;
};

#endif
}  // namespace

#if VL_HAVE_JNI
// Fetches the exception before clearing it, and clears it before looking anything up, since
// FindClass must not run with one pending. Returns true even when no description could be had; the
// log then says "unknown".
bool SocialUtils::clearException(JNIEnv* env, const char* during) {
    if (!env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string what = "unknown";
    if (thrown != nullptr) {
        // The exception's own description, for the log.
        LocalRef<jclass> throwable(env, env->FindClass("java/lang/Throwable"));
        jmethodID toString =
            throwable ? env->GetMethodID(throwable.get(), "toString", "()Ljava/lang/String;") : nullptr;
        if (toString != nullptr) {
            LocalRef<jstring> text(env, static_cast<jstring>(env->CallObjectMethod(thrown, toString)));
            if (text && !env->ExceptionCheck()) {
                const char* chars = env->GetStringUTFChars(text.get(), nullptr);
                if (chars != nullptr) {
                    what = chars;
                    env->ReleaseStringUTFChars(text.get(), chars);
                }
            }
        }
        // Clears whatever the lookup or toString() raised while the first exception was being
        // described, so that the caller goes on with none pending.
        env->ExceptionClear();
        env->DeleteLocalRef(thrown);
    }
    vlLog("jni: Java exception during %s: %s", during, what.c_str());
    return true;
}

// Goes through String(byte[], String) because NewStringUTF expects modified UTF-8, which encodes
// characters outside the BMP differently. The text "é" is the two bytes C3 A9: a two-byte array is
// filled and Java decodes it to one character. A null `s` gives an empty Java string.
jstring SocialUtils::stoJstring(JNIEnv* env, const char* s) {
    if (env == nullptr) return nullptr;
    if (s == nullptr) s = "";
    LocalRef<jclass> stringClass(env, env->FindClass("java/lang/String"));
    if (clearException(env, "FindClass java/lang/String") || !stringClass) return nullptr;
    jmethodID ctor = env->GetMethodID(stringClass.get(), "<init>", "([BLjava/lang/String;)V");
    if (clearException(env, "String(byte[], String)") || ctor == nullptr) return nullptr;
    const auto length = static_cast<jsize>(std::strlen(s));
    LocalRef<jbyteArray> bytes(env, env->NewByteArray(length));
    if (clearException(env, "NewByteArray") || !bytes) return nullptr;
    env->SetByteArrayRegion(bytes.get(), 0, length, reinterpret_cast<const jbyte*>(s));
    if (clearException(env, "SetByteArrayRegion")) return nullptr;
    // Plain ASCII is the same in both encodings, so NewStringUTF is fine here.
    LocalRef<jstring> encoding(env, env->NewStringUTF("utf-8"));
    if (clearException(env, "NewStringUTF") || !encoding) return nullptr;
    // Not held in a LocalRef: the reference must outlive this function, and its ownership passes
    // to the caller.
    auto* result = static_cast<jstring>(env->NewObject(stringClass.get(), ctor, bytes.get(), encoding.get()));
    if (clearException(env, "new String(bytes, \"utf-8\")")) {
        if (result != nullptr) env->DeleteLocalRef(result);
        return nullptr;
    }
    return result;
}

#else
// Builds without JNI have no exception to clear and no string to make, but the class still needs
// definitions for both.
bool SocialUtils::clearException(JNIEnv_* /*env*/, const char* /*during*/) { return false; }

_jstring* SocialUtils::stoJstring(JNIEnv_* /*env*/, const char* /*s*/) { return nullptr; }
#endif

// True means that the method was called and, with a VM, didn't throw. What became of the share is
// told separately, through ShareChannel::reportOutcome().
bool SocialUtils::callStaticVoidStringMethod(const char* className, const char* methodName, const std::string& arg,
                                             const char* missingLog) {
    JNIEnv_* env = vl::JniHelper::getEnv();
    if (env == nullptr) {
        // The desktop: the registry stands in for the activity.
        vl::JniMethodInfo info;
        if (!vl::JniHelper::getStaticMethodInfo(info, className, methodName, kStringArgVoid)) {
            vlLog("%s", missingLog);
            return false;
        }
        vl::JniHelper::callStaticVoidMethod(info, {arg});
        return true;
    }
#if VL_HAVE_JNI
    LocalRef<jclass> activity(env, env->FindClass(className));
    if (clearException(env, "FindClass") || !activity) {
        vlLog("jni: class %s not found", className);
        vlLog("%s", missingLog);
        return false;
    }
    jmethodID method = env->GetStaticMethodID(activity.get(), methodName, kStringArgVoid);
    if (clearException(env, methodName) || method == nullptr) {
        vlLog("%s", missingLog);
        return false;
    }
    LocalRef<jstring> text(env, stoJstring(env, arg.c_str()));
    // missingLog stays out here: it is about the class or the method, and both were found.
    if (!text) return false;
    env->CallStaticVoidMethod(activity.get(), method, text.get());
    return !clearException(env, methodName);
#else
    // There is an environment but no JNI in the build, so nothing can be called.
    return false;
#endif
}

// Takes two steps on either path: the static getter yields the activity object, then the text goes
// to an instance method of that object. A step that fails ends the call with false.
bool SocialUtils::callWeiboMethod(const char* className, const std::string& text) {
    JNIEnv_* env = vl::JniHelper::getEnv();
    if (env == nullptr) {
        vl::JniMethodInfo getter;
        if (!vl::JniHelper::getStaticMethodInfo(getter, className, kActivityGetter, kActivityGetterSignature)) {
            vlLog("jni: method %s.%s%s not found", className, kActivityGetter, kActivityGetterSignature);
            return false;
        }
        const vl::JniObject activity = vl::JniHelper::callStaticObjectMethod(getter);
        vl::JniMethodInfo weibo;
        if (!vl::JniHelper::getMethodInfo(weibo, className, kWeiboMethod, kStringArgVoid)) {
            vlLog("jni: method %s.%s%s not found", className, kWeiboMethod, kStringArgVoid);
            return false;
        }
        // Checked after the lookup, so when the method is missing too, that is what gets logged.
        if (!activity) {
            vlLog("jni: %s gave no activity object", kActivityGetter);
            return false;
        }
        vl::JniHelper::callVoidMethod(activity, weibo, {text});
        return true;
    }
#if VL_HAVE_JNI
    LocalRef<jclass> activityClass(env, env->FindClass(className));
    if (clearException(env, "FindClass") || !activityClass) {
        vlLog("jni: class %s not found", className);
        return false;
    }
    jmethodID getter = env->GetStaticMethodID(activityClass.get(), kActivityGetter, kActivityGetterSignature);
    if (clearException(env, kActivityGetter) || getter == nullptr) {
        vlLog("jni: method %s.%s%s not found", className, kActivityGetter, kActivityGetterSignature);
        return false;
    }
    LocalRef<jobject> activity(env, env->CallStaticObjectMethod(activityClass.get(), getter));
    if (clearException(env, kActivityGetter)) return false;
    // Looked up on the named class and not on the object's own, so the getter must return an
    // instance of className; JNI leaves a method ID used on an object of an unrelated class
    // undefined.
    jmethodID weibo = env->GetMethodID(activityClass.get(), kWeiboMethod, kStringArgVoid);
    if (clearException(env, kWeiboMethod) || weibo == nullptr) {
        vlLog("jni: method %s.%s%s not found", className, kWeiboMethod, kStringArgVoid);
        return false;
    }
    // A null activity would make the call crash inside the VM.
    if (!activity) {
        vlLog("jni: %s gave no activity object", kActivityGetter);
        return false;
    }
    LocalRef<jstring> jtext(env, stoJstring(env, text.c_str()));
    if (!jtext) return false;
    env->CallVoidMethod(activity.get(), weibo, jtext.get());
    return !clearException(env, kWeiboMethod);
#else
    return false;
#endif
}

bool SocialUtils::shareToWXTimeline(const std::string& path) { return shareToWXTimelineForAndroid(path); }

bool SocialUtils::shareToWXTimelineForAndroid(const std::string& path) {
    return callStaticVoidStringMethod(ACTIVITY_CLASS, "sendMsgToWxTimeLine", path, "jni:sendMsgToTimeLine is null");
}

bool SocialUtils::shareToWXSession(const std::string& path) { return shareToWXSessionForAndroid(path); }

bool SocialUtils::shareToWXSessionForAndroid(const std::string& path) {
    return callStaticVoidStringMethod(ACTIVITY_CLASS, "sendMsgToWxSession", path, "jni:sendMsgToWxSession is null");
}

bool SocialUtils::shareToWeibo(const std::string& /*title*/, const std::string& text, const std::string& /*path*/) {
    return shareToWeiboForAndroid(text);
}

bool SocialUtils::shareToWeiboForAndroid(const std::string& text) { return callWeiboMethod(ACTIVITY_CLASS, text); }

void SocialUtils::shareToQQ(const std::string& title, const std::string& text, const std::string& path) {
    shareToQQForAndroid(title, text, path);
}

// Ends with a log line: nothing is returned and no outcome is reported from here, so the caller
// isn't told.
void SocialUtils::shareToQQForAndroid(const std::string& /*title*/, const std::string& /*text*/,
                                      const std::string& /*path*/) {
    vlLog("SocialUtils: sharing to QQ is not available");
}

void SocialUtils::shareToQQZone(const std::string& /*title*/, const std::string& /*text*/,
                                const std::string& /*path*/) {
    vlLog("SocialUtils: sharing to QQ Zone is not available");
}
