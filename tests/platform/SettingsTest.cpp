#include <gtest/gtest.h>

#include <fstream>

#include "EngineFixture.h"
#include "vl/platform/FileUtils.h"
#include "vl/platform/UserDefault.h"

namespace vl {
namespace {

using test::EngineFixture;

class SettingsTest : public EngineFixture {};

TEST_F(SettingsTest, SearchPathsResolveRelativeNamesInOrder) {
    const std::string first = tempDir().path() + "first";
    const std::string second = tempDir().path() + "second";
    tempDir().write("second/res/a.json", "second");
    tempDir().write("first/res/b.json", "first");
    tempDir().write("second/res/b.json", "second");
    FileUtils* files = FileUtils::getInstance();
    files->setSearchPaths({first, second});
    EXPECT_EQ(files->getStringFromFile("res/a.json"), "second");
    EXPECT_EQ(files->getStringFromFile("res/b.json"), "first");
    EXPECT_EQ(files->getStringFromFile("/res/b.json"), "first") << "leading slash is relative to the asset root";
    EXPECT_EQ(files->fullPathForFilename("res/missing.json"), "");
    EXPECT_FALSE(files->isFileExist("res/missing.json"));
    EXPECT_TRUE(files->getDataFromFile("res/missing.json").empty());
    const std::string full = files->fullPathForFilename("res/a.json");
    EXPECT_EQ(files->fullPathForFilename(full), full) << "a full path stays as it is";
}

TEST_F(SettingsTest, IntegersPersistAcrossLaunches) {
    UserDefault::getInstance()->setIntegerForKey("MAX_STAGE_INDEX", 4);
    UserDefault::getInstance()->setStringForKey("odd=key\n", "value=with\\escapes");
    UserDefault::destroyInstance();
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("MAX_STAGE_INDEX", 0), 4);
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("odd=key\n"), "value=with\\escapes");
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("absent", 7), 7);
}

TEST_F(SettingsTest, ACorruptValueFallsBackToTheDefault) {
    std::ofstream(UserDefault::getInstance()->getFilePath()) << "MAX_STAGE_INDEX=abc\ngarbage line\n";
    UserDefault::destroyInstance();
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("MAX_STAGE_INDEX", 0), 0);
    EXPECT_TRUE(log().contains("MAX_STAGE_INDEX"));
}

}  // namespace
}  // namespace vl
