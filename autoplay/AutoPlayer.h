#pragma once

#include <vl/math/Vec2.h>

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "AutoPlayPlan.h"
#include "BotFinger.h"
#include "ChildHand.h"

class RoundBase;
class RoundDif;
class RoundLine;
class RoundSort;
class StageScene;
class _ElementUnit;
namespace vl {
class Node;
class Scene;
}  // namespace vl

// A player bot that plays a whole run of one mode like a child, through
// touches only: title, home (touch Tomko), the mode choice (touch the mode's
// character), every stage, the stage maps, the result (share if planned,
// then confirm) and back on the mode choice. It reads the scene graph to
// find where to touch and what the screen shows (which element is unlike the
// others, which look alike, which bottle carries an element's mark) and
// never calls the game to answer.
//
// Call update() once after every frame of the director. It never steps the
// director itself, so the tests, the soak tool and the shell drive it the
// same way. When nothing moves on for `stuckSeconds` of frames in one scene
// the bot gives up and says where it was and what it was looking for.
//
// The child strategy plays as a young child does (ChildHand): it waits
// seconds before each touch, lands beside what it aims at, repeats taps,
// puts two fingers down, drags short or off the way, presses the music
// button and now and then the back key. Pressing the back key twice at the
// home quits the app: the bot counts that and asks its caller for a fresh
// launch (wantsRelaunch, then relaunched); any other end of the app is a
// failure. Everything it does goes into a trace, so that two runs of one
// seed can be compared.
class AutoPlayer {
public:
    enum class Phase { Launch, Home, ModeChoice, Stages, Result, Relaunch, Done, Failed };

    // What became of the rounds the bot saw, by game type, and the child's
    // mischief. A round is finished when its stage moved on from it (not
    // when it was left by the back key); clean ones had no wrong answer and
    // did not run out of time.
    struct Record {
        std::array<int, 3> roundsFinished{};
        std::array<int, 3> roundsClean{};
        std::array<int, 3> roundsWithMistakes{};
        std::array<int, 3> roundsTimedOut{};
        int results = 0;  // result scenes reached
        int quits = 0;    // the home's two back presses
        int backPresses = 0;
        int musicPresses = 0;
        int touches = 0;  // taps and drags, second fingers included
    };

    explicit AutoPlayer(AutoPlayPlan plan);

    void update();

    [[nodiscard]] Phase getPhase() const { return m_phase; }
    [[nodiscard]] bool isDone() const { return m_phase == Phase::Done; }
    [[nodiscard]] bool hasFailed() const { return m_phase == Phase::Failed; }
    // "scene StageScene, frame 812, looking for ...": where the bot is now.
    [[nodiscard]] std::string describe() const;
    [[nodiscard]] const std::string& getFailure() const { return m_failure; }
    [[nodiscard]] const AutoPlayPlan& getPlan() const { return m_plan; }
    [[nodiscard]] long getFrame() const { return m_frame; }

    // What the bot did: wrong answers made per stage (by the stage index
    // the stage scene showed), shares sent, rounds it answered.
    [[nodiscard]] const std::vector<int>& getMistakesMade() const { return m_mistakesMade; }
    [[nodiscard]] int getSharesSent() const { return m_sharesSent; }
    [[nodiscard]] int getAnswers() const { return m_answers; }
    [[nodiscard]] const Record& getRecord() const { return m_record; }
    // The child's touches and key presses, one line each: the scene, the
    // frame since it showed, what and where.
    [[nodiscard]] const std::vector<std::string>& getTrace() const { return m_trace; }

    // The app was quit by the home's two back presses: the caller destroys it
    // and launches it anew, then calls relaunched().
    [[nodiscard]] bool wantsRelaunch() const { return m_phase == Phase::Relaunch; }
    void relaunched();

    // The run's result as the result scene first showed it: the stars of every
    // stage of the mode (by stage index) and the star level. Empty stars and
    // level 0 until then (the confirm on the result clears the game's own).
    struct Outcome {
        std::vector<int> stars;
        int level = 0;
    };
    [[nodiscard]] const Outcome& getOutcome() const { return m_outcome; }
    // "stars 3 3 2 3, level 2" ("no result yet" before the result scene).
    [[nodiscard]] std::string describeOutcome() const;

    // Called once, on the mode choice before the bot touches a mode.
    void setOnModeChoice(std::function<void()> callback) { m_onModeChoice = std::move(callback); }
    // Called once, when the result scene first shows (before any touch on it).
    void setOnResult(std::function<void()> callback) { m_onResult = std::move(callback); }
    // Frames without progress in one scene before the bot gives up (default 480 s).
    void setStuckSeconds(float seconds) { m_stuckFrames = static_cast<long>(seconds * 60.f); }

    // The name of what the running scene shows ("StageScene", "EndScene", ...).
    [[nodiscard]] static std::string sceneName();
    // The world point at the middle of a node's content.
    [[nodiscard]] static vl::Vec2 middleOf(const vl::Node* node);

private:
    void look(const std::string& what) { m_lookingFor = what; }
    void fail(const std::string& why);
    void progress() { m_lastProgress = m_frame; }
    [[nodiscard]] bool waited(int frames) const { return m_frame - m_lastGesture >= frames; }

    void playHome(vl::Scene* scene);
    void playModeChoice(vl::Scene* scene);
    void playStage(vl::Scene* scene);
    void playDif(RoundDif* round, int stage);
    void playLine(RoundLine* round, int stage);
    void playSort(RoundSort* round, int stage);
    void playResult(vl::Scene* scene);
    void tapNode(const vl::Node* node);
    void dragThrough(const std::vector<vl::Vec2>& points, int framesPerLeg);
    [[nodiscard]] bool wantsMistake(int stage) const;
    void countMistake(int stage);
    void watchStage(vl::Scene* scene);
    void finishWatchedRound(const StageScene* stage);

    // The child strategy.
    void playChild(vl::Scene* scene);
    void childAim(vl::Scene* scene);
    void childRound(StageScene* stage);
    void childTap(const vl::Vec2& target, float reach);
    void childDrag(const std::vector<vl::Vec2>& points, float reach, int framesPerLeg);
    void childStray();
    void childBack(vl::Scene* scene);
    [[nodiscard]] bool childMusic(vl::Scene* scene);
    void trace(const std::string& what, const vl::Vec2& at);

    AutoPlayPlan m_plan;
    BotFinger m_finger;
    Phase m_phase = Phase::Launch;
    long m_frame = 0;
    long m_lastProgress = 0;
    long m_lastGesture = -1000;
    long m_stuckFrames = 480 * 60;
    long m_sceneSince = 0;
    const vl::Scene* m_scene = nullptr;
    std::string m_lookingFor = "the title to end";
    std::string m_failure;
    std::function<void()> m_onModeChoice;
    std::function<void()> m_onResult;
    bool m_sawResult = false;
    Outcome m_outcome;

    // Stage play.
    // The round the memory below is about; compared, never used. A new round
    // may be allocated where the last one was, so its number in the stage
    // tells them apart too.
    const RoundBase* m_round = nullptr;
    unsigned m_roundIndex = 0;
    bool m_roundAnswered = false;
    std::set<const _ElementUnit*> m_joined;  // line: elements already lined or spoiled
    std::vector<int> m_mistakesMade;
    int m_answers = 0;

    // Result.
    enum class Share { NotYet, Asked, Chosen, Closed };
    Share m_share = Share::NotYet;
    std::size_t m_callsBeforeShare = 0;
    int m_sharesSent = 0;

    // What the bot saw of the stage being played (see Record).
    const StageScene* m_watchedStage = nullptr;  // compared, never used
    unsigned m_watchedRound = 0;
    int m_watchedErrors = 0;
    bool m_watchedTimeOut = false;
    Record m_record;

    // The child.
    std::optional<ChildHand> m_child;
    BotFinger m_secondFinger{2};
    int m_waitFrames = 0;                                // until the next touch, counted while it could touch
    std::vector<std::pair<int, vl::Vec2>> m_repeatTaps;  // frames to wait, point
    int m_secondBackIn = -1;                             // frames to a second back press at the home
    long m_lastBackAt = -100000;
    bool m_lastBackAtHome = false;
    std::vector<std::string> m_trace;
};
