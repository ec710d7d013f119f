#include "actors/Actor.h"

#include <algorithm>

#include <rapidjson/document.h>
#include <vl/data/JsonParser.h>

#include <vl/base/Log.h>
#include <vl/base/RefPtr.h>
#include <vl/platform/FileUtils.h>

#include "actors/GafAssetCache.h"

namespace {

const std::string SEQUENCE_KEY = "sequence";

void logWrongType(const std::string& file, const char* key) {
    vlLog("Actor: %s: \"%s\" has the wrong type, ignored", file.c_str(), key);
}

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
    vl::FileUtils* files = vl::FileUtils::getInstance();
    const std::string text = files->getStringFromFile(files->fullPathForFilename(jsonPath));

    rapidjson::Document doc;
    const vl::JsonParser::Result parsed = vl::JsonParser::parse(doc, text);
    if (!parsed.ok) {
        vlLog("GetParseError %s\n", parsed.message.c_str());
        return;  // nothing to apply: the actor gets no animation
    }
    if (!doc.IsObject()) {
        vlLog("Actor: %s: the document is not a JSON object", jsonPath.c_str());
        return;
    }
    // Members are checked before they are read: rapidjson asserts on a value
    // read as the wrong type.
    const auto find = [&doc](const char* key) -> const rapidjson::Value* {
        // HasMember then operator[]: comparing rapidjson's member iterators is
        // ambiguous to clang in C++20.
        return doc.HasMember(key) ? &doc[key] : nullptr;
    };

    if (const auto* v = find("key"); v && !v->IsNull()) {
        if (v->IsString()) m_key.assign(v->GetString(), v->GetStringLength());
        else logWrongType(jsonPath, "key");
    }
    if (const auto* v = find("gafFile")) {
        if (v->IsString()) m_gafFile.assign(v->GetString(), v->GetStringLength());
        else logWrongType(jsonPath, "gafFile");
    }
    if (const auto* v = find("sequenceAlias")) {
        if (v->IsArray()) {
            m_sequenceAliasMap.clear();
            for (rapidjson::SizeType i = 0; i < v->Size(); ++i) {
                const rapidjson::Value& pair = (*v)[i];
                const rapidjson::Value* alias = nullptr;
                const rapidjson::Value* sequence = nullptr;
                if (pair.IsObject()) {
                    const auto a = pair.FindMember("alias");
                    const auto s = pair.FindMember("sequence");
                    if (a != pair.MemberEnd()) alias = &a->value;
                    if (s != pair.MemberEnd()) sequence = &s->value;
                }
                if (!alias || !sequence || !alias->IsString() || !sequence->IsString()) {
                    logWrongType(jsonPath, "sequenceAlias");
                    continue;
                }
                // emplace keeps the first pair of a repeated alias.
                m_sequenceAliasMap.emplace(std::string(alias->GetString(), alias->GetStringLength()),
                                           std::string(sequence->GetString(), sequence->GetStringLength()));
            }
        } else if (!v->IsNull()) {
            logWrongType(jsonPath, "sequenceAlias");
        }
    }
    if (const auto* v = find("scaleFactor")) {
        if (v->IsNumber()) m_scaleFactor = static_cast<float>(v->GetDouble());
        else logWrongType(jsonPath, "scaleFactor");
    }
    // Positions are whole design units; a fractional value is refused.
    if (const auto* v = find("posX")) {
        if (v->IsInt()) m_gafObjPos.x = static_cast<float>(v->GetInt());
        else logWrongType(jsonPath, "posX");
    }
    if (const auto* v = find("posY")) {
        if (v->IsInt()) m_gafObjPos.y = static_cast<float>(v->GetInt());
        else logWrongType(jsonPath, "posY");
    }
    if (const auto* v = find("size"); v && !v->IsNull()) {
        const rapidjson::Value* w = nullptr;
        const rapidjson::Value* h = nullptr;
        if (v->IsObject()) {
            const auto wi = v->FindMember("w");
            const auto hi = v->FindMember("h");
            if (wi != v->MemberEnd()) w = &wi->value;
            if (hi != v->MemberEnd()) h = &hi->value;
        }
        if (w && h && w->IsInt() && h->IsInt()) {
            setSize({static_cast<float>(w->GetInt()), static_cast<float>(h->GetInt())});
        } else {
            logWrongType(jsonPath, "size");
        }
    }
    if (const auto* v = find("offset"); v && !v->IsNull()) {
        if (!v->IsObject()) {
            logWrongType(jsonPath, "offset");
        } else {
            const auto x = v->FindMember("x");
            const auto y = v->FindMember("y");
            // Both coordinates or none: an offset with only "x" is not applied.
            if (x != v->MemberEnd() && y != v->MemberEnd()) {
                if (x->value.IsInt() && y->value.IsInt())
                    m_offset = {static_cast<float>(x->value.GetInt()), static_cast<float>(y->value.GetInt())};
                else
                    logWrongType(jsonPath, "offset");
            }
        }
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
        [this, aliases, loopLast, repeatTimes, loopList, onDone, beginEntry](float) {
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
