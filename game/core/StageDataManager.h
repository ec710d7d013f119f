#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/StageData.h"

// The index of the stage files and the cache of the stages loaded so far
// (one instance for the process). The records live until the process ends;
// callers keep plain pointers to them.
class StageDataManager {
public:
    static StageDataManager* getInstance();
    virtual ~StageDataManager();

    StageDataManager(const StageDataManager&) = delete;
    StageDataManager& operator=(const StageDataManager&) = delete;

    // Refills the index from "res/json/stage/stageConfig.json".
    void loadStageConfig();
    // The file of (type, stage); empty when the index does not list it.
    [[nodiscard]] std::string getStageConfigFile(int type, int stage) const;
    // The cached record, or null.
    [[nodiscard]] StageData* getStageData(unsigned type, unsigned stage) const;
    // Reads a stage file into a new record, caches it under the file's own
    // "typeIndex" and "stageIndex" and returns it. A missing or unparsable
    // file, or one that holds no object, gives a record of defaults (no
    // rounds), which is not cached.
    StageData* loadStageDataWithJson(const std::string& file);
    // Stores a record under (type, stage). The cache owns it from then on; a
    // record it replaces stays alive, since callers may still point at it.
    void setStageData(unsigned type, unsigned stage, StageData* data);
    // Stages of a game type: 7, 5 and 4 for types 0, 1 and 2; 0 for any other.
    [[nodiscard]] static int getTypeStageNumber(int type);

protected:
    StageDataManager() = default;

private:
    std::map<int, std::map<int, std::string>> m_stageFiles;
    std::map<unsigned, std::map<unsigned, StageData*>> m_stageData;
    // Every record ever handed to the cache, so none leaks and none dangles.
    std::vector<std::unique_ptr<StageData>> m_records;
};
