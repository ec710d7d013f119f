#pragma once

#include <vl/math/Rect.h>
#include <vl/math/Vec2.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rounds/RoundBase.h"
#include "rounds/_ElementSortUnit.h"

class Actor;

namespace vl {
class Event;
class Sprite;
class Touch;
}  // namespace vl

// The shape-sorting round (game type 2): three bottles rise, three elements
// drop into three columns and float there on the stage scene's physics world;
// the player drags each element to the bottle labelled with its kind (colour,
// shape or decoration, by the stage's pass type). Correct elements jump in and
// rest on the bottle's walls, wrong ones explode; both are replaced until the
// stage's element count has been handled, then figures jump out of the bottles
// in celebration. When the round's time runs out the elements sink instead.
// In gentle mode (GameOptions::gentle) a wrong drop wobbles while its own
// bottle nods, then jumps into that bottle; nothing explodes, and there is no
// clock.
//
// Ownership: every element record stays in the base's list until the round
// is destroyed, so callbacks still pending when an element leaves never see a
// freed record; m_elements only points at the live ones. Images, faces,
// bottles and figures belong to the scene graph.
class RoundSort : public RoundBase {
public:
    // The tag of an idle hint's nod on a bottle and its label.
    static constexpr int kIdleHintNodTag = 0x1d1e;
    // How far the bottles, fronts and labels rise from below the screen at the
    // start (and sink at the end), in design units. Their pictures reach
    // 100 units below their drawn glass, and the screen's bottom edge is the
    // same at every shape (the height always fills it): risen by this much
    // the whole of each lies 10 units above the edge.
    static constexpr float kBottleRise = 510.f;

    [[nodiscard]] static RoundSort* createRoundWithIndex(unsigned roundIndex, RoundHost* stage);
    ~RoundSort() override;

    bool initRoundWithIndex(unsigned roundIndex, RoundHost* stage) override;
    void endRound() override;
    void playCorrectAction() override;
    void playErrorAction() override;
    void pauseEnabledPhysicsBodyBottlesElement() override;
    void resumeEnabledPhysicsbodyBottleElement() override;
    void openTouch() override;
    void beganRoundSchedule(float dt) override;
    void endRoundComplete() override;
    void changeFactorState(float dt) override;
    void createElementBGAndFace() override;
    void setElementSize() override;
    void addElementDecotate() override;

    virtual bool onTouchBegan(vl::Touch* touch, vl::Event* event);
    virtual void onTouchMoved(vl::Touch* touch, vl::Event* event);
    virtual void onTouchEnded(vl::Touch* touch, vl::Event* event);
    // Not one of the three handlers of the design: a cancelled drag counts as
    // let go over no bottle.
    void onTouchCancelled(vl::Touch* touch, vl::Event* event);

    // --- bodies and bottle ------------------------------------------------------
    void createElementBody(_ElementSortUnit* element);
    void createElementSmallBody(_ElementSortUnit* element);
    void createBottleBody(std::string& path);
    void judgeContainRect();
    void reBackEdgeBodyRect();
    void beganForStopSchedule(float dt);

    // --- read by tests, the shell and the stage scene ------------------------------
    [[nodiscard]] const std::vector<_ElementSortUnit*>& getLiveElements() const { return m_elements; }
    [[nodiscard]] const std::vector<Actor*>& getBottles() const { return m_bottles; }
    [[nodiscard]] const std::vector<vl::Sprite*>& getGlasses() const { return m_glasses; }
    [[nodiscard]] const std::vector<vl::Sprite*>& getLabels() const { return m_labels; }
    [[nodiscard]] const std::vector<int>& getBottleSlots() const { return m_bottleSlots; }
    [[nodiscard]] const std::vector<_ElementSortUnit*>& getBottleContents(int slot) const;
    [[nodiscard]] const vl::Rect& getColumnRect(int column) const;
    [[nodiscard]] vl::Vec2 getBottleMouthPos(int slot) const;
    [[nodiscard]] int getSortKind() const { return m_sortKind; }
    [[nodiscard]] int getTargetCount() const { return m_targetCount; }
    [[nodiscard]] int getCreatedCount() const { return m_createdCount; }
    [[nodiscard]] int getAnsweredCount() const { return m_answeredCount; }
    [[nodiscard]] bool isPlayable() const { return m_playable; }
    [[nodiscard]] std::size_t getCelebrationCount() const;
    // The sort key of an element by the round's kind.
    [[nodiscard]] int sortKeyOf(const _ElementUnit* element) const;

    // Seconds a step waits for an animation that is missing from its file.
    static constexpr float MISSING_SEQUENCE_WAIT = 0.5f;

protected:
    RoundSort();

private:
    // The element whose image is `image`, among the live ones.
    [[nodiscard]] _ElementSortUnit* elementOfImage(const vl::Node* image) const;
    [[nodiscard]] _ElementSortUnit* newRecord();
    [[nodiscard]] vl::Sprite* createFigureImage(int shape, int colour);
    void addDecoration(vl::Node* carrier, int decoration);
    [[nodiscard]] float scaleOfGroup(int group) const;

    void createElementBeganRound();
    void openingStep();
    void startPlay();
    void addDemonstration();
    void demonstrationArrived(_ElementSortUnit* element, int slot, Actor* finger);
    void addTouchListener(vl::Node* image);
    void createNewElement(int column);
    void addElementNum() { ++m_createdCount; }
    void removeBeyondElement();
    [[nodiscard]] Actor* createBompActor(const std::string& path, const vl::Vec2& pos);
    void overTimeDownElementsSchedule(float dt);
    void jumpElementsLeftSchedule(float dt);
    void jumpElementsCenterSchedule(float dt);
    void jumpElementsRightSchedule(float dt);
    void jumpElements(int slot);

    void correctArrival(_ElementSortUnit* element);
    // The element jumps into the bottle in `slot`, shrinking, then arrives.
    void jumpIntoBottle(_ElementSortUnit* element, int slot);
    // The bottle (by bottle index) plays "trigger" and its label wobbles.
    void nodBottle(std::size_t index);
    // The bottle that takes elements of the sort key, or -1.
    [[nodiscard]] int bottleIndexOfKey(int key) const;
    void wrongArrival(_ElementSortUnit* element);
    void explode(_ElementSortUnit* element);
    void checkLastAnswer(float delay);
    void finishRound();
    void sinkRound();

    // Plays `alias` once on `actor` and calls `then` when it has finished, or
    // after MISSING_SEQUENCE_WAIT when the actor can't play it, so a step
    // never waits for an animation that will not come.
    void playThen(Actor* actor, const std::string& alias, std::function<void()> then);
    // Starts a drag, success or failure voice only when none is playing.
    void playElementVoice(const std::function<int()>& play);
    [[nodiscard]] std::string nextDelayKey();
    static void removeBody(vl::Node* image);
    static void takeOutOfWorld(vl::Node* image);
    void removeFrom(std::vector<_ElementSortUnit*>& list, const _ElementSortUnit* element);
    static void eraseSerial(std::vector<int>& list, int serial);

    int m_stepIndex = 0;
    vl::Vec2 m_bottleStartPos[3];
    std::vector<Actor*> m_bottles;
    int m_sortKind = 1;
    vl::Vec2 m_touchStartPos;
    vl::Vec2 m_elementStartPos;
    vl::Vec2 m_bottleMouthPos[3];
    vl::Vec2 m_glassStartPos[3];
    vl::Rect m_columnRects[3];
    vl::Vec2 m_columnCentres[3];
    std::vector<_ElementSortUnit*> m_elements;
    std::vector<vl::Sprite*> m_labels;
    std::vector<_ElementSortUnit*> m_bottleContents[3];
    std::vector<int> m_bottleSlots;
    std::vector<vl::Sprite*> m_glasses;
    std::vector<int> m_correctInFlight;
    std::vector<int> m_wrongInFlight;
    std::vector<int> m_wrongExploding;
    std::map<int, _ElementSortUnit*> m_pendingRemoval;
    std::vector<vl::Sprite*> m_celebrationLeft, m_celebrationCentre, m_celebrationRight;
    std::vector<vl::Sprite*> m_jumpedLeft, m_jumpedCentre, m_jumpedRight;
    _ElementSortUnit* m_currentElement = nullptr;
    int m_targetCount = 0;
    int m_createdCount = 0;
    int m_answeredCount = 0;
    int m_maskIndex = 0;
    int m_jumpIndexLeft = 0, m_jumpIndexCentre = 0, m_jumpIndexRight = 0;
    int m_activeTouchId = -1;

    std::map<const vl::Node*, float> m_figureScales;  // size each celebration figure grows to
    std::vector<_ElementSortUnit*> m_sinking;         // the live elements when the time ran out
    bool m_began = false;                             // set-up phase 2 has run
    bool m_playable = false;                          // touch open
    bool m_ending = false;                            // endRound has chosen its path; later calls do nothing
    bool m_overTime = false;                          // the sinking path: no more replacements
    bool m_grimaceStopped = false;
    unsigned m_waitSerial = 0;  // keys of the missing-animation waits
};
