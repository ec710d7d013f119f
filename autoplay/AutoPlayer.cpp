/*
 * Plays the app through its own touch input, one step for each update(). A step moves the fingers
 * on, notes a change of scene, tallies finished rounds and then lets a handler chosen by the
 * running scene start the next gesture. The scripted strategies read the right answer off the
 * round's elements and spoil it on purpose when a mistake is due, while a child plan goes through
 * playChild(), which draws its acts from m_child. Handlers say through look() what they wait for
 * and call progress() when something advances; too long without progress fails the run. After a
 * quit by the child, nothing moves until relaunched() is called.
 */
#include "AutoPlayer.h"

#include <cxxabi.h>
#include <vl/base/Log.h>
#include <vl/events/InputRouter.h>
#include <vl/events/KeyCode.h>
#include <vl/media/Sprite.h>
#include <vl/physics/PhysicsBody.h>
#include <vl/platform/JniHelper.h>
#include <vl/scene/Director.h>
#include <vl/scene/Scene.h>
#include <vl/ui/Button.h>
#include <vl/ui/Helper.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <thread>
#include <tuple>
#include <typeinfo>

#include "actors/Actor.h"
#include "core/AppData.h"
#include "core/StageDataManager.h"
#include "rounds/RoundDif.h"
#include "rounds/RoundLine.h"
#include "rounds/RoundSort.h"
#include "rounds/_ElementSortUnit.h"
#include "scenes/ChooseScene.h"
#include "scenes/EndScene.h"
#include "scenes/EndSceneBg.h"
#include "scenes/EndSceneYm.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainScene.h"
#include "scenes/MainSceneBg.h"
#include "scenes/MainSceneYm.h"
#include "scenes/SelStageScene.h"
#include "scenes/TitlesScene.h"
#include "stage/StageScene.h"
#include "widgets/CornerButtons.h"
#include "widgets/ShareWidget.h"

namespace {

// Frames between two gestures, so each answer's reaction shows first.
constexpr int kDifPause = 30;
constexpr int kLinePause = 60;
constexpr int kSortPause = 30;
constexpr int kFramesPerLeg = 12;  // a drag leg of a fifth of a second

// The running scene if it is a T, else its first child that is a T.
template <class T>
T* shown(vl::Scene* scene) {
    // Null is accepted, so callers can pass the running scene unchecked. The search goes one level
    // deep: a layer nested further down is not found.
    if (scene == nullptr) return nullptr;
    if (auto* self = dynamic_cast<T*>(scene)) return self;
    for (vl::Node* child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<T*>(child)) return layer;
    }
    return nullptr;
}

// The demangler allocates its result with malloc, hence std::free as the deleter. When demangling
// fails, the raw type name is returned instead.
std::string demangled(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : type.name();
}

// What a child sees of an element: its colour, shape, decoration and size.
using Look = std::tuple<int, int, int, int>;
Look lookOf(const _ElementUnit* e) {
    return {e->getColor(), e->getShape(), e->getDecotate(), static_cast<int>(std::lround(e->getScale() * 100.f))};
}

// The container has to be visible and itself attached to a parent, so elements of a container
// already taken out of the scene do not count.
bool onScreen(const _ElementUnit* e) {
    const vl::Node* container = e->getParentNode();
    return e->getImage() != nullptr && container != nullptr && container->isVisible() &&
           container->getParent() != nullptr;
}

// A button is there to be touched when it shows, takes touches, has
// finished coming in and its middle is on the screen (a themed result's
// buttons wait idle and enabled below the bottom edge before they rise).
bool readyButton(const vl::ui::Button* button) {
    // Null is a normal argument here: callers pass on the result of a name search and a cast,
    // either of which may come to nothing.
    if (button == nullptr || !button->isVisible() || !button->isEnabled() || button->getParent() == nullptr ||
        button->getNumberOfRunningActions() != 0) {
        return false;
    }
    const vl::Size size = button->getContentSize();
    const vl::Vec2 middle = button->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
    vl::Director* director = vl::Director::getInstance();
    const vl::Vec2 origin = director->getVisibleOrigin();
    const vl::Size visible = director->getVisibleSize();
    return middle.x >= origin.x && middle.x <= origin.x + visible.width && middle.y >= origin.y &&
           middle.y <= origin.y + visible.height;
}

}  // namespace

// m_child exists for the child strategy alone, and the rest of the class tests it to tell the two
// ways of playing apart. The first wait is drawn here, so the child does not act on its first
// frame.
AutoPlayer::AutoPlayer(AutoPlayPlan plan) : m_plan(plan) {
    if (m_plan.strategy == AutoPlayPlan::Strategy::Child) {
        m_child.emplace(m_plan.seed);
        m_waitFrames = m_child->thinkFrames();
    }
}

std::string AutoPlayer::sceneName() {
    vl::Scene* scene = vl::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return "(no scene)";
    if (scene->isTransition()) return "(a transition)";
    // The types are compared exactly, so a class derived from vl::Scene is named itself. A plain
    // vl::Scene is only a wrapper, and the first child that is more than a bare Node or Layer
    // gives the name.
    if (typeid(*scene) != typeid(vl::Scene)) return demangled(typeid(*scene));
    for (vl::Node* child : scene->getChildren()) {
        if (typeid(*child) != typeid(vl::Node) && typeid(*child) != typeid(vl::Layer)) return demangled(typeid(*child));
    }
    return "Scene";
}

// The point is taken in the node's own space and then converted, so the node's scale and place in
// the tree are accounted for.
vl::Vec2 AutoPlayer::middleOf(const vl::Node* node) {
    const vl::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
}

// Goes into the failure text, which is why handlers call look() before they return to wait: it
// names what was missing when the run got stuck.
std::string AutoPlayer::describe() const {
    return "scene " + sceneName() + ", frame " + std::to_string(m_frame) + ", looking for " + m_lookingFor;
}

void AutoPlayer::fail(const std::string& why) {
    // update() returns at once in the failed phase and would not step this finger again, so a
    // gesture under way has to be ended here.
    m_finger.cancel();
    m_failure = why + ": " + describe();
    m_phase = Phase::Failed;
    vlLog("autoplay: %s", m_failure.c_str());
}

void AutoPlayer::tapNode(const vl::Node* node) {
    m_finger.tap(middleOf(node));
    // playResult() measures its wait for the share from this frame, so code that taps through
    // m_finger directly sets it too.
    m_lastGesture = m_frame;
}

void AutoPlayer::dragThrough(const std::vector<vl::Vec2>& points, int framesPerLeg) {
    m_finger.drag(points, framesPerLeg);
    m_lastGesture = m_frame;
}

// Only asks; the caller reports the wrong gesture with countMistake() once it is sure to make it.
// In stage 2 of a mistakes plan two are due, so this holds until two have been counted and the
// answers are right from then on. A stage with no entry yet counts as 0 made.
bool AutoPlayer::wantsMistake(int stage) const {
    const int made = stage >= 0 && static_cast<std::size_t>(stage) < m_mistakesMade.size() ? m_mistakesMade[stage] : 0;
    return made < m_plan.mistakesForStage(stage);
}

void AutoPlayer::countMistake(int stage) {
    if (stage < 0) return;
    // Stages may be counted in any order: the list grows to reach this one, with zeros for those
    // skipped.
    if (m_mistakesMade.size() <= static_cast<std::size_t>(stage)) m_mistakesMade.resize(stage + 1, 0);
    ++m_mistakesMade[stage];
}

void AutoPlayer::update() {
    // These phases stop the frame count and the fingers as well. Done and Failed are final here;
    // Relaunch is left through relaunched().
    if (m_phase == Phase::Done || m_phase == Phase::Failed || m_phase == Phase::Relaunch) return;
    ++m_frame;
    if (vl::Director::getInstance()->isEnding()) {
        // Quitting is the home's two back presses, and only those.
        if (m_child && m_lastBackAtHome && m_frame - m_lastBackAt < 180) {
            ++m_record.quits;
            m_phase = Phase::Relaunch;
            trace("quit", {});
            vlLog("autoplay: frame %ld: the app quit by two back presses at the home (%d so far)", m_frame,
                  m_record.quits);
            return;
        }
        fail("the app quit");
        return;
    }
    // The fingers move before the scene is looked at, so a drag carries on to its end even while a
    // transition runs and the handlers are held back.
    m_finger.update();
    m_secondFinger.update();
    vl::Scene* scene = vl::Director::getInstance()->getRunningScene();
    // A transition is a running scene of its own, so going from one screen to the next passes here
    // twice. m_sceneSince then dates from the arrival of the new screen, not from the start of the
    // change.
    if (scene != m_scene) {
        m_scene = scene;
        m_round = nullptr;  // a new stage scene may sit where the last one was
        m_watchedStage = nullptr;
        m_repeatTaps.clear();  // the child's repeated taps were meant for the last screen
        m_sceneSince = m_frame;
        progress();
        if (scene != nullptr && !scene->isTransition()) vlLog("autoplay: frame %ld: %s", m_frame, sceneName().c_str());
    }
    // Runs ahead of the returns below, so rounds are tallied while a finger is busy and for a
    // child as well. It also comes before the stuck check because a round that finishes counts as
    // progress.
    watchStage(scene);
    if (m_frame - m_lastProgress > m_stuckFrames) {
        fail("nothing moved on");
        return;
    }
    // The child leaves before the busy check because it does its own: its second back press may
    // come while a finger is still down.
    if (m_child) {
        playChild(scene);
        return;
    }
    if (scene == nullptr || scene->isTransition() || m_finger.isBusy()) return;

    if (shown<TitlesScene>(scene) != nullptr) {
        look("the title to end");
    } else if (shown<MainScene>(scene) || shown<MainSceneBg>(scene) || shown<MainSceneYm>(scene)) {
        m_phase = Phase::Home;
        playHome(scene);
    } else if (shown<ChooseScene>(scene) != nullptr) {
        // The mode choice shows both before and after the play. m_sawResult tells the visits
        // apart: the first picks a mode, the one after a result ends the run.
        if (m_sawResult) {
            m_phase = Phase::Done;
            look("nothing: the run is over");
            vlLog("autoplay: %s done after %ld frames", m_plan.describe().c_str(), m_frame);
            return;
        }
        m_phase = Phase::ModeChoice;
        playModeChoice(scene);
    } else if (shown<LoadingScene>(scene) != nullptr) {
        look("the loading to end");
    } else if (shown<StageScene>(scene) != nullptr) {
        m_phase = Phase::Stages;
        playStage(scene);
    } else if (shown<SelStageScene>(scene) != nullptr) {
        look("the stage map to move on");
    } else if (shown<EndScene>(scene) || shown<EndSceneBg>(scene) || shown<EndSceneYm>(scene)) {
        m_phase = Phase::Result;
        // The stars are read once, on the first step that sees the result and before playResult()
        // can confirm it and leave. There is one entry for each stage of the mode.
        if (!m_sawResult) {
            const AppData* data = AppData::getInstance();
            m_outcome.stars.clear();
            for (int s = 0; s < StageDataManager::getTypeStageNumber(m_plan.mode); ++s) {
                m_outcome.stars.push_back(data->getStageStarNum(static_cast<unsigned>(s)));
            }
            m_outcome.level = data->getGameStarLevel();
        }
        m_sawResult = true;
        if (m_onResult) {
            // The callback is moved out and the member cleared before the call, so it runs once
            // and may set a new one without losing it.
            auto callback = std::move(m_onResult);
            m_onResult = nullptr;
            callback();
        }
        playResult(scene);
    } else {
        look("a scene the bot knows");
    }
}

std::string AutoPlayer::describeOutcome() const {
    // The stars are filled in when a scripted run reaches the result, so an empty list means there
    // is none to tell. Otherwise the text is like "stars 3 2 3, level 2".
    if (m_outcome.stars.empty()) return "no result yet";
    std::string text = "stars";
    for (const int stars : m_outcome.stars) text += " " + std::to_string(stars);
    return text + ", level " + std::to_string(m_outcome.level);
}

// The home comes in three forms, and each is touched only once its figure or button is ready. No
// progress is reported for the tap: if it does not lead away from the home, the stuck limit ends
// the run.
void AutoPlayer::playHome(vl::Scene* scene) {
    if (!waited(30)) return;
    if (MainScene* home = shown<MainScene>(scene)) {
        look("Tomko standing by");
        Actor* tomko = home->getTomko();
        // While another animation plays, nothing is tapped and the check is made again on a later
        // step.
        if (tomko != nullptr && tomko->getAnimRunning("standby")) tapNode(tomko);
    } else if (MainSceneBg* biscuitHome = shown<MainSceneBg>(scene)) {
        look("the biscuit standing by");
        Actor* biscuit = biscuitHome->getBinggan();
        if (biscuit != nullptr && biscuit->getAnimRunning("standby")) tapNode(biscuit);
    } else if (MainSceneYm* cornHome = shown<MainSceneYm>(scene)) {
        look("the start button grown");
        vl::ui::Button* start = cornHome->getStartButton();
        if (start != nullptr && start->isEnabled() && start->getScale() >= 1.f) tapNode(start);
    }
}

void AutoPlayer::playModeChoice(vl::Scene* scene) {
    ChooseScene* choose = shown<ChooseScene>(scene);
    look("the character of mode " + std::to_string(m_plan.mode));
    // The characters pop in; let the scene settle before the first touch.
    if (m_frame - m_sceneSince < 30 || !waited(30)) return;
    // Called once, after the scene has settled and before the choice is made, so the callback
    // still finds the mode choice on the screen.
    if (m_onModeChoice) {
        auto callback = std::move(m_onModeChoice);
        m_onModeChoice = nullptr;
        callback();
    }
    for (vl::Node* node : choose->getTouchActors()) {
        auto* actor = dynamic_cast<Actor*>(node);
        // The tag of a character is the number of the mode it starts.
        if (actor == nullptr || actor->getTag() != m_plan.mode || actor->getParent() == nullptr) continue;
        const vl::Size size = actor->getActorSize();
        // The position is treated as the lower left corner of the touch area and is in the
        // parent's space, so it is the parent that converts it.
        m_finger.tap(actor->getParent()->convertToWorldSpace(actor->getPosition() +
                                                             vl::Vec2{size.width * 0.5f, size.height * 0.5f}));
        m_lastGesture = m_frame;
        return;
    }
}

void AutoPlayer::playStage(vl::Scene* scene) {
    StageScene* stage = shown<StageScene>(scene);
    RoundBase* round = stage->getCurRound();
    const int stageIndex = stage->getStageIndex();
    // Makes sure this stage has a counter, starting at 0 and kept across its rounds, since the
    // planned mistakes are counted by stage.
    if (m_mistakesMade.size() <= static_cast<std::size_t>(stageIndex)) m_mistakesMade.resize(stageIndex + 1, 0);
    // Both are compared, because a new round may be allocated at the address of the last one and
    // would then pass for it by pointer alone.
    if (round != m_round || stage->getRoundIndex() != m_roundIndex) {
        m_round = round;
        m_roundIndex = stage->getRoundIndex();
        m_roundAnswered = false;
        // These are pointers to elements of the last round; kept, they could match new elements at
        // the same addresses and leave them unjoined.
        m_joined.clear();
        progress();
    }
    if (round == nullptr) {
        look("a round");
        return;
    }
    // Returns after the round tracking above, so each new round is still noted as progress
    // although nothing is touched.
    if (m_plan.strategy == AutoPlayPlan::Strategy::TimeOuts) {
        look("the round's time to run out (round " + std::to_string(stage->getRoundIndex()) + ")");
        return;
    }
    // The round takes answers once it is open (its clock runs, unless gentle).
    if (!stage->isRoundOpen()) {
        look("round " + std::to_string(stage->getRoundIndex()) + " to open");
        return;
    }
    if (auto* dif = dynamic_cast<RoundDif*>(round)) {
        playDif(dif, stageIndex);
    } else if (auto* line = dynamic_cast<RoundLine*>(round)) {
        playLine(line, stageIndex);
    } else if (auto* sort = dynamic_cast<RoundSort*>(round)) {
        playSort(sort, stageIndex);
    }
}

void AutoPlayer::playDif(RoundDif* round, int stage) {
    // One answer to a round: the flag stays set until playStage() sees the next one.
    if (m_roundAnswered || !waited(kDifPause) || !round->isTouchOpen()) {
        look("the next spot-the-difference round");
        return;
    }
    // The odd one is the element that looks like no other.
    std::map<Look, int> looks;
    for (const auto& e : round->getElements()) {
        if (onScreen(e.get())) ++looks[lookOf(e.get())];
    }
    const _ElementUnit* odd = nullptr;
    const _ElementUnit* other = nullptr;
    for (const auto& e : round->getElements()) {
        if (!onScreen(e.get())) continue;
        // With four elements alike and one different the counts are 4 and 1, and the one counted
        // once is the odd one. The first of the rest is kept for a planned mistake.
        if (looks[lookOf(e.get())] == 1) {
            odd = e.get();
        } else if (other == nullptr) {
            other = e.get();
        }
    }
    look("the element unlike the others");
    // The round is not marked as answered, so the search starts over on a later step.
    if (odd == nullptr) return;
    // With no second element to touch, the right answer is given and the mistake stays due.
    const bool mistake = wantsMistake(stage) && other != nullptr;
    tapNode((mistake ? other : odd)->getImage());
    if (mistake) countMistake(stage);
    m_roundAnswered = true;
    ++m_answers;
    progress();
}

void AutoPlayer::playLine(RoundLine* round, int stage) {
    look("elements that look alike, to join");
    if (!waited(kLinePause)) return;
    // Groups of look-alikes still on the screen, in element order.
    std::map<Look, std::vector<const _ElementUnit*>> groups;
    // The map sorts by look, so this list keeps the order in which the looks were first met.
    std::vector<Look> order;
    for (const auto& e : round->getElements()) {
        if (!onScreen(e.get()) || m_joined.count(e.get()) != 0) continue;
        const Look key = lookOf(e.get());
        // The lookup creates an empty group for a new look, so its key is noted exactly once, just
        // before the first member goes in.
        if (groups[key].empty()) order.push_back(key);
        groups[key].push_back(e.get());
    }
    if (order.empty()) return;
    const std::vector<const _ElementUnit*>& first = groups[order.front()];
    std::vector<vl::Vec2> path;
    path.reserve(first.size());
    for (const _ElementUnit* e : first) path.push_back(middleOf(e->getImage()));
    // A mistake needs a second kind to end on. With three of kind A and two of kind B, the path of
    // three points is cut to the first A and the first B is added.
    if (wantsMistake(stage) && order.size() >= 2) {
        // Start a line and lift it over an element of another kind.
        path.resize(1);
        path.push_back(middleOf(groups[order[1]].front()->getImage()));
        countMistake(stage);
    }
    // Elements may still be on the screen when the next group is sought. Remembering them makes
    // the following call go on to another group.
    for (const _ElementUnit* e : first) m_joined.insert(e);
    dragThrough(path, kFramesPerLeg);
    ++m_answers;
    progress();
}

void AutoPlayer::playSort(RoundSort* round, int stage) {
    look("an element to drop in a bottle");
    if (!waited(kSortPause) || !round->isPlayable()) return;
    const _ElementSortUnit* element = nullptr;
    for (const _ElementSortUnit* e : round->getLiveElements()) {
        const vl::PhysicsBody* body = e->getImage() != nullptr ? e->getImage()->getPhysicsBody() : nullptr;
        // Takes the first element whose physics body is enabled and which is not marked as open
        // back; the others are passed over for now.
        if (body != nullptr && body->isEnabled() && !e->getIsOpenBack()) {
            element = e;
            break;
        }
    }
    if (element == nullptr) return;
    // Each bottle carries the mark of the elements it takes.
    const bool mistake = wantsMistake(stage);
    const Actor* target = nullptr;
    for (const Actor* bottle : round->getBottles()) {
        const bool own = bottle->getUserData() == element->getImage()->getUserData();
        // For a right answer mistake is false, so the first bottle with the same mark is taken.
        // For a mistake it is true, so the first bottle with another mark is taken.
        if (own != mistake) {
            target = bottle;
            break;
        }
    }
    // Nothing has been counted yet, so a planned mistake is still due on the next try.
    if (target == nullptr) return;
    // A node's position is in its parent's space, so the parent converts it. This gives the node's
    // position, not its middle as middleOf() does.
    const auto world = [](const vl::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); };
    dragThrough({world(element->getImage()), world(target)}, 20);
    if (mistake) countMistake(stage);
    ++m_answers;
    progress();
}

void AutoPlayer::playResult(vl::Scene* scene) {
    // The two themed results keep their widgets under a root of their own, so the buttons are
    // sought there. The share panel is sought among the scene's own children instead.
    vl::Node* root = scene;
    if (EndSceneBg* bg = shown<EndSceneBg>(scene)) root = bg->getRoot();
    if (EndSceneYm* ym = shown<EndSceneYm>(scene)) root = ym->getRoot();
    auto* ok = dynamic_cast<vl::ui::Button*>(vl::ui::Helper::seekWidgetByName(root, "OkButton"));
    auto* shareButton = dynamic_cast<vl::ui::Button*>(vl::ui::Helper::seekWidgetByName(root, "ShareButton"));
    ShareWidget* panel = nullptr;
    for (vl::Node* child : scene->getChildren()) {
        if (auto* p = dynamic_cast<ShareWidget*>(child)) panel = p;
    }
    if (!waited(30)) return;

    // Sharing goes one step at a time through NotYet, Asked, Chosen and Closed, and returns after
    // each, so the confirm button is not touched until the share is over. Without a share button,
    // or in a plan that does not share, it goes straight to confirming.
    if (m_plan.share && shareButton != nullptr && m_share != Share::Closed) {
        switch (m_share) {
            case Share::NotYet:
                look("the share button come up");
                if (panel == nullptr && readyButton(shareButton)) {
                    tapNode(shareButton);
                    m_share = Share::Asked;
                    progress();
                }
                return;
            case Share::Asked: {
                look("the share panel's timeline button");
                if (panel == nullptr) return;
                for (Actor* button : panel->getShareButtons()) {
                    // The timeline button is the one with tag 1, and it is touched only once it
                    // stands by; until then the step is repeated.
                    if (button->getTag() != 1 || !button->getAnimRunning("standby")) continue;
                    const vl::Size size = button->getActorSize();
                    // Taken before the tap, so that a higher count later shows that a call has
                    // come since.
                    m_callsBeforeShare = vl::JniHelper::getRecordedCalls().size();
                    m_finger.tap(button->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f}));
                    m_lastGesture = m_frame;
                    m_share = Share::Chosen;
                    progress();
                }
                return;
            }
            case Share::Chosen: {
                look("the share to reach the Java side");
                if (vl::JniHelper::getRecordedCalls().size() > m_callsBeforeShare) {
                    ++m_sharesSent;
                } else if (m_frame - m_lastGesture < 600) {
                    // The screenshot is written on a worker thread in real time.
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    return;
                } else {
                    vlLog("autoplay: the share did not reach the Java side; closing the panel");
                }
                // Reached both when the share got through and when the wait ran out, so a lost
                // share does not stop the run.
                auto* close =
                    panel != nullptr
                        ? dynamic_cast<vl::ui::Button*>(vl::ui::Helper::seekWidgetByName(panel, "closeButton"))
                        : nullptr;
                if (close != nullptr) tapNode(close);
                m_share = Share::Closed;
                progress();
                return;
            }
            case Share::Closed:
                break;
        }
    }
    look("the confirm button come up");
    // A panel still closing holds the confirmation back, even though m_share is already Closed.
    if (panel != nullptr || !readyButton(ok)) return;
    tapNode(ok);
    progress();
}

// --- what became of the rounds ---------------------------------------------------------------

void AutoPlayer::watchStage(vl::Scene* scene) {
    StageScene* stage = scene != nullptr && !scene->isTransition() ? shown<StageScene>(scene) : nullptr;
    if (stage == nullptr) return;
    // On a new stage the present round and error count become the baseline, so nothing from before
    // is charged to its first round.
    if (stage != m_watchedStage) {
        m_watchedStage = stage;
        m_watchedRound = stage->getRoundIndex();
        m_watchedErrors = stage->getErrorTimes();
        m_watchedTimeOut = false;
    }
    // Kept until the round is finished, because the tally is made only later, when the stage's
    // round index has moved on.
    if (stage->isOverTime()) m_watchedTimeOut = true;
    // The stage counts a round up as it moves on from it, the last one too
    // (just before it ends the stage).
    while (m_watchedRound < stage->getRoundIndex()) {
        finishWatchedRound(stage);
        ++m_watchedRound;
        progress();
    }
}

void AutoPlayer::finishWatchedRound(const StageScene* stage) {
    const int type = stage->getTypeIndex();
    // The type is used as an index into the records, which are kept for modes 0 to 2.
    if (type < 0 || type > 2) return;
    const auto t = static_cast<std::size_t>(type);
    // The stage's error count runs on across rounds, so only the rise matters: from a baseline of
    // 3 to 5 means mistakes here, and 5 is the baseline for the next round.
    const bool mistaken = stage->getErrorTimes() > m_watchedErrors;
    ++m_record.roundsFinished[t];
    if (mistaken) ++m_record.roundsWithMistakes[t];
    if (m_watchedTimeOut) ++m_record.roundsTimedOut[t];
    // A round with mistakes that also ran out of time is counted under both, so the three kinds
    // can add up to more than the rounds finished.
    if (!mistaken && !m_watchedTimeOut) ++m_record.roundsClean[t];
    m_watchedErrors = stage->getErrorTimes();
    m_watchedTimeOut = false;
}

// --- the child -----------------------------------------------------------------------------------

void AutoPlayer::relaunched() {
    // Does nothing unless the child has just quit the app, so it cannot disturb a run in progress.
    if (m_phase != Phase::Relaunch) return;
    m_phase = Phase::Launch;
    // The pointers belong to the app that quit. Cleared, they cannot match a new scene or stage
    // that happens to get the same address.
    m_scene = nullptr;
    m_round = nullptr;
    m_watchedStage = nullptr;
    // New fingers carry over no half finished gesture.
    m_finger = BotFinger(1);
    m_secondFinger = BotFinger(2);
    m_repeatTaps.clear();
    m_secondBackIn = -1;
    m_lastBackAtHome = false;
    // The child is not seeded again but goes on from where it was. The frame count, the record,
    // the trace and m_sawResult are kept too, so after a result seen before the quit the next mode
    // choice ends the run.
    m_waitFrames = m_child ? m_child->thinkFrames() : 0;
    progress();
    look("the title to end");
}

// Adds a line such as "MainScene +42 tap 310,205". The frame is counted from the start of the
// scene, so the length of earlier loading does not show in it.
void AutoPlayer::trace(const std::string& what, const vl::Vec2& at) {
    m_trace.push_back(sceneName() + " +" + std::to_string(m_frame - m_sceneSince) + " " + what + " " +
                      std::to_string(static_cast<int>(std::lround(at.x))) + "," +
                      std::to_string(static_cast<int>(std::lround(at.y))));
}

void AutoPlayer::playChild(vl::Scene* scene) {
    if (scene == nullptr || scene->isTransition()) return;
    if (shown<EndScene>(scene) || shown<EndSceneBg>(scene) || shown<EndSceneYm>(scene)) {
        // Counted on the first step that sees a result, not again on each step it stays up.
        if (!m_sawResult) ++m_record.results;
        m_sawResult = true;
        if (m_onResult) {
            auto callback = std::move(m_onResult);
            m_onResult = nullptr;
            callback();
        }
    }
    if (shown<ChooseScene>(scene) != nullptr && m_sawResult) {
        m_phase = Phase::Done;
        look("nothing: the run is over");
        vlLog("autoplay: %s done after %ld frames", m_plan.describe().c_str(), m_frame);
        return;
    }
    // The child's waits count only the frames it could touch something:
    // not the title, not a loading scene (whose length in frames depends on
    // its worker threads), not a transition; so a seed plays one run.
    if (shown<TitlesScene>(scene) != nullptr || shown<LoadingScene>(scene) != nullptr) {
        look("the title or the loading to end");
        return;
    }
    // Below zero means no second press is pending. Set to 20, it counts down over twenty passes,
    // presses on the next and is left at -1, which switches it off.
    if (m_secondBackIn >= 0 && m_secondBackIn-- == 0) {
        childBack(scene);
        return;
    }
    if (m_finger.isBusy()) return;
    if (!m_repeatTaps.empty()) {
        // Only the tap at the front counts down, and only while the finger is free. With 8 it
        // waits eight passes and taps on the ninth; the next in line starts its own count after
        // that.
        if (m_repeatTaps.front().first-- > 0) return;
        const vl::Vec2 at = m_repeatTaps.front().second;
        m_repeatTaps.erase(m_repeatTaps.begin());
        m_finger.tap(at);
        ++m_record.touches;
        trace("tap again", at);
        return;
    }
    look("the next touch (in " + std::to_string(m_waitFrames) + " frames)");
    if (m_waitFrames-- > 0) return;
    // The next wait is drawn before the act. The draws from m_child follow one another in a fixed
    // order for a seed, so adding, dropping or moving one changes the rest of the run.
    m_waitFrames = m_child->thinkFrames();
    m_lastGesture = m_frame;
    switch (m_child->nextAct()) {
        case ChildHand::Act::Back:
            childBack(scene);
            // A second press is considered only after one at the home, where two presses quit the
            // app. Elsewhere pressesAgain() is not even drawn.
            if (m_lastBackAtHome && m_child->pressesAgain()) m_secondBackIn = 20;
            return;
        case ChildHand::Act::Music:
            if (childMusic(scene)) return;
            // No music button on this screen: the child aims at something instead of losing its
            // turn.
            break;
        case ChildHand::Act::Stray:
            childStray();
            return;
        case ChildHand::Act::TwoFingers: {
            auto* director = vl::Director::getInstance();
            const vl::Size size = director->getVisibleSize();
            const vl::Vec2 at = m_child->anywhere(director->getVisibleOrigin(), {size.width, size.height});
            // A drag from a point to itself holds the second finger still for 20 to 59 frames,
            // while the first finger goes on to aim below.
            m_secondFinger.drag({at, at}, 20 + m_child->below(40));
            ++m_record.touches;
            trace("second finger", at);
            break;
        }
        case ChildHand::Act::Aim:
            break;
    }
    childAim(scene);
}

void AutoPlayer::childTap(const vl::Vec2& target, float reach) {
    const vl::Vec2 at = m_child->land(target, reach);
    m_finger.tap(at);
    ++m_record.touches;
    trace("tap", at);
    const int taps = m_child->taps();
    // The first tap is already made, so a count of 3 queues two more. They land around the point
    // actually touched, not the target, and within a fifth of the reach.
    for (int k = 1; k < taps; ++k) m_repeatTaps.emplace_back(8, m_child->land(at, reach * 0.2f));
}

void AutoPlayer::childDrag(const std::vector<vl::Vec2>& points, float reach, int framesPerLeg) {
    const std::vector<vl::Vec2> path = m_child->drag(points, reach);
    // An empty path makes no gesture, so it is neither counted as a touch nor traced.
    if (path.empty()) return;
    m_finger.drag(path, framesPerLeg);
    ++m_record.touches;
    trace("drag " + std::to_string(path.size()), path.back());
}

// Touches a point anywhere in the visible area. It also stands in wherever the child finds nothing
// to aim at, so its turn still makes a touch.
void AutoPlayer::childStray() {
    auto* director = vl::Director::getInstance();
    const vl::Size size = director->getVisibleSize();
    const vl::Vec2 at = m_child->anywhere(director->getVisibleOrigin(), {size.width, size.height});
    m_finger.tap(at);
    ++m_record.touches;
    trace("stray", at);
}

void AutoPlayer::childBack(vl::Scene* scene) {
    // Where and when are noted before the key is sent, since the press may itself change the
    // scene. update() needs both to tell a quit by the child from a failure.
    m_lastBackAtHome = shown<MainScene>(scene) || shown<MainSceneBg>(scene) || shown<MainSceneYm>(scene);
    m_lastBackAt = m_frame;
    ++m_record.backPresses;
    trace("back", {});
    vl::InputRouter& input = vl::Director::getInstance()->getInputRouter();
    input.keyPressed(vl::KeyCode::BACK);
    input.keyReleased(vl::KeyCode::BACK);
}

// Returns false without a touch when the button is missing or hidden, and the caller then aims
// elsewhere. The reach is half the shorter side of the button.
bool AutoPlayer::childMusic(vl::Scene* scene) {
    // The note at the top right of the mode choice, the stage maps and the stages.
    const vl::Node* music = scene->getChildByName(CornerButtons::kMusicButtonName);
    if (music == nullptr || !music->isVisible()) return false;
    ++m_record.musicPresses;
    const vl::Size size = music->getContentSize();
    childTap(middleOf(music), std::min(size.width, size.height) * 0.5f);
    return true;
}

void AutoPlayer::childAim(vl::Scene* scene) {
    if (MainScene* home = shown<MainScene>(scene)) {
        // Unlike playHome(), this does not wait for the figure to stand by, so the child may well
        // touch too early and has to try again.
        if (const Actor* tomko = home->getTomko()) childTap(middleOf(tomko), 90.f);
    } else if (MainSceneBg* biscuitHome = shown<MainSceneBg>(scene)) {
        if (const Actor* biscuit = biscuitHome->getBinggan()) childTap(middleOf(biscuit), 90.f);
    } else if (MainSceneYm* cornHome = shown<MainSceneYm>(scene)) {
        if (const vl::Node* start = cornHome->getStartButton()) childTap(middleOf(start), 80.f);
    } else if (ChooseScene* choose = shown<ChooseScene>(scene)) {
        for (vl::Node* node : choose->getTouchActors()) {
            auto* actor = dynamic_cast<Actor*>(node);
            if (actor == nullptr || actor->getTag() != m_plan.mode || actor->getParent() == nullptr) continue;
            // Someone shows the child which one; it still lands anywhere on
            // the middle of it (its touch area is its size from its position).
            const vl::Size size = actor->getActorSize();
            // The area runs from 30% to 70% of each side: for a figure 200 wide at x 100, from 160
            // to 240.
            const vl::Vec2 local = m_child->anywhere(actor->getPosition() + vl::Vec2{size.width, size.height} * 0.3f,
                                                     vl::Vec2{size.width, size.height} * 0.4f);
            const vl::Vec2 at = actor->getParent()->convertToWorldSpace(local);
            m_finger.tap(at);
            ++m_record.touches;
            trace("tap", at);
            return;
        }
        childStray();
    } else if (StageScene* stage = shown<StageScene>(scene)) {
        childRound(stage);
    } else if (shown<EndScene>(scene) || shown<EndSceneBg>(scene) || shown<EndSceneYm>(scene)) {
        vl::Node* root = scene;
        if (EndSceneBg* bg = shown<EndSceneBg>(scene)) root = bg->getRoot();
        if (EndSceneYm* ym = shown<EndSceneYm>(scene)) root = ym->getRoot();
        ShareWidget* panel = nullptr;
        for (vl::Node* child : scene->getChildren()) {
            if (auto* p = dynamic_cast<ShareWidget*>(child)) panel = p;
        }
        // An open share panel has to be closed first. Otherwise the child goes for the share
        // button a quarter of the time and confirms the rest.
        const char* name = panel != nullptr ? "closeButton" : m_child->chance(0.25) ? "ShareButton" : "OkButton";
        const vl::Node* button = vl::ui::Helper::seekWidgetByName(panel != nullptr ? panel : root, name);
        // Visibility is the only test, so a button still coming in may be touched too early, which
        // readyButton() prevents for the scripted bot.
        if (button == nullptr || !button->isVisible()) {
            childStray();
            return;
        }
        const vl::Size size = button->getContentSize();
        childTap(middleOf(button), std::min(size.width, size.height) * 0.5f);
    } else {
        childStray();
    }
}

// Plays the same three kinds of round as the scripted bot, but picks by chance and misses by up to
// a reach taken from the image's size. What it did before is not remembered, so it may try the
// same elements again.
void AutoPlayer::childRound(StageScene* stage) {
    RoundBase* round = stage->getCurRound();
    // Before the round opens (the figures coming in) a child touches anyway.
    if (round == nullptr || !stage->isRoundOpen()) {
        childStray();
        return;
    }
    const auto reachOf = [](const vl::Node* image) {
        const vl::Size size = image->getContentSize();
        // The scale's sign is dropped because a mirrored image has a negative one. An image of 80
        // by 60 at scale -0.5 gives 30 * 0.5 = 15.
        return std::min(size.width, size.height) * 0.5f * std::fabs(image->getScaleX());
    };
    if (auto* dif = dynamic_cast<RoundDif*>(round)) {
        // Mostly the one unlike the others; sometimes any of them.
        std::map<Look, int> looks;
        std::vector<const _ElementUnit*> shownElements;
        for (const auto& e : dif->getElements()) {
            if (!onScreen(e.get())) continue;
            ++looks[lookOf(e.get())];
            shownElements.push_back(e.get());
        }
        if (shownElements.empty()) return childStray();
        // The random pick stands unless the chance below replaces it with the odd one. With five
        // elements the odd one is touched with a chance of 0.7 + 0.3 / 5 = 0.76. If none is
        // unique, the random pick stays.
        const _ElementUnit* pick =
            shownElements[static_cast<std::size_t>(m_child->below(static_cast<int>(shownElements.size())))];
        if (m_child->chance(0.7)) {
            for (const _ElementUnit* e : shownElements) {
                if (looks[lookOf(e)] == 1) pick = e;
            }
        }
        childTap(middleOf(pick->getImage()), reachOf(pick->getImage()));
    } else if (auto* line = dynamic_cast<RoundLine*>(round)) {
        // A group of look-alikes, usually the first: a drag through them.
        std::map<Look, std::vector<const _ElementUnit*>> groups;
        std::vector<Look> order;
        for (const auto& e : line->getElements()) {
            if (!onScreen(e.get())) continue;
            const Look key = lookOf(e.get());
            if (groups[key].empty()) order.push_back(key);
            groups[key].push_back(e.get());
        }
        if (order.empty()) return childStray();
        // The first group can also come up in the random draw: with three groups its chance is 0.6
        // + 0.4 / 3, about 0.73.
        const Look key = m_child->chance(0.6)
                             ? order.front()
                             : order[static_cast<std::size_t>(m_child->below(static_cast<int>(order.size())))];
        std::vector<vl::Vec2> points;
        for (const _ElementUnit* e : groups[key]) points.push_back(middleOf(e->getImage()));
        // A group of one gets its point twice, so the drag still has a start and an end.
        if (points.size() == 1) points.push_back(points.front());
        childDrag(points, reachOf(groups[key].front()->getImage()), 25 + m_child->below(20));
    } else if (auto* sort = dynamic_cast<RoundSort*>(round)) {
        // Any floating element, mostly to its own bottle.
        std::vector<const _ElementSortUnit*> free;
        for (const _ElementSortUnit* e : sort->getLiveElements()) {
            const vl::PhysicsBody* body = e->getImage() != nullptr ? e->getImage()->getPhysicsBody() : nullptr;
            // The same test as in playSort(), but all that pass are collected, so that the child
            // can choose among them.
            if (body != nullptr && body->isEnabled() && !e->getIsOpenBack()) free.push_back(e);
        }
        const std::vector<Actor*>& bottles = sort->getBottles();
        if (free.empty() || bottles.empty()) return childStray();
        const _ElementSortUnit* element = free[static_cast<std::size_t>(m_child->below(static_cast<int>(free.size())))];
        // A random bottle first, replaced by the element's own with a chance of 0.7. With three
        // bottles, one of them its own, that one is chosen with 0.7 + 0.3 / 3 = 0.8.
        const Actor* target = bottles[static_cast<std::size_t>(m_child->below(static_cast<int>(bottles.size())))];
        if (m_child->chance(0.7)) {
            for (const Actor* bottle : bottles) {
                if (bottle->getUserData() == element->getImage()->getUserData()) target = bottle;
            }
        }
        const auto world = [](const vl::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); };
        // One leg of 30 to 59 frames, slower than the 20 frames of the scripted bot.
        childDrag({world(element->getImage()), world(target)}, reachOf(element->getImage()), 30 + m_child->below(30));
    } else {
        childStray();
    }
}
