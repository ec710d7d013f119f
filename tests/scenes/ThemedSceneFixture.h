#pragma once

// The themed home and result screens on the generated content pack. A test
// may shadow a file of the pack with a damaged copy of its own (overrideFile).

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <functional>
#include <string>

#include "SceneFixture.h"
#include "actors/Actor.h"
#include "core/GameTheme.h"
#include "scenes/ChooseScene.h"
#include "vl/gaf/GafObject.h"
#include "vl/platform/FileUtils.h"
#include "vl/platform/UserDefault.h"
#include "vl/scene/TransitionScene.h"
#include "vl/ui/Button.h"

namespace vl::test {

class ThemedSceneFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        if (IsSkipped()) return;
        AppData::getInstance()->setGameStarLevel(0);
        AppData::getInstance()->setGameTheme(GameTheme::Kind::Plain);
    }
    void TearDown() override {
        AppData::getInstance()->setGameTheme(GameTheme::Kind::Plain);
        AppData::getInstance()->setGameStarLevel(0);
        SceneFixture::TearDown();
    }

    // A file searched before the content pack's own.
    void overrideFile(const std::string& path, const std::string& text) {
        tempDir().write("over/" + path, text);
        if (!m_overrides) {
            FileUtils::getInstance()->addSearchPath(tempDir().path() + "over/", true);
            m_overrides = true;
        }
    }
    // The content pack's JSON file `path`, changed by `edit`, shadowing the original.
    void overrideJson(const std::string& path, const std::function<void(rapidjson::Document&)>& edit) {
        FileUtils* files = FileUtils::getInstance();
        rapidjson::Document doc;
        doc.Parse(files->getStringFromFile(files->fullPathForFilename(path)).c_str());
        ASSERT_FALSE(doc.HasParseError()) << path;
        edit(doc);
        rapidjson::StringBuffer out;
        rapidjson::Writer<rapidjson::StringBuffer> writer(out);
        doc.Accept(writer);
        overrideFile(path, out.GetString());
    }
    // Removes the entries of "gafs" whose "key" is `key`.
    static void dropGaf(rapidjson::Document& doc, const char* key) {
        rapidjson::Value& gafs = doc["gafs"];
        for (auto it = gafs.Begin(); it != gafs.End();) {
            if ((*it)["key"] == key) {
                it = gafs.Erase(it);
            } else {
                ++it;
            }
        }
    }

    // Whether the scene swap after a transition has brought the mode choice.
    [[nodiscard]] static bool choosing() { return running<ChooseScene>() != nullptr; }
    [[nodiscard]] static bool inTransition() {
        Scene* scene = Director::getInstance()->getRunningScene();
        return scene != nullptr && scene->isTransition();
    }
    // The world centre of an actor's hit rectangle.
    [[nodiscard]] static Vec2 centreOf(const Actor* actor) {
        const Rect r = actor->getBoundingRect();
        return actor->getParent()->convertToWorldSpace(r.center());
    }
    [[nodiscard]] static Vec2 centreOfButton(const ui::Button* button) {
        const Size size = button->getContentSize();
        return button->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
    }
    [[nodiscard]] static std::string anim(const Actor* actor) {
        return actor != nullptr ? actor->getCurAnimName() : "(none)";
    }

    bool m_overrides = false;
};

}  // namespace vl::test
