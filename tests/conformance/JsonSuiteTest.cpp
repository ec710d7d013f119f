// The public JSON parser suite through every JSON reader of the engine and
// the game: y_ files parse, n_ files are refused, nothing crashes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "ConformanceSuite.h"
#include "EngineFixture.h"
#include "actors/Actor.h"
#include "actors/GafAssetCache.h"
#include "core/JsonReader.h"
#include "vl/data/JsonParser.h"
#include "vl/platform/FileUtils.h"
#include "vl/ui/CsbReader.h"

namespace vl::test {
namespace {

namespace fs = std::filesystem;

// Binary mode hands the bytes over unchanged, which matters for files with odd line ends or
// invalid encodings. A file that cannot be opened reads as an empty string.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class JsonSuiteTest : public EngineFixture {
protected:
    void TearDown() override {
        GafAssetCache::destroyInstance();
        EngineFixture::TearDown();
    }
};

TEST_F(JsonSuiteTest, EveryReaderAcceptsTheValidAndRefusesTheInvalid) {
    const fs::path folder = conformanceDir() / "jsontestsuite" / "test_parsing";
    VL_REQUIRE_SUITE(folder);
    const auto files = suiteFiles(folder, ".json");
    // suiteFiles returns an empty list on a folder error, so this floor stops the loop from
    // passing over few or no files.
    ASSERT_GE(files.size(), 300u) << "the suite looks incomplete: " << folder;
    // The game's reader below is given only the bare file name, so the suite folder must be on the
    // search path first.
    FileUtils::getInstance()->setSearchPaths({folder.string()});

    int valid = 0, invalid = 0, either = 0;
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        const char kind = name[0];
        const std::string text = readAll(file);

        rapidjson::Document doc;
        const JsonParser::Result engine = JsonParser::parse(doc, text);
        const JsonReader game(name);
        // The other readers need only survive every file.
        (void)ui::CsbReader::parse(text, name);
        {
            Actor* actor = Actor::createWithGafConfigFile(file.string());
            // The pair leaves the reference count as it was; the actor itself goes at the step()
            // that ends this round.
            if (actor != nullptr) actor->retain(), actor->release();
        }

        if (kind == 'y') {
            ++valid;
            EXPECT_TRUE(engine.ok) << "refused: " << engine.message;
            EXPECT_TRUE(game.isReadable());
        } else if (kind == 'n') {
            ++invalid;
            EXPECT_FALSE(engine.ok) << "accepted";
            EXPECT_FALSE(game.isReadable());
            EXPECT_TRUE(game.hasParseError());
        } else {
            ++either;
            // For the remaining files both outcomes are allowed, but the two readers must choose
            // the same one.
            EXPECT_EQ(engine.ok, game.isReadable()) << "the game's reader and the engine's disagree";
        }
        log().clear();
        step();  // lets the autoreleased objects go
    }
    // Each kind must have occurred, or its branch above would have checked nothing.
    EXPECT_GT(valid, 0);
    EXPECT_GT(invalid, 0);
    EXPECT_GT(either, 0);
}

}  // namespace
}  // namespace vl::test
