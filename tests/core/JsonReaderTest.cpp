/*
 * Checks how JsonReader treats files that do not parse: the document stays null, the reader
 * reports itself unreadable, and one log line gives the reason and the file's name. Each case
 * writes the same file afresh and reads it through the search path. A last file shows that a
 * complete byte-order mark is accepted.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "core/JsonReader.h"
#include "vl/platform/FileUtils.h"

namespace {

using vl::test::EngineFixture;

class JsonReaderTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vl::FileUtils::getInstance()->setSearchPaths({tempDir().path() + "assets"});
    }
};

// The stage index, stage files and star table all come through this reader;
// the line names the file, as a player's log may hold many.
TEST_F(JsonReaderTest, HostileFilesAreParseErrors) {
    struct Case {
        const char* name;
        std::string text;
        const char* line;
    };
    // The length 27 is needed as the text holds a NUL: 19 bytes of JSON, the NUL and 7 more.
    // Without it the string would end at the NUL and parse.
    const Case cases[] = {
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']'),
         "GetParseError Nesting deeper than 512 levels. (res/json/test.json)"},
        {"bytes after a NUL", std::string("{\"stageInfoes\": []}\0garbage", 27),
         "GetParseError The document root must not be followed by other values. (res/json/test.json)"},
        {"partial byte-order mark", "\xBB\xBF{\"stageInfoes\": []}",
         "GetParseError Invalid value. (res/json/test.json)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log().clear();
        tempDir().write("assets/res/json/test.json", c.text);
        const JsonReader json("res/json/test.json");
        EXPECT_TRUE(json.hasParseError());
        EXPECT_FALSE(json.isReadable());
        EXPECT_TRUE(json.getDocument().IsNull());
        // Compares the whole log, so a second line fails too.
        EXPECT_EQ(log().lines(), std::vector<std::string>{c.line});
    }
    tempDir().write("assets/res/json/test.json", "\xEF\xBB\xBF{\"a\": 3}");
    const JsonReader json("res/json/test.json");
    EXPECT_TRUE(json.isReadable());
    EXPECT_EQ(json.getInt(json.getDocument(), "a"), 3);
}

}  // namespace
