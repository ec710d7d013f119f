// The share calls on the desktop: no Java VM, the engine's handler registry in
// its place, and the handlers that keep shares in the writable folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "EngineFixture.h"
#include "vl/platform/FileUtils.h"
#include "vl/platform/JniHelper.h"
#include "widgets/DesktopShareHandlers.h"
#include "widgets/ShareChannel.h"
#include "widgets/SocialUtils.h"

namespace {

// Reads bytes unchanged, with no newline conversion. A file that can't be opened gives an empty
// string, so comparing with the non-empty image also fails when a copy is missing.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class SocialUtilsDesktopTest : public vl::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The handlers and recorded calls are static and outlive a test, so they are cleared
        // before and after each one.
        vl::JniHelper::reset();
        // With a Java VM the calls wouldn't go to the handler registry. A failure here also keeps
        // the test body from running.
        ASSERT_EQ(vl::JniHelper::getJavaVM(), nullptr);
        // The length is given explicitly: one byte 0x89 and 20 characters. That first byte isn't
        // plain text, so a copy that treated the image as text could show up as a difference.
        m_image = tempDir().write("writable/screenshot.png", std::string("\x89PNG fake image bytes", 21));
    }
    void TearDown() override {
        vl::JniHelper::reset();
        EngineFixture::TearDown();
    }
    std::string m_image;
};

TEST_F(SocialUtilsDesktopTest, WithoutHandlersEachShareLogsItsMissingMethod) {
    EXPECT_FALSE(SocialUtils::shareToWXTimeline(m_image));
    EXPECT_TRUE(log().contains("jni:sendMsgToTimeLine is null"));
    EXPECT_FALSE(SocialUtils::shareToWXSession(m_image));
    EXPECT_TRUE(log().contains("jni:sendMsgToWxSession is null"));
    // Weibo makes a logging call before the share itself, so that is the method its message names.
    EXPECT_FALSE(SocialUtils::shareToWeibo("a", "b", "c"));
    EXPECT_TRUE(log().contains("cppCall_logsth"));
}

TEST_F(SocialUtilsDesktopTest, HandlersKeepEveryShareInTheSharesFolder) {
    DesktopShareHandlers::install();
    const std::string folder = DesktopShareHandlers::sharesFolder();
    EXPECT_EQ(folder, vl::FileUtils::getInstance()->getWritablePath() + "shares/");

    // The same image goes to the timeline twice to show the numbering. Each kind of share counts
    // for itself, so the session and Weibo files still begin at 001.
    EXPECT_TRUE(SocialUtils::shareToWXTimeline(m_image));
    EXPECT_TRUE(SocialUtils::shareToWXTimeline(m_image));
    EXPECT_TRUE(SocialUtils::shareToWXSession(m_image));
    EXPECT_TRUE(SocialUtils::shareToWeibo("a", "分享 Vorlane", "c"));
    EXPECT_EQ(readFile(folder + "timeline-001.png"), readFile(m_image));
    EXPECT_EQ(readFile(folder + "timeline-002.png"), readFile(m_image)) << "a second share keeps the first";
    EXPECT_EQ(readFile(folder + "session-001.png"), readFile(m_image));
    EXPECT_EQ(readFile(folder + "weibo-001.txt"), "分享 Vorlane") << "Weibo gets the second string";
    EXPECT_EQ(log().count("share saved: " + folder), 4u);

    const auto& calls = vl::JniHelper::getRecordedCalls();
    // Four shares make five calls: 0 and 1 are the timeline, 2 the session, 3 and 4 belong to
    // Weibo.
    ASSERT_EQ(calls.size(), 5u);  // cppCall_logsth comes before sendMsgToWeibo
    EXPECT_EQ(calls[0].methodName, "sendMsgToWxTimeLine");
    EXPECT_EQ(calls[0].args, std::vector<std::string>{m_image});
    EXPECT_EQ(calls[2].methodName, "sendMsgToWxSession");
    EXPECT_EQ(calls[3].methodName, "cppCall_logsth");
    EXPECT_EQ(calls[4].methodName, "sendMsgToWeibo");
    // Weibo's share is called on an object and not on a class, so the record must carry a handle
    // to that object.
    EXPECT_FALSE(calls[4].isStatic);
    EXPECT_NE(calls[4].targetHandle, 0);
}

TEST_F(SocialUtilsDesktopTest, AMissingImageIsAFailureNotAnEmptyShare) {
    DesktopShareHandlers::install();
    SocialUtils::shareToWXSession(tempDir().file("writable/nothing.png"));
    EXPECT_TRUE(log().contains("share failed: no image"));
    // Looks for the file as well as the message, since an empty file left behind would use up a
    // number and pass for a share.
    EXPECT_FALSE(std::filesystem::exists(DesktopShareHandlers::sharesFolder() + "session-001.png"));
}

TEST_F(SocialUtilsDesktopTest, LinksAtShareNamesAreSkippedNotFollowed) {
    const std::string folder = DesktopShareHandlers::sharesFolder();
    std::filesystem::create_directories(folder);
    // A dangling link at the first name, a link to someone's file at the second.
    std::filesystem::create_symlink(tempDir().path() + "nowhere.png", folder + "timeline-001.png");
    const std::string victim = tempDir().write("victim.txt", "keep me");
    std::filesystem::create_symlink(victim, folder + "weibo-001.txt");
    for (int share = 0; share < 2; ++share) {
        const std::string written = DesktopShareHandlers::saveImage("timeline", m_image);
        // The link holds 001, so the two saves become 002 and 003.
        EXPECT_EQ(written, folder + "timeline-00" + std::to_string(share + 2) + ".png");
        EXPECT_EQ(readFile(written), readFile(m_image));
    }
    EXPECT_EQ(DesktopShareHandlers::saveText("weibo", "hello"), folder + "weibo-002.txt");
    // Writing through the second link would have replaced this text.
    EXPECT_EQ(readFile(victim), "keep me");
    EXPECT_FALSE(std::filesystem::exists(tempDir().path() + "nowhere.png"));
    // A name already taken is a reason to try the next number and doesn't count as a failed share.
    EXPECT_FALSE(log().contains("share failed"));
}

TEST_F(SocialUtilsDesktopTest, QqLogsAndDoesNothing) {
    DesktopShareHandlers::install();
    SocialUtils::shareToQQ("Vorlane", "Vorlane", m_image);
    EXPECT_TRUE(log().contains("QQ is not available"));
    // The handlers are installed, so the empty record shows that the QQ share stops before making
    // any call.
    EXPECT_TRUE(vl::JniHelper::getRecordedCalls().empty());
}

TEST_F(SocialUtilsDesktopTest, ChannelsAreOfferedOnlyWhereAHandlerTakesThem) {
    // SetUp has cleared the registry, so this is the state with no handlers. The same question
    // after install() must give a new answer and not a remembered one.
    EXPECT_TRUE(ShareChannel::available().empty()) << "nothing registered, nothing to offer";
    DesktopShareHandlers::install();
    EXPECT_EQ(ShareChannel::available(),
              (std::vector<int>{ShareChannel::WX_TIMELINE, ShareChannel::WX_SESSION, ShareChannel::WEIBO}))
        << "QQ has no call anywhere";
    // The values just outside the range on either side must be refused, not looked up.
    EXPECT_FALSE(ShareChannel::isAvailable(-1));
    EXPECT_FALSE(ShareChannel::isAvailable(ShareChannel::COUNT));
}

TEST_F(SocialUtilsDesktopTest, HandlersReportWhatBecameOfEachShare) {
    DesktopShareHandlers::install();
    EXPECT_TRUE(SocialUtils::shareToWXSession(m_image));
    EXPECT_TRUE(log().contains("share outcome: channel 2 saved"));
    // The return value says that a handler was reached, not that the share worked. With a missing
    // image it is still true, and the failure comes through the reported outcome.
    EXPECT_TRUE(SocialUtils::shareToWXTimeline(tempDir().path() + "writable/missing.png"));
    EXPECT_TRUE(log().contains("share outcome: channel 1 failed")) << "reached, but nothing to keep";
}

}  // namespace
