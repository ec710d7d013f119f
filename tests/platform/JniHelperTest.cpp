/*
 * Exercises JniHelper without a Java side: handlers registered under a class, a method name and a
 * signature play the Java methods. A test registers a handler, looks it up into a JniMethodInfo
 * and calls through that, then compares what the handler received with the recorded calls.
 * Handlers and record are static, so the fixture resets them around each test. The last test is
 * apart from this and checks the format of AndroidLog lines.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "vl/platform/AndroidLog.h"
#include "vl/platform/JniHelper.h"

namespace vl {
namespace {

using test::EngineFixture;

constexpr const char* kActivity = "org/vorlane/game/AppActivity";
// A JNI method descriptor: one java.lang.String argument, returning void.
constexpr const char* kPathSignature = "(Ljava/lang/String;)V";

class JniHelperTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        JniHelper::reset();
    }
    void TearDown() override {
        // The handlers capture locals of the test body by reference, and those are gone by now.
        // Dropping the handlers here keeps a later test from calling into them.
        JniHelper::reset();
        EngineFixture::TearDown();
    }
};

TEST_F(JniHelperTest, StaticAndInstanceCallsReachTheirHandlersAndAreRecorded) {
    std::vector<std::string> timeline;
    std::vector<std::pair<int, std::string>> weibo;
    // Stands for the one activity. Its handle is compared below, to show that the object handed
    // out by cppCall_logsth is the one sendMsgToWeibo is called on.
    JniObject activity = JniHelper::newObject(kActivity);
    JniHelper::registerStaticMethod(kActivity, "sendMsgToWxTimeLine", kPathSignature,
                                    [&](const JniObject&, const std::vector<std::string>& args) {
                                        timeline.push_back(args.at(0));
                                        return JniObject{};
                                    });
    JniHelper::registerStaticMethod(kActivity, "cppCall_logsth", "()Ljava/lang/Object;",
                                    [&](const JniObject&, const std::vector<std::string>&) { return activity; });
    // An instance handler gets the target object as its first parameter; the static ones above
    // ignore theirs.
    JniHelper::registerMethod(kActivity, "sendMsgToWeibo", kPathSignature,
                              [&](const JniObject& self, const std::vector<std::string>& args) {
                                  weibo.emplace_back(self.handle, args.at(0));
                                  return JniObject{};
                              });

    // One info serves all three lookups. Each lookup fills it anew, so the matching call has to
    // come before the next lookup.
    JniMethodInfo info;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, kActivity, "sendMsgToWxTimeLine", kPathSignature));
    JniHelper::callStaticVoidMethod(info, {"/data/screenshot.png"});
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, kActivity, "cppCall_logsth", "()Ljava/lang/Object;"));
    const JniObject self = JniHelper::callStaticObjectMethod(info);
    ASSERT_TRUE(self);
    ASSERT_TRUE(JniHelper::getMethodInfo(info, kActivity, "sendMsgToWeibo", kPathSignature));
    JniHelper::callVoidMethod(self, info, {"维兰 Vorlane"});

    EXPECT_EQ(timeline, std::vector<std::string>{"/data/screenshot.png"});
    ASSERT_EQ(weibo.size(), 1u);
    EXPECT_EQ(weibo[0].first, activity.handle);
    EXPECT_EQ(weibo[0].second, "维兰 Vorlane") << "UTF-8 passes unchanged";

    const auto& calls = JniHelper::getRecordedCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].methodName, "sendMsgToWxTimeLine");
    EXPECT_TRUE(calls[0].isStatic);
    EXPECT_EQ(calls[0].args, std::vector<std::string>{"/data/screenshot.png"});
    EXPECT_EQ(calls[1].methodName, "cppCall_logsth");
    EXPECT_EQ(calls[2].methodName, "sendMsgToWeibo");
    EXPECT_FALSE(calls[2].isStatic);
    EXPECT_EQ(calls[2].targetHandle, activity.handle);
    // handled is true when a handler ran, for static and instance calls alike; the mismatch test
    // below sees it false.
    for (const JniCall& call : calls) EXPECT_TRUE(call.handled);
}

TEST_F(JniHelperTest, LookupsNeedTheExactClassNameAndSignature) {
    JniHelper::registerStaticMethod(kActivity, "sendMsgToWxSession", kPathSignature,
                                    [](const JniObject&, const std::vector<std::string>&) { return JniObject{}; });
    JniMethodInfo info;
    // Each lookup differs from the registration in just one way: the signature, then the class,
    // then static against instance.
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, kActivity, "sendMsgToWxSession", "()V"));
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, "org/other/Activity", "sendMsgToWxSession", kPathSignature));
    EXPECT_FALSE(JniHelper::getMethodInfo(info, kActivity, "sendMsgToWxSession", kPathSignature))
        << "registered as static only";
    // One log line for each of the three failed lookups.
    EXPECT_EQ(log().count("not found"), 3u);
    EXPECT_TRUE(JniHelper::getRecordedCalls().empty()) << "failed lookups call nothing";
}

TEST_F(JniHelperTest, CallsThatDoNotMatchTheSignatureAreRecordedButNotMade) {
    int made = 0;
    JniHelper::registerStaticMethod(kActivity, "sendMsgToWxTimeLine", kPathSignature,
                                    [&](const JniObject&, const std::vector<std::string>&) {
                                        ++made;
                                        return JniObject{};
                                    });
    JniMethodInfo info;
    // The lookup itself succeeds, so what is refused below is refused at the call, by comparing it
    // with the signature held in info.
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, kActivity, "sendMsgToWxTimeLine", kPathSignature));
    JniHelper::callStaticVoidMethod(info, {});                                // too few
    JniHelper::callStaticVoidMethod(info, {"a", "b"});                        // too many
    (void)JniHelper::callStaticObjectMethod(info, {"a"});                     // it returns void
    JniHelper::callVoidMethod(JniHelper::newObject(kActivity), info, {"a"});  // static, called on an object
    // The handler never ran, yet all four attempts are in the record with handled false. A test
    // that counts calls must therefore look at handled too.
    EXPECT_EQ(made, 0);
    ASSERT_EQ(JniHelper::getRecordedCalls().size(), 4u);
    for (const JniCall& call : JniHelper::getRecordedCalls()) EXPECT_FALSE(call.handled);
}

TEST_F(JniHelperTest, AndroidLogWritesTaggedLines) {
    AndroidLog::print(AndroidLog::Priority::Debug, "main", "%s", "vorlane_app_init");
    AndroidLog::print(AndroidLog::Priority::Error, "net", "code %d", 7);
    // The two lines are read from the end, because the log may already hold others. At least two
    // must exist, or end()[-2] would reach before the first.
    ASSERT_GE(log().lines().size(), 2u);
    // The priority becomes a single letter in front of the tag: D for Debug, E for Error.
    EXPECT_EQ(log().lines().end()[-2], "D/main: vorlane_app_init");
    EXPECT_EQ(log().lines().back(), "E/net: code 7");
}

}  // namespace
}  // namespace vl
