// The share calls through real JNI: a JVM started in this process through the
// invocation API, with the stand-in activity (java/org/vorlane/app) that
// records what its methods receive.
#include <gtest/gtest.h>

#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "EngineFixture.h"

#include "vl/platform/JniHelper.h"
#include "widgets/SocialUtils.h"

namespace {

// What the VM prints (its -Xcheck:jni warnings among it), kept for the tests.
std::string& jvmOutput() {
    // A function-local static is built on first use, so the hook can append to it whenever the VM
    // first prints. One buffer serves the whole process, which is why each test empties it in
    // SetUp.
    static std::string text;
    return text;
}

// Installed as the VM's print hook. It appends each message to jvmOutput() and still passes it on
// to the stream, so the console shows it too. The recorded copy is cut at 1023 characters, while
// the returned length is that of the full text.
extern "C" jint recordJvmOutput(FILE* stream, const char* format, va_list args) {
    char line[1024];
    va_list copy;
    // The arguments are formatted twice, and a va_list can't be read again once vsnprintf has
    // walked it. The first pass takes the copy and vfprintf gets the original.
    va_copy(copy, args);
    const int length = std::vsnprintf(line, sizeof line, format, copy);
    va_end(copy);
    jvmOutput() += line;
    std::vfprintf(stream, format, args);
    return length;
}

// One JVM for the whole process (a process can't start a second one).
class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string classPath = std::string("-Djava.class.path=") + VL_JNI_CLASSPATH;
        std::vector<JavaVMOption> options(3);
        // The option holds a pointer into classPath's own buffer, so the string must stay alive
        // and unchanged until JNI_CreateJavaVM returns.
        options[0].optionString = classPath.data();
        // The VM checks every JNI call: a call made with an exception pending,
        // or with a wrong argument type, is reported instead of passing unseen.
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        // For this option the VM takes the function pointer from extraInfo; the string only names
        // the hook being replaced.
        options[2].optionString = const_cast<char*>("vfprintf");
        options[2].extraInfo = reinterpret_cast<void*>(&recordJvmOutput);
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(options.size());
        args.options = options.data();
        // An option the VM doesn't know makes creation fail, so the JNI checking can't silently go
        // missing.
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&s_vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
        // Reached only with a working VM, since the assertion above returns from SetUp on failure.
        vl::JniHelper::setJavaVM(s_vm);
    }
    void TearDown() override {
        // The helper lets go of the VM first, so it never holds a pointer to a destroyed one. s_vm
        // is still null here if creation failed.
        vl::JniHelper::setJavaVM(nullptr);
        if (s_vm != nullptr) s_vm->DestroyJavaVM();
        s_vm = nullptr;
    }
    static JavaVM* s_vm;
};
JavaVM* JvmEnvironment::s_vm = nullptr;

// Registration happens during static initialisation, before the tests run. The variable exists
// only for that side effect, and googletest owns and deletes the environment.
[[maybe_unused]] ::testing::Environment* const kJvm = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

// Chinese, an emoji outside the BMP and a path with spaces.
const std::string kChinese = "分享到微信朋友圈：我得了三颗星！🌟";
const std::string kPath = "/data/user/0/org.vorlane/files/我的 截图/screenshot.png";

// Wraps each test in the same JNI checks: it starts with a reset activity and empty VM output, and
// must end without a JNI warning or a pending exception.
class SocialUtilsJvmTest : public vl::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_env = vl::JniHelper::getEnv();
        ASSERT_NE(m_env, nullptr);
        // FindClass gives a local reference. This thread doesn't return to Java between tests, so
        // nothing frees it until TearDown deletes it.
        m_activity = m_env->FindClass(SocialUtils::ACTIVITY_CLASS);
        ASSERT_NE(m_activity, nullptr) << "the stand-in activity is on the class path";
        callStatic("reset");
        // Cleared last, so that warnings found in TearDown come from the test and not from this
        // preparation.
        jvmOutput().clear();
    }
    void TearDown() override {
        EXPECT_EQ(jvmOutput().find("WARNING"), std::string::npos) << "the VM's JNI checks complained:\n" << jvmOutput();
        if (m_env != nullptr) {
            EXPECT_FALSE(m_env->ExceptionCheck()) << "no Java exception is left pending";
            // The exception is reported above and then cleared, because the reset call below is
            // not allowed while one is pending. TearDown also runs after a failed SetUp, hence the
            // null checks.
            m_env->ExceptionClear();
            if (m_activity != nullptr) {
                callStatic("reset");
                m_env->DeleteLocalRef(m_activity);
            }
        }
        EngineFixture::TearDown();
    }

    // Calls a static Java method that takes nothing and returns nothing. A failed assertion leaves
    // only this helper, not the calling test.
    void callStatic(const char* name) {
        jmethodID method = m_env->GetStaticMethodID(m_activity, name, "()V");
        ASSERT_NE(method, nullptr) << name;
        m_env->CallStaticVoidMethod(m_activity, method);
        ASSERT_FALSE(m_env->ExceptionCheck());
    }
    void setFlag(const char* name, bool value) {
        jfieldID field = m_env->GetStaticFieldID(m_activity, name, "Z");
        ASSERT_NE(field, nullptr) << name;
        m_env->SetStaticBooleanField(m_activity, field, value ? JNI_TRUE : JNI_FALSE);
    }
    // What the activity received: "method|argument" lines, compared as bytes.
    std::vector<std::string> takeCalls() {
        // The calls come back as a byte array because JNI's own string functions use modified
        // UTF-8, which writes an emoji as six bytes instead of four.
        jmethodID take = m_env->GetStaticMethodID(m_activity, "takeCalls", "()[B");
        EXPECT_NE(take, nullptr);
        // ASSERT macros can't be used in a function that returns a value, so the failure is
        // recorded by EXPECT and the return is written out.
        if (take == nullptr) return {};
        auto bytes = static_cast<jbyteArray>(m_env->CallStaticObjectMethod(m_activity, take));
        EXPECT_FALSE(m_env->ExceptionCheck());
        if (bytes == nullptr) return {};
        const jsize length = m_env->GetArrayLength(bytes);
        std::string joined(static_cast<std::size_t>(length), '\0');
        m_env->GetByteArrayRegion(bytes, 0, length, reinterpret_cast<jbyte*>(joined.data()));
        m_env->DeleteLocalRef(bytes);
        std::vector<std::string> lines;
        // Without this, the push after the loop would turn "no calls" into one empty line, and
        // takeCalls().empty() would be false.
        if (joined.empty()) return lines;
        std::size_t start = 0;
        // The last line has no newline after it: "a|x\nb|y" gives "a|x" in the loop, then start is
        // 4 and the rest, "b|y", is added below. An argument containing a newline would be split
        // in two.
        for (std::size_t nl; (nl = joined.find('\n', start)) != std::string::npos; start = nl + 1) {
            lines.push_back(joined.substr(start, nl - start));
        }
        lines.push_back(joined.substr(start));
        return lines;
    }
    JNIEnv* m_env = nullptr;
    jclass m_activity = nullptr;
};

TEST_F(SocialUtilsJvmTest, SharesReachTheActivityWithTheirTextUnchanged) {
    EXPECT_TRUE(SocialUtils::shareToWXTimeline(kPath));
    EXPECT_TRUE(SocialUtils::shareToWXSession(kChinese));
    EXPECT_TRUE(SocialUtils::shareToWeibo("a", kChinese, "c"));
    EXPECT_TRUE(SocialUtils::shareToWeibo("a", "b", "c"));
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"sendMsgToWxTimeLine|" + kPath, "sendMsgToWxSession|" + kChinese,
                                                     "sendMsgToWeibo|" + kChinese, "sendMsgToWeibo|b"}))
        << "Weibo gets the second string, on the object cppCall_logsth gives";
    // The streamed front() is evaluated only when the expectation fails, which means there is at
    // least one line.
    EXPECT_TRUE(log().lines().empty()) << log().lines().front();
}

TEST_F(SocialUtilsJvmTest, QqHasNoJavaCall) {
    SocialUtils::shareToQQ("Vorlane", "Vorlane", kPath);
    SocialUtils::shareToQQZone("Vorlane", "Vorlane", kPath);
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_TRUE(log().contains("QQ is not available"));
    EXPECT_TRUE(log().contains("QQ Zone is not available"));
}

TEST_F(SocialUtilsJvmTest, StoJstringDecodesUtf8) {
    struct Case {
        std::string text;
        jsize utf16Length;
    };
    // Lengths are in UTF-16 units. kChinese has 16 characters that take one unit each and an emoji
    // that takes a surrogate pair: 16 + 2 = 18.
    const Case cases[] = {{"", 0}, {"Vorlane", 7}, {"分享", 2}, {kChinese, 18}, {"🌟", 2}};
    jclass stringClass = m_env->FindClass("java/lang/String");
    // Java does the encoding back to bytes, so the comparison is with standard UTF-8 and doesn't
    // depend on the conversion under test.
    jmethodID getBytes = m_env->GetMethodID(stringClass, "getBytes", "(Ljava/lang/String;)[B");
    ASSERT_NE(getBytes, nullptr);
    jstring utf8 = m_env->NewStringUTF("UTF-8");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        jstring s = SocialUtils::stoJstring(m_env, c.text.c_str());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(m_env->GetStringLength(s), c.utf16Length);
        auto bytes = static_cast<jbyteArray>(m_env->CallObjectMethod(s, getBytes, utf8));
        ASSERT_FALSE(m_env->ExceptionCheck());
        const jsize length = m_env->GetArrayLength(bytes);
        std::string back(static_cast<std::size_t>(length), '\0');
        m_env->GetByteArrayRegion(bytes, 0, length, reinterpret_cast<jbyte*>(back.data()));
        EXPECT_EQ(back, c.text);
        m_env->DeleteLocalRef(bytes);
        m_env->DeleteLocalRef(s);
    }
    m_env->DeleteLocalRef(utf8);
    m_env->DeleteLocalRef(stringClass);
    EXPECT_EQ(SocialUtils::stoJstring(nullptr, "x"), nullptr) << "no environment, no string";
}

TEST_F(SocialUtilsJvmTest, MissingClassOrMethodIsALoggedFailure) {
    struct Case {
        const char* className;
        const char* expectedLog;
    };
    // The first class can't be found at all; the second is found but lacks the method, so each
    // case stops at a different lookup.
    const Case cases[] = {
        {"org/vorlane/app/NoSuchActivity", "class org/vorlane/app/NoSuchActivity not found"},
        {"org/vorlane/app/BareActivity", "jni:sendMsgToTimeLine is null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        // Cleared for each case, so a match can't come from the previous one. After the loop the
        // log holds only the BareActivity case.
        log().clear();
        // The last argument is the message logged when the method is missing, which is why the
        // expected log text differs from the method name.
        EXPECT_FALSE(SocialUtils::callStaticVoidStringMethod(c.className, "sendMsgToWxTimeLine", kPath,
                                                             "jni:sendMsgToTimeLine is null"));
        EXPECT_TRUE(log().contains(c.expectedLog));
        EXPECT_FALSE(m_env->ExceptionCheck()) << "the lookup's exception was cleared";
        EXPECT_FALSE(SocialUtils::callWeiboMethod(c.className, kChinese));
        EXPECT_FALSE(m_env->ExceptionCheck());
    }
    EXPECT_TRUE(log().contains("cppCall_logsth()Ljava/lang/Object; not found"));
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(SocialUtilsJvmTest, JavaExceptionsAreLoggedAndCleared) {
    setFlag("throwOnShare", true);
    EXPECT_FALSE(SocialUtils::shareToWXTimeline(kPath));
    // Checked before the next share, which would otherwise make JNI calls with an exception
    // pending.
    EXPECT_FALSE(m_env->ExceptionCheck());
    EXPECT_FALSE(SocialUtils::shareToWXSession(kPath));
    EXPECT_FALSE(SocialUtils::shareToWeibo("a", "b", "c"));
    EXPECT_FALSE(m_env->ExceptionCheck());
    EXPECT_EQ(log().count("IllegalStateException: share refused"), 3u);
    EXPECT_TRUE(log().contains("share refused by sendMsgToWxTimeLine"));

    // The bridge still works afterwards.
    setFlag("throwOnShare", false);
    EXPECT_TRUE(SocialUtils::shareToWXTimeline(kPath));
    // Only the accepted share is listed; the three refused ones left no entry.
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"sendMsgToWxTimeLine|" + kPath});
}

// Weibo shares call a method on the object that cppCall_logsth returns, so a null object must stop
// the call before it is made.
TEST_F(SocialUtilsJvmTest, NullActivityIsNotCalled) {
    setFlag("noActivity", true);
    EXPECT_FALSE(SocialUtils::shareToWeibo("a", "b", "c"));
    EXPECT_TRUE(log().contains("cppCall_logsth gave no activity object"));
    EXPECT_TRUE(takeCalls().empty());
}

}  // namespace
