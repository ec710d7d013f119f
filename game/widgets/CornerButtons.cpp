/*
 * Creates the two buttons independently: if one can't be made, the other is still added and the
 * returned pointer for the missing one stays null. A click on the back button runs the scene's
 * callback. A click on the music button flips the state in AppData and picks its picture from
 * there, so the button keeps no state of its own.
 */
#include "widgets/CornerButtons.h"

#include <string>
#include <utility>

#include "core/AppConfig.h"
#include "core/AppData.h"
#include "vl/base/Log.h"
#include "vl/scene/Director.h"
#include "vl/ui/Button.h"

namespace {

// Built during static initialisation, so AppConfig::resPath must work before main starts.
const std::string kBackImage = AppConfig::resPath("/common/backBtn.png");
const std::string kMusicOff = AppConfig::resPath("/common/music_off.png");
const std::string kMusicOn = AppConfig::resPath("/common/music_on.png");

}  // namespace

// Points into the constants above, so the result stays valid while the program runs.
const char* CornerButtons::musicImageFor(bool muted) { return muted ? kMusicOff.c_str() : kMusicOn.c_str(); }

const char* CornerButtons::backImage() { return kBackImage.c_str(); }

CornerButtons CornerButtons::addTo(vl::Node* layer, BackCallback onBack) {
    CornerButtons buttons;
    if (layer == nullptr) {
        vlLog("CornerButtons: no layer to add the corner buttons to");
        return buttons;
    }
    auto* director = vl::Director::getInstance();
    const vl::Vec2 origin = director->getVisibleOrigin();
    const vl::Size visible = director->getVisibleSize();

    vl::ui::Button* back = vl::ui::Button::create(kBackImage, "", "", vl::ui::TextureResType::LOCAL);
    if (back != nullptr) {
        // Anchored at its own top left corner, so the margin holds whatever the picture's size.
        back->setAnchorPoint({0.f, 1.f});
        back->setPosition({origin.x + kMargin, origin.y + visible.height - kMargin});
        back->setSwallowTouches(true);
        back->addClickEventListener([onBack = std::move(onBack)](vl::Ref*) {
            if (onBack) {
                onBack();
            }
        });
        back->setName(kBackButtonName);
        layer->addChild(back);
        buttons.m_back = back;
    }

    const bool muted = AppData::getInstance()->getMuteState();
    vl::ui::Button* music = vl::ui::Button::create(musicImageFor(muted), "", "", vl::ui::TextureResType::LOCAL);
    if (music != nullptr) {
        music->setAnchorPoint({1.f, 1.f});
        music->setPosition({origin.x + visible.width - kMargin, origin.y + visible.height - kMargin});
        // The captured pointer is the button that is being clicked, so it is valid whenever this
        // runs.
        music->addClickEventListener([music](vl::Ref*) {
            AppData* data = AppData::getInstance();
            data->setMute(!data->getMuteState());
            const std::string image = musicImageFor(data->getMuteState());
            music->loadTextures(image, image, "", vl::ui::TextureResType::LOCAL);
        });
        music->setName(kMusicButtonName);
        // The back button is already in the layer and counts towards this order.
        layer->addChild(music, layer->getHighestChildZOrder());
        buttons.m_music = music;
    }
    return buttons;
}
