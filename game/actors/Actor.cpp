#include "actors/Actor.h"

#include <rapidjson/document.h>
#include <vl/base/Log.h>
#include <vl/base/RefPtr.h>

#include <algorithm>
#include <string>
#include <utility>

#include "actors/GafAssetCache.h"
#include "core/JsonReader.h"

namespace {

const std::string SEQUENCE_KEY = "sequence";

}  // namespace

Actor::Actor() { setPosition(vl::Vec2::ZERO); }

Actor::~Actor() {
    // The object may outlive the actor if someone else retained it; its
    // delegates point back here.
    if (m_pGafObject) {
        m_pGafObject->setAnimationFinishedPlayDelegate(nullptr);
    }
}

Actor* Actor::createWithGafFile(const std::string& gafPath, bool looped, float scale, const vl::Vec2& pos) {
    auto* actor = new Actor();
    if (!actor->init() || !actor->initWithGafFile(gafPath, looped, scale, pos)) {
        delete actor;
        return nullptr;
    }
    actor->autorelease();
    return actor;
}

Actor* Actor::createWithGafConfigFile(const std::string& jsonPath) {
    auto* actor = new Actor();
    if (!actor->init() || !actor->initWithGafConfigFile(jsonPath)) {
        delete actor;
        return nullptr;
    }
    actor->autorelease();
    return actor;
}

Actor* Actor::createWithActor(Actor* source, bool looped) {
    auto* actor = new Actor();
    if (!actor->init() || !actor->initWithActor(source, looped)) {
        delete actor;
        return nullptr;
    }
    actor->autorelease();
    return actor;
}

void Actor::takeAsset(const std::string& gafPath) {
    GafAssetCache* cache = GafAssetCache::getInstance();
    m_pGafAsset = cache->getGafAssetForKey(gafPath);
    if (!m_pGafAsset) m_pGafAsset = cache->addGafAsset(gafPath);
}

bool Actor::initWithGafFile(const std::string& gafPath, bool looped, float scale, const vl::Vec2& pos) {
    takeAsset(gafPath);
    m_gafFile = gafPath;
    m_isLooped = looped;
    m_sequenceAliasMap.clear();
    m_scaleFactor = scale;
    m_gafObjPos = pos;
    _generateGafObject();
    return true;
}

bool Actor::initWithActor(Actor* source, bool looped) {
    if (!source) return false;
    m_pGafAsset = source->m_pGafAsset;
    if (!source->m_sequenceAliasMap.empty()) {
        m_sequenceAliasMap.clear();
        m_sequenceAliasMap = source->m_sequenceAliasMap;
    }
    m_gafFile = source->m_gafFile;
    m_scaleFactor = source->m_scaleFactor;
    m_gafObjPos = source->m_gafObjPos;
    m_isLooped = looped;
    _generateGafObject();
    return true;
}

bool Actor::initWithGafConfigFile(const std::string& jsonPath) {
    applyActorFile(jsonPath);
    takeAsset(m_gafFile);
    _generateGafObject();
    return true;
}

void Actor::applyActorFile(const std::string& jsonPath) {
    const JsonReader json(jsonPath);
    if (!json.isReadable()) return;  // logged; nothing to apply: the actor gets no animation
    const rapidjson::Value& doc = json.getDocument();
    if (!doc.IsObject()) {
        vlLog("Actor: %s: the document is not a JSON object", jsonPath.c_str());
        return;
    }

    if (auto key = json.getString(doc, "key")) m_key = std::move(*key);
    if (auto gaf = json.getString(doc, "gafFile")) m_gafFile = std::move(*gaf);
    if (const rapidjson::Value* aliases = json.getArray(doc, "sequenceAlias")) {
        m_sequenceAliasMap.clear();
        for (rapidjson::SizeType i = 0; i < aliases->Size(); ++i) {
            const rapidjson::Value& pair = (*aliases)[i];
            const std::string where = "sequenceAlias[" + std::to_string(i) + "]";
            if (!json.isObject(pair, where)) continue;
            auto alias = json.getString(pair, "alias");
            auto sequence = json.getString(pair, "sequence");
            if (!alias || !sequence) {
                // Only a wrong type is logged by the reader; a missing half is too.
                if (!pair.HasMember("alias") || !pair.HasMember("sequence"))
                    vlLog("%s: \"%s\" needs an alias and a sequence; ignored", jsonPath.c_str(), where.c_str());
                continue;
            }
            // emplace keeps the first pair of a repeated alias.
            m_sequenceAliasMap.emplace(std::move(*alias), std::move(*sequence));
        }
    }
    if (const auto scale = json.getNumber(doc, "scaleFactor")) m_scaleFactor = static_cast<float>(*scale);
    // Positions are whole design units; a fractional value is refused.
    if (const auto x = json.getInt(doc, "posX")) m_gafObjPos.x = static_cast<float>(*x);
    if (const auto y = json.getInt(doc, "posY")) m_gafObjPos.y = static_cast<float>(*y);
    if (const rapidjson::Value* size = json.getObject(doc, "size")) {
        const auto w = json.getInt(*size, "w");
        const auto h = json.getInt(*size, "h");
        if (w && h) {
            setSize({static_cast<float>(*w), static_cast<float>(*h)});
        } else if (!size->HasMember("w") || !size->HasMember("h")) {
            vlLog("%s: \"size\" needs both \"w\" and \"h\"; ignored", jsonPath.c_str());
        }
    }
    if (const rapidjson::Value* offset = json.getObject(doc, "offset")) {
        // Both coordinates or none: an offset with only "x" is not applied.
        const auto x = json.getInt(*offset, "x");
        const auto y = json.getInt(*offset, "y");
        if (x && y) m_offset = {static_cast<float>(*x), static_cast<float>(*y)};
    }
}

void Actor::_generateGafObject() {
    if (!m_pGafAsset) return;
    const bool running = m_sequenceAliasMap.empty();
    vl::GafObject* object = vl::GafObject::create(m_pGafAsset, running, running && m_isLooped);
    if (!object) return;
    m_pGafObject = object;
    object->setLocalZOrder(0);
    object->setAnchorPoint(vl::Vec2::ZERO);
    addChild(object, GAF_OBJECT_Z_ORDER);
    object->setScale(m_scaleFactor);
    object->setPosition(m_gafObjPos);
}

const std::string* Actor::sequenceOf(const std::string& alias) const {
    const auto it = m_sequenceAliasMap.find(alias);
    return it == m_sequenceAliasMap.end() ? nullptr : &it->second;
}

void Actor::playWithSequenceAliasName(const std::string& alias, bool loop) {
    if (!m_pGafObject) return;
    const std::string* sequence = sequenceOf(alias);
    if (!sequence) return;
    (void)m_pGafObject->playSequence(*sequence, loop, true);
    m_pGafObject->start();
}

void Actor::playWithSequenceAliasName(const std::vector<std::string>& aliases, bool loopLast, unsigned repeatTimes,
                                      bool loopList, Callback onDone) {
    m_seqListIndex = 0;
    m_seqListLoopCount = 0;
    // Replaces a list still playing: the scheduler would otherwise keep the
    // earlier callback under the same key, and the earlier list would go on.
    unschedule(SEQUENCE_KEY);
    if (aliases.empty() || !m_pGafObject) return;

    // The list looks at the animation once per display frame and counts the
    // frames played since the entry began, so an entry's last frame is never
    // missed when display and animation rates differ (a 20 fps animation at
    // 24 Hz steps zero or one frame per display frame, a 30 fps one zero to
    // two): a looping last entry ends the pass on time.
    const auto beginEntry = [this](const std::string& alias, bool loop) {
        if (const std::string* sequence = sequenceOf(alias)) {
            (void)m_pGafObject->playSequence(*sequence, loop, true);
            m_pGafObject->start();
        }
        m_seqEntryStart = m_pGafObject->getPlayedFrameCount();
        m_seqEntryFrames = m_pGafObject->getRangeEnd() - m_pGafObject->getCurrentFrameIndex() + 1;
    };
    beginEntry(aliases[0], false);

    schedule(
        [this, aliases, loopLast, repeatTimes, loopList, onDone = std::move(onDone), beginEntry](float) {
            if (!m_pGafObject) return;
            // Reached once its last frame is showing: after length - 1 frames
            // played (at least one, so a one-frame entry is seen), or at once
            // when the object rests on that frame (it has stopped there).
            const std::uint64_t passed = m_pGafObject->getPlayedFrameCount() - m_seqEntryStart;
            const std::uint64_t needed = std::max<std::uint64_t>(m_seqEntryFrames, 2) - 1;
            const bool resting = !m_pGafObject->isAnimationRunning() && m_pGafObject->isCurrentFrameLastInSequence();
            if (passed < needed && !resting) return;
            ++m_seqListIndex;
            if (m_seqListIndex == aliases.size()) {
                if (loopList) {
                    m_seqListIndex = 0;
                } else {
                    ++m_seqListLoopCount;
                    if (m_seqListLoopCount == repeatTimes) {
                        // Copied out: unscheduling may destroy this callback and its captures.
                        const Callback done = onDone;
                        unschedule(SEQUENCE_KEY);
                        if (done) done();
                        return;
                    }
                    m_seqListIndex = 0;
                }
            }
            if (m_seqListIndex < aliases.size() && m_pGafObject) {
                const bool last = m_seqListIndex == aliases.size() - 1;
                beginEntry(aliases[m_seqListIndex], last ? loopLast : false);
            }
        },
        0.f, SEQUENCE_KEY);
}

void Actor::setAnimationFinishedPlayDelegate(Callback fn, bool clearAfterCall) {
    const bool set = static_cast<bool>(fn);
    m_finishedDelegate = std::move(fn);
    m_clearDelegateAfterCall = clearAfterCall;
    ++m_finishedDelegateGeneration;
    if (!m_pGafObject) return;
    if (set) {
        m_pGafObject->setAnimationFinishedPlayDelegate([this](vl::GafObject* object) { onAnimationFinished(object); });
    } else {
        m_pGafObject->setAnimationFinishedPlayDelegate(nullptr);
    }
}

void Actor::onAnimationFinished(vl::GafObject* /*object*/) {
    if (!m_finishedDelegate) return;
    // The callback may remove this actor from the scene (an effect taking
    // itself away); the scheduler keeps only the animation object alive.
    const vl::RefPtr<Actor> keepAlive(this);
    // Copied: the callback may replace or clear itself while it runs.
    const Callback callback = m_finishedDelegate;
    const std::uint64_t generation = m_finishedDelegateGeneration;
    callback();
    // Only the callback that just ran is cleared; one it installed stays.
    if (generation == m_finishedDelegateGeneration && m_clearDelegateAfterCall && m_finishedDelegate)
        m_finishedDelegate = nullptr;
}

void Actor::start() {
    if (m_pGafObject) m_pGafObject->start();
}

void Actor::stop() {
    if (m_pGafObject) m_pGafObject->stop();
}

bool Actor::IsAnimationRunning() const { return m_pGafObject && m_pGafObject->isAnimationRunning(); }

bool Actor::getAnimRunning(const std::string& alias) const {
    const std::string* sequence = sequenceOf(alias);
    if (!sequence || !m_pGafObject) return false;
    const std::uint32_t current = m_pGafObject->getCurrentFrameIndex();
    return m_pGafObject->getStartFrame(*sequence) <= current && current <= m_pGafObject->getEndFrame(*sequence);
}

std::string Actor::getCurAnimName() const {
    if (!m_pGafObject) return {};
    const std::uint32_t current = m_pGafObject->getCurrentFrameIndex();
    for (const auto& [alias, sequence] : m_sequenceAliasMap) {
        if (m_pGafObject->getStartFrame(sequence) <= current && current <= m_pGafObject->getEndFrame(sequence))
            return alias;
    }
    return {};
}

void Actor::setScaleFactor(float scale) {
    m_scaleFactor = scale;
    if (m_pGafObject) m_pGafObject->setScale(scale);
}

void Actor::setPosAtNode(const vl::Vec2& pos) {
    m_gafObjPos = pos;
    if (m_pGafObject) m_pGafObject->setPosition(pos);
}

void Actor::setSize(const vl::Size& size) {
    m_actorSize = size;
    setContentSize(size);
}

vl::Size Actor::getActorContentSize() const { return m_pGafObject ? m_pGafObject->getContentSize() : vl::Size::ZERO; }

vl::Rect Actor::getBoundingRect() const { return {getPosition(), m_actorSize}; }

void Actor::setGafObjVisible(bool visible) {
    if (m_pGafObject) m_pGafObject->setVisible(visible);
}
