#pragma once

#include <vl/base/RefPtr.h>
#include <vl/events/Touch.h>
#include <vl/math/Size.h>
#include <vl/math/Vec2.h>
#include <vl/media/DrawNode.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "rounds/RoundBase.h"
#include "rounds/_ElementLineUnit.h"

class Actor;
class RoundHost;

namespace vl {
class Node;
namespace ui {
class ImageView;
}
}  // namespace vl

// The connect-the-dots round (game type 1). Elements that are equal form a
// group; the child joins a whole group with one line: touch one element, drag
// over the others of its kind, lift. Each join grows a glowing segment from
// the previous element, two 32-unit steps a frame, leaving a dot and a few
// sparkles at every step. A full line explodes its group off to the collection
// point; touching or lifting over another kind fails the open line's group.
// The round ends when no group is left or when the stage scene's clock runs
// out (then every remaining group fails). In gentle mode (GameOptions::gentle)
// a broken line's group wobbles, glows and shrinks away instead of sulking
// and exploding, and there is no clock.
//
// Everything the round draws is a child in the scene graph (of the round, an
// element's container or a highlight sprite). The line lists and the queues
// of retired lines hold references so that their nodes can be taken out later,
// oldest line first, by clearLine().
//
// Deferred work is keyed on the round: "answerCorrect:%ld" (the explosions of
// one answer), "RoundOver" (the end of a clean round), "gotoNextRound" (the end
// after the time ran out) and "ShowOperate" (the demonstration's finger).
class RoundLine : public RoundBase {
public:
    // The groups still to be answered: key = the group's first element,
    // value = its elements in element order. Kept in the order of their first
    // elements in the layout (not by address), so the demonstrated group and
    // every walk over the groups are the same on every run.
    using GroupMap = std::vector<std::pair<_ElementLineUnit*, std::vector<_ElementLineUnit*>>>;

    // Matches a group whose key the element equals.
    struct map_finder {
        explicit map_finder(const _ElementLineUnit* element) : m_element(element) {}
        bool operator()(const GroupMap::value_type& entry) const {
            return m_element != nullptr && m_element->Equal(entry.first);
        }
        const _ElementLineUnit* m_element;
    };

    // How long the round waits for an animation its actor doesn't have
    // (a missing sequence or animation file) before going on without it.
    static constexpr float kMissingAnimationSeconds = 1.0f;
    // The name of an idle hint's glow (a child of the element's container).
    static constexpr const char* kIdleHintGlow = "idleHintGlow";

    [[nodiscard]] static RoundLine* createRoundWithIndex(unsigned roundIndex, RoundHost* stage);
    ~RoundLine() override;

    // --- what the stage scene calls ----------------------------------------------------
    // Lays out the elements hidden and starts revealing them; always true.
    bool initRoundWithIndex(unsigned roundIndex, RoundHost* stage) override;
    // The round's time is up: every remaining group fails.
    void playErrorAction() override;
    void stopTouchEventListener() override;
    // Removes the touch listener and stops the grimaces.
    void endRound() override;
    // Tells the stage scene the round is over, once per round whatever path ends it.
    void endRoundComplete() override;

    void openTouch() override;
    // Reveals one element per call (every 0.1 s).
    void beganRoundSchedule(float dt) override;
    // A random element still to be answered pulls a face (every 8 s).
    void changeFactorState(float dt) override;

    using RoundBase::playCorrectAction;
    // The element has joined the line.
    virtual void playCorrectAction(const _ElementLineUnit* element);
    using RoundBase::playErrorAction;
    // The element sulks, then explodes; `done` (may be empty) runs when the
    // explosion has finished.
    virtual void playErrorAction(_ElementLineUnit* element, std::function<void()> done);

    // --- touch logic (points in world coordinates) ----------------------------------
    // Touch down: true when an element of a remaining group was hit.
    bool touchBeginCheck(const vl::Vec2& point);
    void touchMoveCheck(const vl::Vec2& point);
    void touchEndCheck(const vl::Vec2& point);
    // Lays the assist line from the current element to the point.
    void updateAssistLine(const vl::Vec2& point);

    // --- what tests and tools read ----------------------------------------------------
    [[nodiscard]] const GroupMap& getGroups() const { return m_groups; }
    [[nodiscard]] const std::vector<_ElementLineUnit*>& getLineElements() const { return m_lineElements; }
    [[nodiscard]] _ElementLineUnit* getCurrentElement() const { return m_currentElement; }
    // 1 clean, 0 spoiled, 2 finished clean (progress reported).
    [[nodiscard]] int getRoundState() const { return m_roundState; }
    [[nodiscard]] int getActiveTouchId() const { return m_activeTouchId; }
    [[nodiscard]] int getFlyingCount() const { return m_flyingCount; }
    [[nodiscard]] int getRevealedCount() const { return m_revealedCount; }
    [[nodiscard]] bool isSegmentGrowing() const;
    [[nodiscard]] vl::DrawNode* getDotLayer() const { return m_dotLayer; }
    [[nodiscard]] vl::ui::ImageView* getAssistLine() const { return m_assistLine; }
    [[nodiscard]] const std::list<vl::RefPtr<vl::Node>>& getLineSegments() const { return m_lineSegments; }
    [[nodiscard]] const std::list<vl::RefPtr<vl::Node>>& getLineParticles() const { return m_lineParticles; }
    [[nodiscard]] std::size_t getRetiredLineCount() const {
        return std::max({m_retiredSegments.size(), m_retiredParticles.size(), m_retiredDotLayers.size()});
    }
    [[nodiscard]] const vl::Vec2& getSegmentCursor() const { return m_segmentCursor; }
    [[nodiscard]] const vl::Vec2& getSegmentEnd() const { return m_segmentEnd; }

protected:
    RoundLine() = default;

    void calculateTotalNumber();
    void showOperate();
    void createClickAnim(_ElementLineUnit* element);
    void createLight(_ElementLineUnit* element);
    void createLightLine(const _ElementLineUnit* from, const _ElementLineUnit* to);
    void cretaeLightLine(float dt);
    void cretaeLightLineStep();
    void createLightLineImidately();
    [[nodiscard]] bool checkLineCreatedOver() const;
    void updateCurPos();
    void createDot(const vl::Vec2& point);
    void createPartical(const vl::Vec2& point);
    void resizeColorBg(const vl::Size& size);
    [[nodiscard]] bool checkLineFulled() const;
    [[nodiscard]] bool checkRoundOver() const;
    void answerCorrect();
    void answerInCorrect();
    [[nodiscard]] Actor* createBompActor(const std::string& path, const vl::Vec2& point) const;
    void resetLineData();
    void clearLine();

private:
    // The group of an element: the first entry, in layout order, that it equals.
    [[nodiscard]] GroupMap::iterator _groupOf(const _ElementLineUnit* element);
    [[nodiscard]] bool _hits(const _ElementLineUnit* element, const vl::Vec2& worldPoint) const;
    [[nodiscard]] bool _isOnLine(const _ElementLineUnit* element) const;
    void _revealFinished(_ElementLineUnit* element);
    // Grimaces, touch and the stage clock: the round becomes playable.
    void _openPlay();
    void _demonstrate(Actor* finger, const std::vector<_ElementLineUnit*>& group);
    // 0.5 s after a correct answer: the group explodes and flies off.
    void _explodeAnsweredGroup(const std::vector<_ElementLineUnit*>& group);
    void _flyOff(Actor* explosion);
    void _arrived(Actor* explosion);
    void _shrinkAssistLine();
    void _releaseActiveTouch();
    void _stopVoice();
    // Gentle mode's wrong answer (see answerInCorrect).
    void _answerInCorrectGently();
    // A halo around the element that glows twice (hints, gentle mode).
    void _glow(_ElementLineUnit* element);
    // Plays `alias` once on `actor` and runs `then` (may be empty) when it has
    // finished. An actor without that animation logs one line and `then` runs
    // after kMissingAnimationSeconds instead.
    void _playOnceThen(Actor* actor, const std::string& alias, std::function<void()> then);

    unsigned m_revealIndex = 0;
    int m_revealedCount = 0;
    vl::DrawNode* m_dotLayer = nullptr;            // a child of the round
    vl::ui::ImageView* m_assistLine = nullptr;     // a child of the round, kept for the round
    _ElementLineUnit* m_currentElement = nullptr;  // owned by the base's element list
    vl::Vec2 m_segmentStart;
    vl::Vec2 m_segmentCursor;
    vl::Vec2 m_segmentEnd;
    int m_flyingCount = 0;
    bool m_completeWhenDrawn = false;
    int m_roundState = 1;
    int m_activeTouchId = -1;
    std::vector<_ElementLineUnit*> m_lineElements;
    std::list<vl::RefPtr<vl::Node>> m_lineSegments;
    std::list<vl::RefPtr<vl::Node>> m_lineParticles;
    GroupMap m_groups;
    std::deque<std::list<vl::RefPtr<vl::Node>>> m_retiredSegments;
    std::deque<std::list<vl::RefPtr<vl::Node>>> m_retiredParticles;
    std::deque<vl::RefPtr<vl::DrawNode>> m_retiredDotLayers;

    // The touch being followed, so that a touch the dispatcher dropped without
    // an end (a transition started meanwhile) can be told from a live one.
    vl::RefPtr<vl::Touch> m_activeTouch;
    std::uint32_t m_fallbackCount = 0;
};
