#pragma once

#include <string>
#include <vector>

#include "vl/math/Vec2.h"

// The configuration of one stage, read from its JSON file by
// StageDataManager, which owns every record for the whole run of the process.
// Read-only for the stage scene and the rounds.
class StageData {
public:
    StageData() = default;
    virtual ~StageData() = default;

    // The file the record was read from (empty for a record made in code).
    [[nodiscard]] const std::string& getFile() const { return m_file; }
    [[nodiscard]] int getStageIndex() const { return m_stageIndex; }
    [[nodiscard]] int getTypeIndex() const { return m_typeIndex; }
    // Editor scene file of the stage's background.
    [[nodiscard]] const std::string& getCsbFile() const { return m_csbFile; }
    [[nodiscard]] const std::vector<std::string>& getImgsFile() const { return m_imgsFile; }
    [[nodiscard]] const std::vector<std::string>& getGafsFile() const { return m_gafsFile; }
    [[nodiscard]] const std::vector<std::string>& getPlistsFile() const { return m_plistsFile; }
    [[nodiscard]] int getRoundNum() const { return m_roundNum; }
    // Seconds for the whole stage.
    [[nodiscard]] float getPassStageLimitTime() const { return m_passStageLimitTime; }
    [[nodiscard]] int getPassType() const { return m_passType; }
    [[nodiscard]] int getPassFactor() const { return m_passFactor; }
    // Number of layout variants ("factorInfoes" entries).
    [[nodiscard]] unsigned getFactorInfoNum() const { return m_factorInfoNum; }
    [[nodiscard]] int getElementNum() const { return m_elementNum; }

    // True when round < round count (so false for every round when the count is 0 or less).
    [[nodiscard]] bool hasRound(unsigned round) const;

    // The variant's list, or null when the whole list of that kind is empty.
    [[nodiscard]] const std::vector<unsigned>* getRoundElementColorInfoes(unsigned variant) const;
    [[nodiscard]] const std::vector<unsigned>* getRoundElementShapeInfoes(unsigned variant) const;
    [[nodiscard]] const std::vector<unsigned>* getRoundElementSizeInfoes(unsigned variant) const;
    [[nodiscard]] const std::vector<unsigned>* getRoundElementDecotateInfoes(unsigned variant) const;
    // The variant's candidate positions, or null when there are none.
    [[nodiscard]] const std::vector<vl::Vec2>* getPoses(unsigned variant) const;
    // The i-th position of the variant; throws std::out_of_range past the end.
    [[nodiscard]] const vl::Vec2& getPos(unsigned variant, unsigned i) const;

private:
    friend class StageDataManager;

    std::string m_file;
    int m_stageIndex = 0;
    int m_typeIndex = 0;
    std::string m_csbFile;
    std::vector<std::string> m_imgsFile;
    std::vector<std::string> m_gafsFile;
    std::vector<std::string> m_plistsFile;
    int m_roundNum = 0;
    float m_passStageLimitTime = 0.f;
    std::vector<std::vector<unsigned>> m_colorInfoes;
    std::vector<std::vector<unsigned>> m_shapeInfoes;
    std::vector<std::vector<unsigned>> m_sizeInfoes;
    std::vector<std::vector<unsigned>> m_decotateInfoes;
    std::vector<std::vector<vl::Vec2>> m_poses;
    int m_passType = 0;
    int m_passFactor = -1;
    unsigned m_factorInfoNum = 0;
    int m_elementNum = 0;
};
