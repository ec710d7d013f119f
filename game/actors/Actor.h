#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <vl/gaf/GafAsset.h>
#include <vl/gaf/GafObject.h>
#include <vl/math/Rect.h>
#include <vl/math/Size.h>
#include <vl/math/Vec2.h>
#include <vl/scene/Node.h>

// The game's wrapper around one timeline animation: a node holding one
// animation object as its child (z-order 10), with a table of sequence aliases
// (game-level names such as "standby" or "bomp" mapped to the sequence names
// inside the .gaf file), list play, an animation-finished callback, a content
// size for hit tests and a placement offset.
//
// Assets come from GafAssetCache, which owns them; the actor holds no
// reference of its own (its animation object does). An actor whose .gaf file
// can't be loaded is an empty node: every play, start, stop and setting of the
// animation does nothing.
//
// Actor files (JSON): {"key", "gafFile", "sequenceAlias": [{"alias",
// "sequence"}], "scaleFactor", "posX", "posY", "size": {"w", "h"},
// "offset": {"x", "y"}}. A member of the wrong type is ignored like an absent
// one, with one log line naming the file and the member. A file that doesn't
// parse gives an actor without animation.
class Actor : public vl::Node {
public:
    using Callback = std::function<void()>;
    // Local z-order of the animation object inside the actor.
    static constexpr int GAF_OBJECT_Z_ORDER = 10;

    [[nodiscard]] static Actor* createWithGafFile(const std::string& gafPath, bool looped = false, float scale = 1.f,
                                                  const vl::Vec2& pos = vl::Vec2::ZERO);
    [[nodiscard]] static Actor* createWithGafConfigFile(const std::string& jsonPath);
    [[nodiscard]] static Actor* createWithActor(Actor* source, bool looped);
    ~Actor() override;

    bool initWithGafFile(const std::string& gafPath, bool looped, float scale, const vl::Vec2& pos);
    virtual bool initWithGafConfigFile(const std::string& jsonPath);
    bool initWithActor(Actor* source, bool looped);
    [[nodiscard]] virtual bool isLeadingActor() const { return false; }
    [[nodiscard]] virtual bool isNpcActor() const { return false; }

    // --- playing ------------------------------------------------------------------
    // Plays the alias's sequence and runs the object; nothing for an unknown alias.
    void playWithSequenceAliasName(const std::string& alias, bool loop);
    // Plays the aliases one after another, `repeatTimes` passes (0: endlessly),
    // the whole list again and again when loopList; the last entry loops when
    // loopLast. onDone runs when the passes are done. Ticks under the key
    // "sequence"; a new list play replaces one still running.
    void playWithSequenceAliasName(const std::vector<std::string>& aliases, bool loopLast, unsigned repeatTimes,
                                   bool loopList, Callback onDone);
    // Called when a non-looped sequence ends. With clearAfterCall the callback
    // is dropped after it has run once (unless it installed another meanwhile).
    void setAnimationFinishedPlayDelegate(Callback fn, bool clearAfterCall = true);
    void onAnimationFinished(vl::GafObject* object);
    void start();
    void stop();

    // --- queries and settings ----------------------------------------------------------
    [[nodiscard]] bool IsAnimationRunning() const;
    // Whether the current frame lies within the alias's sequence.
    [[nodiscard]] bool getAnimRunning(const std::string& alias) const;
    // First alias, in alias order, whose sequence contains the current frame.
    [[nodiscard]] std::string getCurAnimName() const;
    void setScaleFactor(float scale);
    void setPosAtNode(const vl::Vec2& pos);
    void setSize(const vl::Size& size);
    // The animation object's content size; zero without one.
    [[nodiscard]] vl::Size getActorContentSize() const;
    // Lower-left corner at the actor's position, size from setSize() or the
    // actor file (anchor and scale not applied): a hit rectangle in the parent.
    [[nodiscard]] vl::Rect getBoundingRect() const;
    void setGafObjVisible(bool visible);
    [[nodiscard]] int getGafObjZorder() const { return GAF_OBJECT_Z_ORDER; }

    // --- what other code reads -----------------------------------------------------
    // The animation object (a child), null when there is no asset.
    [[nodiscard]] vl::GafObject* getGafObject() const { return m_pGafObject; }
    [[nodiscard]] vl::GafAsset* getGafAsset() const { return m_pGafAsset; }
    [[nodiscard]] const std::string& getGafFile() const { return m_gafFile; }
    [[nodiscard]] const std::string& getKey() const { return m_key; }
    [[nodiscard]] const vl::Vec2& getOffset() const { return m_offset; }
    [[nodiscard]] const vl::Size& getActorSize() const { return m_actorSize; }
    [[nodiscard]] float getScaleFactor() const { return m_scaleFactor; }
    [[nodiscard]] const vl::Vec2& getPosAtNode() const { return m_gafObjPos; }
    [[nodiscard]] bool isLooped() const { return m_isLooped; }
    [[nodiscard]] const std::map<std::string, std::string>& getSequenceAliasMap() const { return m_sequenceAliasMap; }

protected:
    Actor();

    void _generateGafObject();
    // The GAF sequence of an alias; null when the alias isn't in the table.
    [[nodiscard]] const std::string* sequenceOf(const std::string& alias) const;

    std::string m_key;
    vl::GafAsset* m_pGafAsset = nullptr;    // owned by GafAssetCache
    vl::GafObject* m_pGafObject = nullptr;  // a child of this node
    std::string m_gafFile;
    bool m_isLooped = false;
    vl::Vec2 m_gafObjPos;
    float m_scaleFactor = 1.f;
    std::map<std::string, std::string> m_sequenceAliasMap;
    Callback m_finishedDelegate;
    vl::Size m_actorSize;
    vl::Vec2 m_offset;
    std::uint32_t m_seqListIndex = 0;
    std::uint32_t m_seqListLoopCount = 0;
    // The entry of a list now playing: the object's played-frame count when
    // it started and its length in frames.
    std::uint64_t m_seqEntryStart = 0;
    std::uint32_t m_seqEntryFrames = 0;
    bool m_clearDelegateAfterCall = true;

private:
    void takeAsset(const std::string& gafPath);
    void applyActorFile(const std::string& jsonPath);

    // Bumped whenever the finished callback is replaced, so a callback that
    // installs its successor doesn't see it cleared behind it.
    std::uint64_t m_finishedDelegateGeneration = 0;
};
