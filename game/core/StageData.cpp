#include "core/StageData.h"

#include <stdexcept>

namespace {

// A variant past the end of a non-empty list is outside what the rounds ask
// for (they draw below the variant count); it reads as null rather than
// running off the list.
const std::vector<unsigned>* variantOf(const std::vector<std::vector<unsigned>>& lists, unsigned variant) {
    if (lists.empty() || variant >= lists.size()) return nullptr;
    return &lists[variant];
}

}  // namespace

bool StageData::hasRound(unsigned round) const {
    // Compared unsigned: a negative round count from a file makes every round valid
    // in a signed reading, so it is treated as zero rounds.
    return m_roundNum > 0 && round < static_cast<unsigned>(m_roundNum);
}

const std::vector<unsigned>* StageData::getRoundElementColorInfoes(unsigned variant) const {
    return variantOf(m_colorInfoes, variant);
}

const std::vector<unsigned>* StageData::getRoundElementShapeInfoes(unsigned variant) const {
    return variantOf(m_shapeInfoes, variant);
}

const std::vector<unsigned>* StageData::getRoundElementSizeInfoes(unsigned variant) const {
    return variantOf(m_sizeInfoes, variant);
}

const std::vector<unsigned>* StageData::getRoundElementDecotateInfoes(unsigned variant) const {
    return variantOf(m_decotateInfoes, variant);
}

const std::vector<vl::Vec2>* StageData::getPoses(unsigned variant) const {
    if (m_poses.empty() || variant >= m_poses.size()) return nullptr;
    return &m_poses[variant];
}

const vl::Vec2& StageData::getPos(unsigned variant, unsigned i) const { return m_poses.at(variant).at(i); }
