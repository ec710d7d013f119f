#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "rounds/_ElementUnit.h"
#include "vl/base/RefPtr.h"
#include "vl/events/EventListenerTouchOneByOne.h"
#include "vl/math/Vec2.h"
#include "vl/scene/Node.h"

class RoundHost;
class StageData;
namespace vl {
class FiniteTimeAction;
}

// The base of the three rounds (one puzzle screen each). It lays out the
// round's elements from the stage record, holds the random draws the rounds
// share and the protocol through which the stage scene drives a round and the
// round reports back.
//
// Ownership: the round owns its element records (m_elements); the nodes of an
// element belong to the scene graph under the round. The stage scene is not
// owned: it creates the round, keeps it as a child of its element layer and
// outlives it.
//
// Reporting: a subclass reports the end of the round through
// reportRoundComplete(), which calls the complete callback at most once per
// round and keeps the round alive while the callback runs (the stage scene
// removes the old round from inside that callback when it starts the next).
class RoundBase : public vl::Node {
public:
    using Callback = std::function<void()>;

    // Layout positions of a variant past this many are not used, so that a
    // damaged count can't make a round of a million figures.
    static constexpr int kMaxElements = 64;

    ~RoundBase() override;

    // --- the protocol (base behaviour: nothing unless stated) ------------------
    // Records the scene, loads the stage's sprite sheets and creates the
    // elements with their sizes and decorations. Returns true.
    virtual bool initRoundWithIndex(unsigned roundIndex, RoundHost* scene);
    virtual void endRound() {}
    virtual void playCorrectAction() {}
    virtual void playErrorAction() {}
    virtual void stopTouchEventListener() {}
    virtual void pauseEnabledPhysicsBodyBottlesElement() {}
    virtual void resumeEnabledPhysicsbodyBottleElement() {}
    // Drops the error callback and the scene and frees the element records.
    // The round's own step, apart from the engine's Node::cleanup().
    virtual void cleanUp();  // NOLINT(bugprone-virtual-near-miss)
    virtual void openTouch() {}
    virtual void beganRoundSchedule(float dt) { (void)dt; }
    virtual void endRoundComplete() {}
    virtual void changeFactorState(float dt) { (void)dt; }
    virtual void createElementBGAndFace();
    virtual void setElementSize();
    virtual void addElementDecotate();

    // --- callbacks installed by the stage scene ---------------------------------
    void setRoundCompleteCallback(Callback cb) { m_roundCompleteCallback = std::move(cb); }
    void setRoundProgressCallback(Callback cb) { m_roundProgressCallback = std::move(cb); }
    void setAnswerErrorCallback(Callback cb) { m_answerErrorCallback = std::move(cb); }

    // --- random draws -------------------------------------------------------------
    // Uniform int in [a, b] from the shared engine; b < a draws from [b, a].
    [[nodiscard]] static int randomIndex(int a, int b);
    // True when n is not in the list.
    [[nodiscard]] static bool numberIsRepeat(std::vector<int>& list, int n);
    // A value of [a, b] not yet in `used`, appended to it. When every value
    // of the range is used (or the range is empty) nothing is appended, one
    // line is logged and -1 comes back instead of drawing for ever.
    int getRandomNumber(std::vector<int>& used, int a, int b);

    // --- what the stage scene and tests read ----------------------------------------
    [[nodiscard]] int getElementCount() const { return m_elementCount; }
    [[nodiscard]] _ElementUnit* getElement(std::size_t i) const {
        return i < m_elements.size() ? m_elements[i].get() : nullptr;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<_ElementUnit>>& getElements() const { return m_elements; }
    // The stage record's file, for log lines about its content ("no stage file" without one).
    [[nodiscard]] std::string stageFile() const;
    [[nodiscard]] const std::vector<int>& getColorList() const { return m_colorList; }
    [[nodiscard]] const std::vector<int>& getShapeList() const { return m_shapeList; }
    [[nodiscard]] const std::vector<int>& getDecotateList() const { return m_decotateList; }
    [[nodiscard]] const std::vector<int>& getPositionOrder() const { return m_positionOrder; }
    [[nodiscard]] const std::vector<vl::Vec2>& getPositions() const { return m_positions; }
    [[nodiscard]] int getLayoutIndex() const { return m_layoutIndex; }
    // Whether the round has reported its end (see reportRoundComplete).
    [[nodiscard]] bool isCompleteReported() const { return m_completeReported; }

    // --- idle hints (an option, off by default: GameOptions::idleHints) ------------------
    static constexpr float kIdleHintSeconds = 8.f;
    // The round calls this once it can be played. With the option on, after
    // kIdleHintSeconds without a touch anywhere on the screen, while `due`
    // holds and no transition runs, `show` gently shows the right answer
    // with the round's own animations; then again every kIdleHintSeconds
    // until a touch starts the wait anew. Nothing else of the round (its
    // clock, its answers) changes. With the option off it does nothing.
    void startIdleHints(std::function<bool()> due, Callback show);
    void stopIdleHints();
    [[nodiscard]] int getIdleHintCount() const { return m_idleHintCount; }
    void onExit() override;

    // --- gentle mode (an option, off by default: GameOptions::gentle) -----------------
    [[nodiscard]] static bool isGentle();
    // What a wrong answer gets in gentle mode instead of sulks and explosions:
    // a soft side-to-side wobble of about half a second that ends upright.
    [[nodiscard]] static vl::FiniteTimeAction* createGentleWobble();
    static constexpr float kGentleWobbleSeconds = 0.55f;

protected:
    RoundBase() = default;

    // Calls the complete callback once per round; later calls only log.
    void reportRoundComplete();
    // Calls the progress callback when installed.
    void reportRoundProgress();
    // The stage record of the scene, or null.
    [[nodiscard]] const StageData* stageData() const;

    std::vector<std::unique_ptr<_ElementUnit>> m_elements;
    std::vector<int> m_colorList;
    std::vector<int> m_shapeList;
    std::vector<int> m_decotateList;
    RoundHost* m_stageScene = nullptr;  // not owned
    Callback m_answerErrorCallback;
    Callback m_roundCompleteCallback;
    Callback m_roundProgressCallback;
    std::vector<int> m_positionOrder;
    std::vector<vl::Vec2> m_positions;
    int m_elementCount = 0;
    int m_layoutIndex = 0;
    int m_elementVoiceId = -1;

private:
    void tickIdleHints(float dt);

    bool m_completeReported = false;
    std::function<bool()> m_idleHintDue;
    Callback m_idleHintShow;
    vl::RefPtr<vl::EventListenerTouchOneByOne> m_idleListener;  // sees every touch first, claims none
    float m_idleSeconds = 0.f;
    int m_idleHintCount = 0;
};
