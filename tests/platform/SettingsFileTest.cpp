/*
 * Checks that the settings file stays whole and keeps its values when writes fail, are interrupted
 * or come from two processes. UserDefault saves a value as it is set, and FileUtils does the
 * writing through a temporary that is renamed over the target. The tests therefore look at the
 * file itself, at stray files beside it and at the log. To see what was really saved, they destroy
 * the instance and get it again, which loads the file anew.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "EngineFixture.h"
#include "FileSizeLimit.h"
#include "vl/platform/FileUtils.h"
#include "vl/platform/UserDefault.h"

namespace vl {
namespace {

namespace fs = std::filesystem;
using test::EngineFixture;
using test::FileSizeLimit;

class SettingsFileTest : public EngineFixture {
protected:
    // Binary mode keeps the bytes as they are on disk. A file that can't be opened reads as an
    // empty string.
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Files in the settings folder other than the settings file itself.
    [[nodiscard]] std::vector<std::string> strayFiles() const {
        std::vector<std::string> out;
        // Only names are compared, since the folder listing gives entries of this one folder. It
        // isn't recursive.
        const fs::path settings(UserDefault::getInstance()->getFilePath());
        for (const auto& e : fs::directory_iterator(settings.parent_path()))
            if (e.path().filename() != settings.filename()) out.push_back(e.path().filename().string());
        return out;
    }
};

TEST_F(SettingsFileTest, AFailedWriteKeepsTheOldFileAndIsLogged) {
    UserDefault* settings = UserDefault::getInstance();
    settings->setIntegerForKey("MAX_STAGE_INDEX", 4);
    const std::string path = settings->getFilePath();
    // The file already holds the value without a flush: setting it was enough.
    const std::string before = read(path);
    ASSERT_EQ(before, "MAX_STAGE_INDEX=4\n");
    log().clear();
    {
        // The new contents need over 200 bytes for the player value alone, so 8 can't hold them.
        // The limit ends with the braces, before the later flush that has to succeed.
        const FileSizeLimit full(8);  // less than the new file needs
        settings->setStringForKey("player", std::string(200, 'x'));
        EXPECT_FALSE(settings->flush());
    }
    EXPECT_EQ(read(path), before) << "the settings of the last good write survive";
    EXPECT_TRUE(log().contains("cannot write " + path)) << (log().lines().empty() ? "" : log().lines()[0]);
    EXPECT_TRUE(log().contains("the file keeps its previous contents"));
    EXPECT_TRUE(strayFiles().empty()) << "no temporary left behind";

    // Once there is room again, the next write saves everything.
    EXPECT_TRUE(settings->flush());
    // The player value outlived the failed write in memory and went out with the flush above.
    // Loading afresh proves that it is on disk and not merely still in memory.
    UserDefault::destroyInstance();
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("MAX_STAGE_INDEX"), 4);
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("player"), std::string(200, 'x'));
}

TEST_F(SettingsFileTest, AnUnwritableFolderFailsWithoutTouchingTheTarget) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    const std::string folder = tempDir().path() + "locked";
    fs::create_directories(folder);
    const std::string target = folder + "/UserDefault.txt";
    std::ofstream(target) << "A=1\n";
    // Only the folder is locked; the target stays writable. Opening it in place would still work,
    // so the failure comes from having to make a new file beside it.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    const bool written = FileUtils::getInstance()->writeStringToFile("A=2\n", target);
    // Given back before the checks, so that a failed one can't leave a locked folder behind for
    // the cleanup.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_FALSE(written);
    EXPECT_EQ(read(target), "A=1\n");
    EXPECT_TRUE(log().contains("cannot write " + target));
}

// A home folder that can't hold the writable folder (read-only, or a file in
// its way) is named with the reason it fails, once, and so is each write; not
// the "No such file or directory" of the folder that was never made.
TEST_F(SettingsFileTest, AWritableFolderThatCannotBeMadeIsReportedWithItsReason) {
    struct Case {
        const char* name;
        bool needsNonRoot;
        std::string reason;
    };
    const std::string blocker = tempDir().path() + "home-file";
    std::ofstream(blocker) << "x";
    const std::string locked = tempDir().path() + "locked-home";
    fs::create_directories(locked);
    // The reasons are taken from the standard error codes and not spelled out, so they match the
    // system's own wording.
    const Case cases[] = {
        {"a file where the folder goes", false, std::make_error_code(std::errc::not_a_directory).message()},
        {"a read-only home", true, std::make_error_code(std::errc::permission_denied).message()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && ::geteuid() == 0) continue;  // root writes into any folder
        const std::string home = c.needsNonRoot ? locked : blocker;
        // Done for both cases, but it matters only for the second: the blocking file lies outside
        // this folder.
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
        log().clear();
        FileUtils::getInstance()->setWritablePath(home + "/.local/share/vorlane/");
        // The path is asked for twice and then written to, so the count of one below shows that
        // the message isn't repeated.
        const std::string folder = FileUtils::getInstance()->getWritablePath();
        (void)FileUtils::getInstance()->getWritablePath();
        const bool written = FileUtils::getInstance()->writeStringToFile("A=1\n", folder + "UserDefault.txt");
        fs::permissions(locked, fs::perms::owner_all);
        EXPECT_FALSE(written);
        EXPECT_EQ(log().count("cannot make the writable folder " + folder + ": " + c.reason), 1u)
            << ::testing::PrintToString(log().lines());
        // The write names the folder without its closing slash, so the last character is cut:
        // ".../vorlane/" becomes ".../vorlane".
        EXPECT_TRUE(log().contains("cannot make the folder " + folder.substr(0, folder.size() - 1) + ": " + c.reason))
            << ::testing::PrintToString(log().lines());
        EXPECT_FALSE(log().contains("No such file or directory")) << ::testing::PrintToString(log().lines());
    }
}

TEST_F(SettingsFileTest, CrLfLinesAreRead) {
    const std::string path = UserDefault::getInstance()->getFilePath();
    std::ofstream(path, std::ios::binary) << "MAX_STAGE_INDEX=3\r\nname=Tomko\r\n";
    // Drops the instance made for its path, so the next getInstance reads the file just written by
    // hand.
    UserDefault::destroyInstance();
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("MAX_STAGE_INDEX", -1), 3);
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("name"), "Tomko");
    EXPECT_FALSE(log().contains("not an integer"));

    // A carriage return inside a value survives a save and a load.
    UserDefault::getInstance()->setStringForKey("note", "a\r");
    // A value that ends in a carriage return, written as it is before the newline, would look like
    // a CRLF line ending. Simply stripping that on load would turn "a\r" into "a".
    UserDefault::destroyInstance();
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("note"), "a\r");
}

TEST_F(SettingsFileTest, TemporariesLeftByACrashAreRemovedAtLoad) {
    const std::string path = UserDefault::getInstance()->getFilePath();
    UserDefault::destroyInstance();
    // Age tells an abandoned temporary from one still in use. These two are dated an hour back,
    // while fresh1 below keeps the current time and has to stay.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const std::string suffix : {".tmp", ".tmp.a1B2c3"}) {
        std::ofstream(path + suffix) << "half a fi";
        fs::last_write_time(path + suffix, old);
    }
    std::ofstream(path + ".tmp.fresh1") << "another writer's";  // still being written
    std::ofstream(path + ".tmpl") << "not ours";
    (void)UserDefault::getInstance();
    // Removed: the old files named .tmp, with or without a further suffix. Kept: the fresh one,
    // and .tmpl, which merely begins with the same letters.
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_FALSE(fs::exists(path + ".tmp.a1B2c3"));
    EXPECT_TRUE(fs::exists(path + ".tmp.fresh1"));
    EXPECT_TRUE(fs::exists(path + ".tmpl"));
    EXPECT_EQ(log().count("left over from an interrupted write"), 2u);
}

TEST_F(SettingsFileTest, ASetByAnotherProcessSurvivesThisOnesNextWrite) {
    UserDefault* settings = UserDefault::getInstance();
    settings->setIntegerForKey("MAX_STAGE_INDEX", 4);
    // Another window of the game saves its own setting in between.
    std::ofstream(settings->getFilePath(), std::ios::binary) << "MAX_STAGE_INDEX=4\nmusic=0\n";
    // The instance has never seen music=0. Writing out just what it holds would erase that line,
    // so the save has to take in the file's current contents.
    settings->setIntegerForKey("sound", 1);
    UserDefault::destroyInstance();
    settings = UserDefault::getInstance();
    EXPECT_EQ(settings->getIntegerForKey("MAX_STAGE_INDEX"), 4);
    EXPECT_EQ(settings->getIntegerForKey("music", -1), 0);
    EXPECT_EQ(settings->getIntegerForKey("sound"), 1);
}

TEST_F(SettingsFileTest, TwoProcessesWritingAtOnceBothKeepTheirChanges) {
    // Each process sets keys of its own as fast as it can; between a read of
    // the file and the rename of the new one, the other must not get in.
    constexpr int kKeys = 60;
    (void)UserDefault::getInstance();
    // Dropped before the fork, so neither process inherits a loaded instance and each one makes
    // its own.
    UserDefault::destroyInstance();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    const std::string mine = child == 0 ? "child" : "parent";
    for (int i = 0; i < kKeys; ++i) UserDefault::getInstance()->setIntegerForKey(mine + std::to_string(i), i);
    // Leaves at once, so the child doesn't go on to the checks below, the fixture's TearDown or
    // the remaining tests, which belong to the parent.
    if (child == 0) ::_exit(0);
    int status = 0;
    // The child must be done before the file is read, or keys it has yet to write would count as
    // missing.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    UserDefault::destroyInstance();
    UserDefault* settings = UserDefault::getInstance();
    // Each of the 120 keys that doesn't hold its own number adds one. The default of -1 can't
    // equal an index from 0 to 59, so an absent key counts too.
    int missing = 0;
    for (const std::string who : {"child", "parent"})
        for (int i = 0; i < kKeys; ++i) missing += settings->getIntegerForKey(who + std::to_string(i), -1) != i;
    EXPECT_EQ(missing, 0) << read(settings->getFilePath());
}

}  // namespace
}  // namespace vl
