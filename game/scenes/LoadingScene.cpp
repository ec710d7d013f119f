/*
 * Loads a configured list of images and GAF files while a character rises, then switches to the
 * stage or the result. The work is driven by update, which sends out requests and compares
 * counters that the asynchronous callbacks advance. When the counts match, finishLoading stops
 * update, gathers the loaded textures and starts two independent timers, one for uploads and one
 * for leaving. The callbacks reach the scene through a weak token, so they may arrive after it has
 * been destroyed.
 */
#include "scenes/LoadingScene.h"

#include <rapidjson/document.h>

#include <algorithm>

#include "actors/Actor.h"
#include "actors/GafAssetCache.h"
#include "core/AppConfig.h"
#include "core/JsonReader.h"
#include "core/SceneFlow.h"
#include "scenes/ThemedEndScene.h"
#include "stage/Player.h"
#include "vl/actions/MoveBy.h"
#include "vl/base/Log.h"
#include "vl/media/ClippingNode.h"
#include "vl/media/Sprite.h"
#include "vl/media/TextureCache.h"
#include "vl/render/Renderer.h"
#include "vl/scene/Director.h"
#include "vl/scene/LayerColor.h"

namespace {

// These paths serve both to load the scene's own pictures and as cache keys in the destructor, so
// the two uses must stay the same string.
const std::string kPicture = AppConfig::resPath("/common/loading02.png");
const std::string kCaption = AppConfig::resPath("/common/loading-wenzi.png");
const std::string kCharacter = AppConfig::resPath("/common/loading01/loading01.gaf");
const std::string kMask = AppConfig::resPath("/common/loading-zhezhao.png");
const std::string kEndKey = "delaytimeEnd";

constexpr float kMaskAlphaThreshold = 0.05f;
constexpr int kPictureZ = 2;
// Orders the clip among the holder's children only, so this 10 does not compete with the picture's
// 2 or the holder's 3.
constexpr int kMaskZ = 10;
constexpr int kHolderZ = kPictureZ + 1;
constexpr float kRiseDuration = 0.01f;

}  // namespace

LoadingScene* LoadingScene::createWithIndex(unsigned index, const std::string& configFile) {
    auto* scene = new LoadingScene();
    if (!scene->init() || !scene->initWithIndex(index, configFile)) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

LoadingScene::~LoadingScene() {
    // Dropped first, so that the callbacks' weak tokens have expired before the rest of the
    // teardown runs.
    m_alive.reset();
    vl::TextureCache* textures = vl::TextureCache::getInstance();
    textures->removeTextureForKey(kPicture);
    textures->removeTextureForKey(kCaption);
    // The mask is this scene's alone too; kept, it would stay in memory for
    // the rest of the run.
    textures->removeTextureForKey(kMask);
    GafAssetCache::getInstance()->removeGafAssetForKey(kCharacter, false);
}

bool LoadingScene::initWithIndex(unsigned index, const std::string& configFile) {
    m_index = index;
    m_configFile = configFile;
    // The shared pointer owns a small heap cell holding the scene's address, not the scene itself.
    // Callbacks that lock it therefore do not keep the scene alive.
    m_alive = std::make_shared<LoadingScene*>(this);

    auto* director = vl::Director::getInstance();
    const vl::Size visible = director->getVisibleSize();
    const vl::Vec2 origin = director->getVisibleOrigin();
    vlLog("size  %f,%f", static_cast<double>(visible.width), static_cast<double>(visible.height));
    const float cx = visible.width * 0.5f;
    const float cy = visible.height * 0.5f;

    // At least the design width, and the whole screen on one wider than it,
    // so no bare strip shows at the right of a wide phone.
    const float width = std::max(AppConfig::DESIGN_WIDTH, origin.x + visible.width);
    addChild(vl::LayerColor::create({0, 171, 209, 255}, width, visible.height));

    vl::Sprite* picture = vl::Sprite::create(kPicture);
    // Stays 0 when the picture is missing, which puts the caption 10 units below the centre. With
    // a picture 400 high it goes to cy - 210, just under the lower edge.
    float pictureHeight = 0.f;
    if (picture != nullptr) {
        picture->setPosition({cx, cy});
        addChild(picture, kPictureZ);
        pictureHeight = picture->getContentSize().height;
    }
    if (vl::Sprite* caption = vl::Sprite::create(kCaption)) {
        caption->setPosition({cx, cy - pictureHeight * 0.5f - 10.f});
        addChild(caption, kPictureZ);
    }

    // Above the picture: the character shows through the picture's round
    // window, which the mask cuts out; below it, the opaque picture hid it.
    vl::Node* holder = vl::Node::create();
    addChild(holder, kHolderZ);

    m_loadingActor = Actor::createWithGafFile(kCharacter, true, 1.f, vl::Vec2::ZERO);
    if (m_loadingActor != nullptr) {
        m_loadingActor->setSize({300.f, 300.f});
        m_loadingActor->setPosAtNode({-206.f, 450.f});
        // Starts the whole rise below its final place: from cy - 450 the steps, 300 in all, bring
        // it to cy - 150.
        m_loadingActor->setPosition({cx - 150.f, cy - 150.f - kLoadingRise});
    }
    vl::Sprite* mask = vl::Sprite::create(kMask);
    if (mask != nullptr) mask->setPosition({cx, cy});
    // The mask is handed over as the stencil and not added as a child, so it shapes what is seen
    // of the character without being drawn as a picture.
    vl::ClippingNode* clip = vl::ClippingNode::create(mask);
    clip->setInverted(false);
    clip->setAlphaThreshold(kMaskAlphaThreshold);
    if (m_loadingActor != nullptr) clip->addChild(m_loadingActor);
    holder->addChild(clip, kMaskZ);
    return true;
}

void LoadingScene::onEnter() {
    vl::Scene::onEnter();
    // Entering again must not read the list a second time: the paths would be appended twice and
    // the arrival counters set back to 0.
    if (m_started) return;
    m_started = true;
    readPreloadList();
    scheduleUpdate();
}

// A missing array leaves its list empty, and an entry that gives no string is left out. The counts
// are taken from the paths accepted, so update does not wait for an entry that was skipped.
void LoadingScene::readPreloadList() {
    const JsonReader reader(m_configFile);
    const rapidjson::Value& doc = reader.getDocument();
    const auto append = [&reader, &doc](const char* key, std::vector<std::string>& into) {
        const rapidjson::Value* list = reader.getArray(doc, key);
        if (list == nullptr) return;
        for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
            if (auto path = reader.asString((*list)[i], std::string(key) + "[" + std::to_string(i) + "]")) {
                into.push_back(std::move(*path));
            }
        }
    };
    append("preloadImgs", m_preloadImgs);
    append("preloadGafs", m_preloadGafs);
    m_imgCount = static_cast<int>(m_preloadImgs.size());
    m_gafCount = static_cast<int>(m_preloadGafs.size());
    m_imgLoaded = 0;
    m_gafLoaded = 0;
    const int total = m_imgCount + m_gafCount;
    if (total > 0) {
        // Shares the rise equally among the files: 10 images and 5 animations give 300 / 15 = 20
        // units per arrival. With no files the step stays 0, which also avoids dividing by zero.
        m_loadingStep = kLoadingRise / static_cast<float>(total);
    } else {
        vlLog("preload res is 0000000");
    }
}

void LoadingScene::update(float /*dt*/) {
    if (m_finished) return;
    // With images listed, the animations wait until m_imgDone is set by the last image's callback.
    // Without them this branch is skipped and m_imgDone stays false, so the code below must not
    // test it.
    if (!m_preloadImgs.empty()) {
        if (m_imgRequested < m_imgCount) {
            const std::weak_ptr<LoadingScene*> alive = m_alive;
            const std::string& file = m_preloadImgs[static_cast<std::size_t>(m_imgRequested)];
            ++m_imgRequested;
            vl::TextureCache::getInstance()->addImageAsync(file, [alive](vl::Texture2D*) {
                const auto scene = alive.lock();
                if (!scene) return;
                LoadingScene* self = *scene;
                // The texture itself is not looked at: the scene counts callbacks, not successful
                // loads.
                self->m_imgLoaded += 1;
                if (self->m_imgLoaded == self->m_imgCount) self->m_imgDone = true;
                self->updateLoadingBar();
            });
        }
        if (m_imgDone && !m_gafDone) {
            // The frame that sends the last request does not test for completion, so that test
            // comes a frame later at the earliest. With no animations listed, 0 == 0 holds at once
            // and loading finishes in this same update.
            if (m_gafRequested < m_gafCount) {
                requestNextGaf();
            } else if (m_gafLoaded == m_gafCount) {
                m_gafDone = true;
            }
        }
        if (m_imgDone && m_gafDone) finishLoading();
        return;
    }
    if (m_gafRequested < m_gafCount) {
        requestNextGaf();
    } else if (m_gafLoaded == m_gafCount) {
        m_gafDone = true;
        if (m_imgCount + m_gafCount == 0) updateLoadingBar();
    }
    if (m_gafDone) finishLoading();
}

void LoadingScene::requestNextGaf() {
    const std::weak_ptr<LoadingScene*> alive = m_alive;
    const std::string file = m_preloadGafs[static_cast<std::size_t>(m_gafRequested)];
    // Advanced before the call, because the callback may run inside it and the counters must
    // already agree by then.
    ++m_gafRequested;
    // A cached file calls back before this returns.
    GafAssetCache::getInstance()->addGafAssetAsync(file, [alive](vl::GafAsset*) {
        const auto scene = alive.lock();
        if (!scene) return;
        LoadingScene* self = *scene;
        self->m_gafLoaded += 1;
        self->updateLoadingBar();
    });
}

void LoadingScene::finishLoading() {
    m_finished = true;
    unscheduleUpdate();
    collectUploads();
    if (!m_uploads.empty()) schedule([this](float) { uploadNext(); }, kUploadKey);
    // This timer does not wait for the uploads. At 60 frames a second about 60 pictures fit into
    // the one second; those left over are not handed over here.
    scheduleOnce([this](float) { enterStage(); }, kEndDelay, kEndKey);
}

void LoadingScene::collectUploads() {
    for (const std::string& file : m_preloadImgs) {
        if (vl::Texture2D* texture = vl::TextureCache::getInstance()->getTextureForKey(file)) {
            // The list holds its own reference, so a texture stays alive until its turn even if
            // the cache lets go of it.
            m_uploads.emplace_back(texture);
        }
    }
    for (const std::string& file : m_preloadGafs) {
        vl::GafAsset* asset = GafAssetCache::getInstance()->getGafAssetForKey(file);
        if (asset == nullptr) continue;
        asset->prepareTextures();
        for (std::size_t atlas = 0; atlas < asset->getAtlasCount(); ++atlas) {
            if (vl::Texture2D* texture = asset->getTexture(atlas)) m_uploads.emplace_back(texture);
        }
    }
}

// A large picture costs milliseconds to hand to the renderer: one a frame
// while the character waits, so that the next scene's first frame draws
// without uploading what was preloaded for it.
void LoadingScene::uploadNext() {
    vl::Renderer* renderer = vl::Director::getInstance()->getRenderer();
    // With three textures, three calls handle indices 0 to 2 and the fourth finds nothing left and
    // removes the callback.
    if (renderer == nullptr || m_uploadsDone >= m_uploads.size()) {
        unschedule(kUploadKey);
        return;
    }
    renderer->prepareTexture(*m_uploads[m_uploadsDone]);
    ++m_uploadsDone;
}

void LoadingScene::updateLoadingBar() {
    // The move is relative, so each arrival adds its share to the height reached. Its 0.01 s is
    // shorter than a frame at 60 a second, so the step looks immediate.
    if (m_loadingActor != nullptr) m_loadingActor->runAction(vl::MoveBy::create(kRiseDuration, {0.f, m_loadingStep}));
}

void LoadingScene::enterStage() {
    switch (m_index) {
        case kIndexFirstStage:
            Player::getInstance()->enterStage();
            break;
        case kIndexResult: {
            // The result of the launch's theme (the plain EndScene by default).
            // A themed one uses its own pictures: what was loaded here for the
            // plain one goes when it does.
            vl::Scene* result = SceneFlow::createResultScene();
            if (auto* themed = dynamic_cast<ThemedEndScene*>(result)) themed->releaseAlso(m_preloadImgs, m_preloadGafs);
            vl::Director::getInstance()->replaceScene(result);
            break;
        }
        // Any other index leaves the loading screen where it is.
        default:
            break;
    }
}
