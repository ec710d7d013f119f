#pragma once

#include "actors/GafAssetCache.h"
#include "vl/base/AutoreleasePool.h"
#include "vl/base/RefPtr.h"
#include "vl/media/SpriteFrameCache.h"
#include "vl/media/TextureCache.h"
#include "vl/scene/Director.h"
#include "vl/scene/Scene.h"

// Runs a scene built from a fuzzed file on the headless director for a few
// frames (it enters, reads what it names, starts its actions), then leaves it
// for an empty scene and empties the caches, so that inputs don't pile up.
class ScenePlay {
public:
    static void play(vl::Scene* scene, int frames) {
        vl::Director* director = vl::Director::getInstance();
        if (scene != nullptr) {
            show(scene);
            for (int i = 0; i < frames; ++i) director->mainLoop(1.f / 60.f);
        }
        show(vl::Scene::create());
        for (int i = 0; i < 3; ++i) director->mainLoop(1.f / 60.f);
        vl::SpriteFrameCache::getInstance()->removeSpriteFrames();
        vl::TextureCache::getInstance()->removeAllTextures();
        GafAssetCache::getInstance()->removeUnusedAssets();
        director->getAutoreleasePool().drain();
    }

private:
    static void show(vl::Scene* scene) {
        vl::Director* director = vl::Director::getInstance();
        if (director->getRunningScene() == nullptr) {
            director->runWithScene(scene);
        } else {
            director->replaceScene(scene);
        }
    }
};
