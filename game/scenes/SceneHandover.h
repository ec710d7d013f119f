#pragma once

#include <vl/base/RefPtr.h>
#include <vl/media/Texture2D.h>
#include <vl/scene/Node.h>
#include <vl/scene/Scene.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// Leaves the running scene for `next` without a loading screen and without a
// long first frame: the next scene's pictures and animation files are read on
// the caches' loader threads, then handed to the renderer one a frame, while
// the current scene keeps showing; the scene is replaced in the frame after
// the last upload. The handover is a child of the scene it leaves, so it stops
// with that scene. What it loads stays in the caches for `next`, whose own
// release lists give it back.
//
// Completions that arrive after the handover is gone are ignored (the
// callbacks hold only a weak token of it).
class SceneHandover : public vl::Node {
public:
    static constexpr const char* kStepKey = "SceneHandover::step";

    // Adds the handover to `leaving` and starts it; null (and nothing done)
    // when either scene is missing.
    static SceneHandover* start(vl::Node* leaving, vl::Scene* next, std::vector<std::string> images,
                                std::vector<std::string> gafFiles);
    ~SceneHandover() override;

    [[nodiscard]] std::size_t getUploadsDone() const { return m_uploadsDone; }
    [[nodiscard]] std::size_t getUploadCount() const { return m_uploads.size(); }
    [[nodiscard]] bool hasReplaced() const { return m_replaced; }

protected:
    SceneHandover() = default;

private:
    void step();
    void collectUploads();

    vl::RefPtr<vl::Scene> m_next;
    std::vector<std::string> m_images;
    std::vector<std::string> m_gafFiles;
    std::size_t m_imagesLoaded = 0;
    std::size_t m_gafsLoaded = 0;
    bool m_collected = false;
    bool m_replaced = false;
    std::vector<vl::RefPtr<vl::Texture2D>> m_uploads;
    std::size_t m_uploadsDone = 0;
    std::shared_ptr<SceneHandover*> m_alive = std::make_shared<SceneHandover*>(this);
};
