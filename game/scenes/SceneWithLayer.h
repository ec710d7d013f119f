#pragma once

#include <concepts>

#include <vl/scene/Scene.h>

// The scene a layer-based screen runs in. make() is a layer factory (a
// class's create(), or a lambda using initLayer) returning the layer
// initialised and autoreleased, or null when its init() failed; the scene is
// returned without it then, so the director still has something to run.
template <std::invocable Make>
[[nodiscard]] vl::Scene* sceneWithLayer(Make make) {
    vl::Scene* scene = vl::Scene::create();
    if (vl::Node* layer = make()) scene->addChild(layer);
    return scene;
}

// Runs init() on a freshly allocated layer: autoreleased on success, deleted
// (and null returned) on failure. For layers whose constructor only their own
// members can reach, called from a lambda handed to sceneWithLayer.
template <class LayerT>
[[nodiscard]] LayerT* initLayer(LayerT* layer) {
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}
