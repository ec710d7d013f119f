#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vl/base/RefPtr.h"
#include "vl/gaf/GafAsset.h"
#include "vl/render/Vertex.h"
#include "vl/scene/Node.h"

namespace vl {

// A node that plays a timeline animation (docs/formats/gaf.md, "Playback rules").
//
// It shows one frame of its asset at a time from its current range: the whole
// timeline after create(), or the sequence last played. Frames advance at the
// asset's frame rate whatever the display rate: the node's per-frame update
// accumulates dt and takes one step per full frame duration. The update runs
// while the node is part of the running scene; advance(dt) drives it by hand.
//
// The object holds a reference on its asset for as long as it lives, so an
// asset dropped by its cache stays valid until the last object goes.
// Its content size is the asset's stage size; anchor (0, 0).
class GafObject : public Node {
public:
    using Delegate = std::function<void(GafObject* object)>;
    using FramePlayedDelegate = std::function<void(GafObject* object, std::uint32_t frame)>;
    // Returned for the frames of a sequence that doesn't exist.
    static constexpr std::uint32_t NO_FRAME = 0xffffffffu;

    // An object for the whole timeline of the asset, on frame 0; running when
    // `running`, looping the whole timeline when `looped`. Null for a null asset.
    [[nodiscard]] static GafObject* create(GafAsset* asset, bool running = false, bool looped = false);
    ~GafObject() override;

    [[nodiscard]] GafAsset* getAsset() const { return m_asset.get(); }

    // --- playback ----------------------------------------------------------------
    // Runs from the current frame; after a finished non-looped sequence, plays
    // it again from its first frame.
    void start();
    // Stays on the current frame; drops the time accumulated towards the next.
    void stop();
    // Makes the named sequence current, on its first frame. resume true: runs
    // afterwards; false: stopped there. Returns false (and changes nothing)
    // when the asset has no such sequence.
    bool playSequence(const std::string& name, bool looped, bool resume = true);
    // Whether the current range starts over at its end.
    void setLooped(bool looped) { m_looped = looped; }
    [[nodiscard]] bool isLooped() const { return m_looped; }
    // Shows a frame of the current range and stops there (clamped to the range).
    void gotoAndStop(std::uint32_t frame);

    // Advances the animation by dt seconds, firing notifications as frames pass.
    void advance(float dt);
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    // --- queries ------------------------------------------------------------------
    // First and last frame of a sequence; NO_FRAME when there is none.
    [[nodiscard]] std::uint32_t getStartFrame(const std::string& sequence) const;
    [[nodiscard]] std::uint32_t getEndFrame(const std::string& sequence) const;
    // Frame shown now, numbered from 0 in the asset's timeline.
    [[nodiscard]] std::uint32_t getCurrentFrameIndex() const { return m_currentFrame; }
    // Current range: the playing sequence, or the whole timeline.
    [[nodiscard]] std::uint32_t getRangeStart() const { return m_rangeStart; }
    [[nodiscard]] std::uint32_t getRangeEnd() const { return m_rangeEnd; }
    // Name of the sequence last played; empty for the whole timeline.
    [[nodiscard]] const std::string& getCurrentSequenceName() const { return m_sequenceName; }
    [[nodiscard]] bool isCurrentFrameLastInSequence() const { return m_currentFrame == m_rangeEnd; }
    [[nodiscard]] bool isAnimationRunning() const { return m_running; }
    // Frames shown for their full duration since the object was made (one per
    // step, the count of frame-played notifications); only grows. Lets an
    // observer that looks once per display frame count the frames that passed
    // meanwhile, however the display rate and the asset's compare.
    [[nodiscard]] std::uint64_t getPlayedFrameCount() const { return m_playedFrames; }
    // The asset's frames per second.
    [[nodiscard]] float getFps() const { return m_asset->getFrameRate(); }
    // Bounding box of the current frame's parts in this node's space (zero
    // rectangle for an empty frame).
    [[nodiscard]] Rect getBoundingBoxForCurrentFrame() const;

    // --- notifications (main thread; see the playback rules) ------------------------
    // A non-looped range has shown its last frame; the object has stopped.
    void setAnimationFinishedPlayDelegate(Delegate delegate) { m_finishedDelegate = std::move(delegate); }
    // A looped range has shown its last frame and started over.
    void setAnimationStartedNextLoopDelegate(Delegate delegate) { m_nextLoopDelegate = std::move(delegate); }
    // A frame has been shown for its full duration.
    void setFramePlayedDelegate(FramePlayedDelegate delegate) { m_framePlayedDelegate = std::move(delegate); }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    GafObject() = default;
    bool initWithAsset(GafAsset* asset, bool running, bool looped);

private:
    void step();
    void startsThisFrame();
    // Bumps the playback generation: a notification handler that changes the
    // playback makes the rest of the step stand down.
    void changed() { ++m_generation; }

    RefPtr<GafAsset> m_asset;
    std::uint32_t m_rangeStart = 0;
    std::uint32_t m_rangeEnd = 0;
    std::uint32_t m_currentFrame = 0;
    std::string m_sequenceName;
    bool m_running = false;
    bool m_looped = false;
    bool m_finished = false;
    bool m_stepping = false;
    double m_elapsed = 0.0;  // seconds towards the next step
    std::uint64_t m_generation = 0;
    std::uint64_t m_playedFrames = 0;
    // Director frames of the last update and of a play made during that frame's
    // updates before this object's own (whose time then doesn't count).
    unsigned long m_updatedFrame = ~0ul;
    unsigned long m_startedFrame = ~0ul;

    Delegate m_finishedDelegate;
    Delegate m_nextLoopDelegate;
    FramePlayedDelegate m_framePlayedDelegate;

    std::vector<Vertex> m_vertices;  // reused between draws
    std::vector<std::uint16_t> m_indices;
};

}  // namespace vl
