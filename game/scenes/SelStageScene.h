#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <vl/scene/Scene.h>

class Actor;

// One stage marker of the map: up to three actors (slot 2 shows the stars).
struct _StageUnit {
    std::array<Actor*, 3> actors{};  // not owned: children of the "stage" node; null = no slot
    std::int32_t num = 3;
};

// The star pictures of a stage by its star count.
struct STAR_GAF_STAR_UNIT {
    std::string passAlias;  // the stars arriving
    std::string doneAlias;  // the stars at rest ("" plays nothing)
};

// The map of one mode's stages, shown after each stage: earlier stages rest
// as complete with their stars, the stage just played passes and its stars
// fall in, and then the map moves on by itself (Player::nextStage). The back
// button and the back key return to the mode choice and drop the run's stars.
//
// Everything comes from "res/json/selStage/selStage%03d.json" and the scene
// file it names; the file's preloads are released when the scene goes, or
// earlier, just before it opens the next scene, so that the next scene can
// load the same sprite sheets again without having them taken away.
class SelStageScene : public vl::Scene {
public:
    static const std::array<STAR_GAF_STAR_UNIT, 4> s_starUnits;
    static constexpr const char* kStatePass = "state_pass";
    static constexpr const char* kStateComplete = "state_complete";

    [[nodiscard]] static SelStageScene* createWithStageConfig(const std::string& path);
    ~SelStageScene() override;

    // Stores the path; the file is read when the scene enters.
    virtual bool initWithStageConfig(const std::string& path);
    void onEnter() override;

    void initLayer();
    void updateStage();
    void updateBtnState(int index);
    void initKeypadCallback();
    // Drops the run's stars and opens the mode choice (out-in progress 0.2 s).
    void backToChooseScene();

    // --- what tests and tools read ------------------------------------------------
    [[nodiscard]] const std::vector<_StageUnit>& getStageUnits() const { return m_stageUnits; }
    [[nodiscard]] const std::string& getConfigFile() const { return m_configFile; }
    [[nodiscard]] std::int32_t getTypeIndex() const { return m_typeIndex; }
    [[nodiscard]] const std::set<std::string>& getGafFiles() const { return m_gafFiles; }
    [[nodiscard]] const std::set<std::string>& getImgFiles() const { return m_imgFiles; }
    [[nodiscard]] const std::set<std::string>& getPlistFiles() const { return m_plistFiles; }
    [[nodiscard]] bool isLeaving() const { return m_leaving; }

protected:
    SelStageScene() = default;

private:
    // The slot's actor, or null when the record or the slot is missing.
    [[nodiscard]] Actor* slot(std::size_t record, std::size_t index) const;
    // Plays `alias` once on `actor` and calls `next` when it ends; calls
    // `next` at once when the actor, its animation or the alias is missing,
    // so a broken asset never stops the chain.
    void playThen(Actor* actor, const std::string& alias, std::function<void()> next);
    void passGoal(std::size_t record);
    void goNextStage();
    void releasePreloads();

    std::vector<_StageUnit> m_stageUnits;
    std::string m_configFile;
    std::int32_t m_typeIndex = -1;
    std::set<std::string> m_gafFiles;
    std::set<std::string> m_imgFiles;
    std::set<std::string> m_plistFiles;
    bool m_built = false;
    bool m_leaving = false;
    bool m_released = false;
};
