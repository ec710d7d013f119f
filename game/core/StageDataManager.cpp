/*
 * Reads the stage configuration and keeps the stage records. Two separate tables are held:
 * m_stageFiles tells which file describes a stage, and m_stageData caches the records by type and
 * stage. loadStageConfig fills the first, getStageConfigFile looks a path up in it, and
 * loadStageDataWithJson turns such a file into a record and caches it. m_records owns the records,
 * so the cache and the callers hold plain pointers.
 */
#include "core/StageDataManager.h"

#include <algorithm>
#include <array>

#include "core/JsonReader.h"
#include "vl/base/Log.h"

namespace {

// Indexed by game type: type 1 has 5 stages. These counts do not come from the configuration file,
// so a change in the number of stages has to be made in both places.
constexpr std::array<int, 3> kStagesPerType = {7, 5, 4};
constexpr const char* kStageConfigFile = "res/json/stage/stageConfig.json";

}  // namespace

StageDataManager* StageDataManager::getInstance() {
    static StageDataManager instance;
    return &instance;
}

StageDataManager::~StageDataManager() = default;

void StageDataManager::loadStageConfig() {
    // Cleared before reading, so a reload replaces the table, and a missing or broken file leaves
    // it empty.
    m_stageFiles.clear();
    const JsonReader json(kStageConfigFile);
    const rapidjson::Value& root = json.getDocument();
    // The reader has already logged a missing or broken file; without this test isArray would log
    // a second line for it.
    if (root.IsNull()) return;
    if (!json.isArray(root, "(root)")) return;
    for (rapidjson::SizeType p = 0; p < root.Size(); ++p) {
        const std::string where = "[" + std::to_string(p) + "]";
        std::map<int, std::string> stages;
        if (json.isArray(root[p], where)) {
            for (rapidjson::SizeType k = 0; k < root[p].Size(); ++k) {
                const rapidjson::Value& entry = root[p][k];
                const std::string at = where + "[" + std::to_string(k) + "]";
                if (!json.isObject(entry, at)) continue;
                // The stage number is the entry's own "index", not its place k in the array, which
                // serves only the log lines.
                const std::optional<int> index = json.getInt(entry, "index");
                const std::optional<std::string> file = json.getString(entry, "file");
                // An entry without a usable index or file names no stage.
                if (!index || !file) continue;
                stages.emplace(*index, *file);  // the first entry for an index wins
            }
        }
        // A malformed entry still takes its position, so later game types keep theirs.
        m_stageFiles.emplace(static_cast<int>(p), std::move(stages));
    }
}

std::string StageDataManager::getStageConfigFile(int type, int stage) const {
    // A negative type turns into a huge unsigned value and is refused here along with types past
    // the end.
    if (static_cast<unsigned>(type) >= m_stageFiles.size()) return {};
    const auto typeIt = m_stageFiles.find(type);
    if (typeIt == m_stageFiles.end()) return {};
    const auto stageIt = typeIt->second.find(stage);
    return stageIt == typeIt->second.end() ? std::string{} : stageIt->second;
}

// Only looks in the cache and never loads: null means no record has been set for that type and
// stage.
StageData* StageDataManager::getStageData(unsigned type, unsigned stage) const {
    const auto typeIt = m_stageData.find(type);
    if (typeIt == m_stageData.end()) return nullptr;
    const auto stageIt = typeIt->second.find(stage);
    return stageIt == typeIt->second.end() ? nullptr : stageIt->second;
}

// Does not return null: even an unreadable file gives a record with default values. Each call
// reads the file anew and adds another record, and a readable one takes over the cache entry of
// its type and stage.
StageData* StageDataManager::loadStageDataWithJson(const std::string& file) {
    const JsonReader json(file);
    const rapidjson::Value& root = json.getDocument();
    auto record = std::make_unique<StageData>();
    StageData& data = *record;
    data.m_file = file;

    // Each field falls back to the value StageData starts with, so an absent "passFactor" stays -1
    // while the other numbers stay 0.
    data.m_typeIndex = json.getInt(root, "typeIndex").value_or(data.m_typeIndex);
    data.m_stageIndex = json.getInt(root, "stageIndex").value_or(data.m_stageIndex);
    data.m_roundNum = json.getInt(root, "roundNum").value_or(data.m_roundNum);
    data.m_elementNum = json.getInt(root, "elementNum").value_or(data.m_elementNum);
    data.m_passType = json.getInt(root, "passType").value_or(data.m_passType);
    data.m_passFactor = json.getInt(root, "passFactor").value_or(data.m_passFactor);
    data.m_csbFile = json.getString(root, "csb").value_or(data.m_csbFile);

    auto readStrings = [&](const char* key, std::vector<std::string>& out) {
        const rapidjson::Value* list = json.getArray(root, key);
        if (list == nullptr) return;
        for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
            // An element that is no string is dropped and the rest move up: ["a", 3, "b"] gives
            // two names.
            if (auto s = json.asString((*list)[i], std::string(key) + "[" + std::to_string(i) + "]")) {
                out.push_back(std::move(*s));
            }
        }
    };
    readStrings("imgsFile", data.m_imgsFile);
    readStrings("gafsFile", data.m_gafsFile);
    readStrings("plistsFile", data.m_plistsFile);

    if (const rapidjson::Value* variants = json.getArray(root, "factorInfoes")) {
        // Counts every entry of the array, malformed ones included.
        data.m_factorInfoNum = variants->Size();
        // The order is the file's format: within a variant, list 0 holds colours, 1 shapes, 2
        // sizes and 3 the decotate values.
        std::vector<std::vector<unsigned>>* kinds[4] = {&data.m_colorInfoes, &data.m_shapeInfoes, &data.m_sizeInfoes,
                                                        &data.m_decotateInfoes};
        for (rapidjson::SizeType v = 0; v < variants->Size(); ++v) {
            const rapidjson::Value& variant = (*variants)[v];
            const std::string where = "factorInfoes[" + std::to_string(v) + "]";
            if (!json.isArray(variant, where)) continue;
            // A variant with fewer than four lists fills only the first kinds, and lists past the
            // fourth are ignored, which keeps the index inside kinds.
            for (rapidjson::SizeType kind = 0; kind < std::min<rapidjson::SizeType>(variant.Size(), 4); ++kind) {
                const rapidjson::Value& values = variant[kind];
                const std::string at = where + "[" + std::to_string(kind) + "]";
                if (!json.isArray(values, at)) continue;
                std::vector<unsigned> list;
                for (rapidjson::SizeType i = 0; i < values.Size(); ++i) {
                    if (auto n = json.asUnsigned(values[i], at + "[" + std::to_string(i) + "]")) list.push_back(*n);
                }
                // A kind that is empty in every variant thus keeps an empty outer list, and
                // StageData's getter for it returns null.
                if (!list.empty()) kinds[kind]->push_back(std::move(list));
            }
        }
    }

    if (const rapidjson::Value* variants = json.getArray(root, "factorsPos")) {
        for (rapidjson::SizeType v = 0; v < variants->Size(); ++v) {
            const rapidjson::Value& variant = (*variants)[v];
            const std::string where = "factorsPos[" + std::to_string(v) + "]";
            std::vector<vl::Vec2> points;
            if (json.isArray(variant, where)) {
                for (rapidjson::SizeType i = 0; i < variant.Size(); ++i) {
                    const rapidjson::Value& point = variant[i];
                    if (!json.isObject(point, where + "[" + std::to_string(i) + "]")) continue;
                    // A point lacking one coordinate is kept with 0 for it, whereas an element
                    // that is no object is dropped and later points move up.
                    const double x = json.getNumber(point, "posx").value_or(0.0);
                    const double y = json.getNumber(point, "posy").value_or(0.0);
                    points.emplace_back(static_cast<float>(x), static_cast<float>(y));
                }
            }
            // Kept even when empty, so variant k of the positions stays variant k.
            data.m_poses.push_back(std::move(points));
        }
    }

    data.m_passStageLimitTime = static_cast<float>(json.getNumber(root, "passStageLimitTime").value_or(0.0));

    // The plain pointer is taken before the move empties record. The object itself stays where it
    // is, even when m_records grows.
    StageData* result = record.get();
    // Stored before the check below, so a record that is not cached still has an owner and the
    // returned pointer stays valid.
    m_records.push_back(std::move(record));
    if (!json.isReadable() || !root.IsObject()) {
        // Its defaults say type 0, stage 0: caching them there would replace
        // the record of a real stage with an empty one. A file that parses
        // but holds no object names no stage either.
        vlLog("StageDataManager: %s could not be read; its default record is not cached", file.c_str());
        return result;
    }
    setStageData(static_cast<unsigned>(result->m_typeIndex), static_cast<unsigned>(result->m_stageIndex), result);
    return result;
}

// Takes ownership of data unless m_records already holds it, so a new record must come from new
// and must not be deleted by the caller. A record that is replaced stays in m_records, so pointers
// handed out earlier remain valid.
void StageDataManager::setStageData(unsigned type, unsigned stage, StageData* data) {
    m_stageData[type][stage] = data;
    // A null empties the slot, and getStageData then returns null for it.
    if (data == nullptr) return;
    // A record from loadStageDataWithJson is already in m_records; a second unique_ptr to it would
    // delete it twice.
    const bool owned = std::any_of(m_records.begin(), m_records.end(),
                                   [data](const std::unique_ptr<StageData>& r) { return r.get() == data; });
    if (!owned) m_records.emplace_back(data);
}

int StageDataManager::getTypeStageNumber(int type) {
    // Types run from 0 to 2; any other, such as the -1 AppData holds before a mode is chosen, has
    // 0 stages.
    if (type < 0 || static_cast<std::size_t>(type) >= kStagesPerType.size()) return 0;
    return kStagesPerType[static_cast<std::size_t>(type)];
}
