/*
 * Loads the pictures and animation files of the next scene while the current one keeps running,
 * then swaps the scenes. start() issues the loads and schedules step(), which compares two
 * completion counters with the sizes of the two file lists. Once both are reached, the loaded
 * textures are gathered into one upload list, and step() works through it before it calls
 * replaceScene().
 */
#include "scenes/SceneHandover.h"

#include <vl/base/Log.h>
#include <vl/gaf/GafAsset.h>
#include <vl/media/TextureCache.h>
#include <vl/render/Renderer.h>
#include <vl/scene/Director.h>

#include <utility>

#include "actors/GafAssetCache.h"

SceneHandover* SceneHandover::start(vl::Node* leaving, vl::Scene* next, std::vector<std::string> images,
                                    std::vector<std::string> gafFiles) {
    if (leaving == nullptr || next == nullptr) return nullptr;
    auto* handover = new SceneHandover();
    if (!handover->init()) {
        delete handover;
        return nullptr;
    }
    handover->autorelease();
    handover->m_next = next;
    handover->m_images = std::move(images);
    handover->m_gafFiles = std::move(gafFiles);
    leaving->addChild(handover);

    const std::weak_ptr<SceneHandover*> alive = handover->m_alive;
    for (const std::string& file : handover->m_images) {
        vl::TextureCache::getInstance()->addImageAsync(file, [alive](vl::Texture2D*) {
            if (const auto self = alive.lock()) ++(*self)->m_imagesLoaded;
        });
    }
    for (const std::string& file : handover->m_gafFiles) {
        // A cached file calls back before this returns.
        GafAssetCache::getInstance()->addGafAssetAsync(file, [alive](vl::GafAsset*) {
            if (const auto self = alive.lock()) ++(*self)->m_gafsLoaded;
        });
    }
    handover->schedule([handover](float) { handover->step(); }, kStepKey);
    return handover;
}

SceneHandover::~SceneHandover() = default;

void SceneHandover::step() {
    if (m_replaced) return;
    // The callbacks ignore the pointer they receive, so a completion that brings null still counts
    // and does not hold the handover back.
    if (m_imagesLoaded < m_images.size() || m_gafsLoaded < m_gafFiles.size()) return;
    if (!m_collected) {
        m_collected = true;
        collectUploads();
    }
    // A large picture costs milliseconds to upload: one a frame, so that the
    // next scene's first frame only draws.
    vl::Renderer* renderer = vl::Director::getInstance()->getRenderer();
    if (renderer != nullptr && m_uploadsDone < m_uploads.size()) {
        renderer->prepareTexture(*m_uploads[m_uploadsDone]);
        ++m_uploadsDone;
        return;
    }
    // Set before the switch, so that a further step() returns at its first line and the scene is
    // replaced once.
    m_replaced = true;
    unschedule(kStepKey);
    vl::Director::getInstance()->replaceScene(m_next.get());
}

void SceneHandover::collectUploads() {
    for (const std::string& file : m_images) {
        if (vl::Texture2D* texture = vl::TextureCache::getInstance()->getTextureForKey(file)) {
            m_uploads.emplace_back(texture);
        } else {
            vlLog("SceneHandover: %s could not be loaded; the next scene goes without it", file.c_str());
        }
    }
    for (const std::string& file : m_gafFiles) {
        vl::GafAsset* asset = GafAssetCache::getInstance()->getGafAssetForKey(file);
        if (asset == nullptr) continue;
        asset->prepareTextures();
        // Each atlas texture becomes an entry of its own: two pictures and one asset with three
        // atlases take five frames to upload, and the sixth step replaces the scene.
        for (std::size_t atlas = 0; atlas < asset->getAtlasCount(); ++atlas) {
            if (vl::Texture2D* texture = asset->getTexture(atlas)) m_uploads.emplace_back(texture);
        }
    }
}
