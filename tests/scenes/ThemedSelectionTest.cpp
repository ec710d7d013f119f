// The theme setting: what the stored value reads as, that the launch reads
// it into AppData, and that the title scene, the mode choice's back button
// and the loading scene before the result open the screens of the theme.
#include <gtest/gtest.h>

#include <memory>

#include "ThemedSceneFixture.h"
#include "app/AppDelegate.h"
#include "core/SceneFlow.h"
#include "scenes/EndScene.h"
#include "scenes/EndSceneBg.h"
#include "scenes/EndSceneYm.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainScene.h"
#include "scenes/MainSceneBg.h"
#include "scenes/MainSceneYm.h"
#include "scenes/TitlesScene.h"

namespace {

using Kind = GameTheme::Kind;
using vl::test::ThemedSceneFixture;

// Checks that one setting, GAME_THEME in UserDefault, decides which home and result screens open.
// The tests go from the setting inwards: first how GameTheme reads and writes it, then the value
// AppData holds once the AppDelegate exists, then the scenes that open under each theme. The scene
// tests set the theme in AppData directly, so the stored setting plays no part in them. They
// recognise a theme by the class of the running scene.
class ThemedSelectionTest : public ThemedSceneFixture {
protected:
    // Whether the running scene is the home screen of `kind`.
    static bool showsHomeOf(Kind kind) {
        // There is no default label, so a compiler can warn when a new Kind is not handled; the
        // plain theme leaves the switch and ends in the last return.
        switch (kind) {
            case Kind::Biscuit:
                return running<MainSceneBg>() != nullptr;
            case Kind::Corn:
                return running<MainSceneYm>() != nullptr;
            case Kind::Plain:
                break;
        }
        return running<MainScene>() != nullptr;
    }
    static bool showsResultOf(Kind kind) {
        switch (kind) {
            case Kind::Biscuit:
                return running<EndSceneBg>() != nullptr;
            case Kind::Corn:
                return running<EndSceneYm>() != nullptr;
            case Kind::Plain:
                break;
        }
        return running<EndScene>() != nullptr;
    }
    // The tests loop over this list, so a new Kind is covered only once it is added here.
    static constexpr Kind kKinds[] = {Kind::Plain, Kind::Biscuit, Kind::Corn};
};

TEST_F(ThemedSelectionTest, TheStoredSettingReadsAsATheme) {
    const struct {
        const char* stored;  // nullptr: no setting
        Kind expected;
        bool logged;
    } cases[] = {{nullptr, Kind::Plain, false}, {"plain", Kind::Plain, false}, {"biscuit", Kind::Biscuit, false},
                 {"corn", Kind::Corn, false},   {"Corn", Kind::Plain, true},   {"", Kind::Plain, true},
                 {"purple", Kind::Plain, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        vl::UserDefault::destroyInstance();
        if (c.stored) vl::UserDefault::getInstance()->setStringForKey("GAME_THEME", c.stored);
        // Emptied right before the read, so that the count below covers this one case.
        log().clear();
        EXPECT_EQ(GameTheme::readSetting(), c.expected);
        // An unknown name gives the plain theme and one log line, while a missing setting gives it
        // silently. Names are matched by case: "corn" is a theme, "Corn" is not.
        EXPECT_EQ(logCount("GameTheme: unknown theme"), c.logged ? 1 : 0);
    }
    // What writeSetting stores must read back as the same kind, and nameOf and fromName must undo
    // each other.
    for (const Kind kind : kKinds) {
        GameTheme::writeSetting(kind);
        EXPECT_EQ(GameTheme::readSetting(), kind);
        EXPECT_EQ(GameTheme::fromName(GameTheme::nameOf(kind)), kind);
    }
}

TEST_F(ThemedSelectionTest, TheLaunchReadsTheSettingOnce) {
    vl::UserDefault::getInstance()->setStringForKey("GAME_THEME", "corn");
    // Creating the delegate is what brings the setting into AppData, so the value has to be stored
    // before this line.
    auto app = std::make_unique<AppDelegate>();
    EXPECT_EQ(AppData::getInstance()->getGameTheme(), Kind::Corn);
    // Changing the setting later does not switch the running game's look.
    vl::UserDefault::getInstance()->setStringForKey("GAME_THEME", "biscuit");
    EXPECT_EQ(AppData::getInstance()->getGameTheme(), Kind::Corn);
}

TEST_F(ThemedSelectionTest, TheHomeAndTheResultFollowTheTheme) {
    AppData::getInstance()->setGameStarLevel(2);
    for (const Kind kind : kKinds) {
        SCOPED_TRACE(GameTheme::nameOf(kind));
        AppData::getInstance()->setGameTheme(kind);
        // The factory takes no argument, so the theme must be in AppData before the call.
        runScene(SceneFlow::createHomeScene());
        EXPECT_TRUE(showsHomeOf(kind));
        runScene(SceneFlow::createResultScene());
        EXPECT_TRUE(showsResultOf(kind));
    }
}

TEST_F(ThemedSelectionTest, TheTitleAndTheModeChoiceOpenTheThemedHome) {
    for (const Kind kind : kKinds) {
        SCOPED_TRACE(GameTheme::nameOf(kind));
        AppData::getInstance()->setGameTheme(kind);
        runScene(TitlesScene::createScene());
        // The 20 s limit has to cover the whole opening animation and its fade. showsHomeOf is
        // static, so the lambda needs no more than the kind.
        EXPECT_TRUE(stepUntil([kind] { return showsHomeOf(kind); }, 20.f)) << "after the title";
        runScene(ChooseScene::createScene());
        advance(1.f);
        pressBack();
        EXPECT_TRUE(stepUntil([kind] { return showsHomeOf(kind); }, 1.f)) << "back from the mode choice";
    }
}

TEST_F(ThemedSelectionTest, TheLoadingSceneBeforeTheResultOpensTheThemedResult) {
    AppData::getInstance()->setGameStarLevel(1);
    for (const Kind kind : kKinds) {
        SCOPED_TRACE(GameTheme::nameOf(kind));
        AppData::getInstance()->setGameTheme(kind);
        // Neither argument names a theme, so the choice among the three result screens has to come
        // from AppData.
        runScene(LoadingScene::createWithIndex(LoadingScene::kIndexResult, "res/json/load/type_end.json"));
        EXPECT_TRUE(stepUntil([kind] { return showsResultOf(kind); }, 20.f));
    }
}

}  // namespace
