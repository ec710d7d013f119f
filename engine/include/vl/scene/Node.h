#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vl/base/Ref.h"
#include "vl/math/AffineTransform.h"
#include "vl/math/Color3B.h"
#include "vl/math/Rect.h"
#include "vl/math/Size.h"
#include "vl/math/Vec2.h"

namespace vl {

class Action;
class ActionManager;
class EventDispatcher;
class PhysicsBody;
class Renderer;
class Scheduler;

// A scene-graph node: geometry, colour, children, life cycle, actions and timers.
//
// Ownership: a parent retains its children; removing a child releases it.
// Nodes made by create() start in the frame's autorelease pool. A node's timers,
// actions and event listeners run only while the node is *running* (part of the
// running scene); they are paused otherwise and resume when it enters again.
//
// Transform in the parent's space: translate to position, rotate (degrees,
// clockwise), scale, then translate by -(anchor x content size) unless the node
// ignores its anchor point for position.
class Node : public Ref {
public:
    using Callback = std::function<void()>;
    using TimerCallback = std::function<void(float dt)>;
    static constexpr int INVALID_TAG = -1;
    // Repeat count meaning "until unscheduled".
    static constexpr unsigned REPEAT_FOREVER = 0xffffffffu - 1;

    static Node* create();
    ~Node() override;

    // Called by create(); subclasses chain to it. Returns false to abort creation.
    virtual bool init();

    // --- geometry -------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    [[nodiscard]] const Vec2& getPosition() const { return m_position; }
    void setPositionX(float x) { setPosition(Vec2{x, m_position.y}); }
    void setPositionY(float y) { setPosition(Vec2{m_position.x, y}); }
    [[nodiscard]] float getPositionX() const { return m_position.x; }
    [[nodiscard]] float getPositionY() const { return m_position.y; }

    // Normalised anchor: (0, 0) lower left, (1, 1) upper right.
    virtual void setAnchorPoint(const Vec2& anchor);
    [[nodiscard]] const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    [[nodiscard]] Vec2 getAnchorPointInPoints() const;

    virtual void setContentSize(const Size& size);
    [[nodiscard]] const Size& getContentSize() const { return m_contentSize; }

    virtual void setScale(float scale);
    void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    // The x scale (the common case of a uniform scale).
    [[nodiscard]] float getScale() const { return m_scaleX; }
    [[nodiscard]] float getScaleX() const { return m_scaleX; }
    [[nodiscard]] float getScaleY() const { return m_scaleY; }

    // Degrees, positive clockwise.
    virtual void setRotation(float degrees);
    [[nodiscard]] float getRotation() const { return m_rotation; }

    virtual void setVisible(bool visible) { m_visible = visible; }
    [[nodiscard]] bool isVisible() const { return m_visible; }

    void setIgnoreAnchorPointForPosition(bool ignore);
    [[nodiscard]] bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }

    // --- colour ---------------------------------------------------------------
    // Opacity 0-255. Opacity and colour cascade to children when enabled (the
    // default), so fading a container fades what it holds.
    virtual void setOpacity(std::uint8_t opacity);
    [[nodiscard]] std::uint8_t getOpacity() const { return m_opacity; }
    [[nodiscard]] std::uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3B& color);
    [[nodiscard]] const Color3B& getColor() const { return m_color; }
    [[nodiscard]] Color3B getDisplayedColor() const;
    void setCascadeOpacityEnabled(bool enabled);
    [[nodiscard]] bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void setCascadeColorEnabled(bool enabled);
    [[nodiscard]] bool isCascadeColorEnabled() const { return m_cascadeColor; }

    // --- identity -------------------------------------------------------------
    void setTag(int tag) { m_tag = tag; }
    [[nodiscard]] int getTag() const { return m_tag; }
    void setName(const std::string& name) { m_name = name; }
    [[nodiscard]] const std::string& getName() const { return m_name; }
    void setUserData(int value) { m_userData = value; }
    [[nodiscard]] int getUserData() const { return m_userData; }

    // --- transforms -----------------------------------------------------------
    // Kept until the position, rotation, scale, anchor or content size change.
    [[nodiscard]] const AffineTransform& getNodeToParentTransform() const;
    [[nodiscard]] AffineTransform getParentToNodeTransform() const;
    [[nodiscard]] AffineTransform getNodeToWorldTransform() const;
    [[nodiscard]] AffineTransform getWorldToNodeTransform() const;
    [[nodiscard]] Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    [[nodiscard]] Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, relative to the anchor point.
    [[nodiscard]] Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    [[nodiscard]] Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // Content rectangle in the parent's space.
    [[nodiscard]] virtual Rect getBoundingBox() const;

    // --- hierarchy ------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    [[nodiscard]] Node* getParent() const { return m_parent; }
    [[nodiscard]] const std::vector<Node*>& getChildren() const;
    [[nodiscard]] std::size_t getChildrenCount() const { return m_children.size(); }
    [[nodiscard]] Node* getChildByTag(int tag) const;
    [[nodiscard]] Node* getChildByName(const std::string& name) const;
    // Depth-first search of the whole subtree below this node (not the node itself).
    [[nodiscard]] Node* findDescendantByName(const std::string& name) const;
    template <class T>
    [[nodiscard]] T* getChildByName(const std::string& name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    template <class T>
    [[nodiscard]] T* findDescendantByName(const std::string& name) const {
        return dynamic_cast<T*>(findDescendantByName(name));
    }

    // Removal with clean-up stops the subtree's actions and timers.
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    // Local z-order: lower is drawn first; ties keep the order of arrival.
    // Negative z-orders are drawn before the parent itself.
    virtual void setLocalZOrder(int z);
    [[nodiscard]] int getLocalZOrder() const { return m_localZOrder; }
    void reorderChild(Node* child, int localZOrder);
    // Highest local z-order among the children, or 0 without children.
    [[nodiscard]] int getHighestChildZOrder() const;

    // --- life cycle -----------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and timers of this node and its subtree.
    virtual void cleanup();
    [[nodiscard]] bool isRunning() const { return m_running; }
    void setOnEnterCallback(Callback cb) { m_onEnterCallback = std::move(cb); }
    void setOnExitCallback(Callback cb) { m_onExitCallback = std::move(cb); }
    void setOnEnterTransitionDidFinishCallback(Callback cb) { m_onEnterTransitionDidFinishCallback = std::move(cb); }
    void setOnExitTransitionDidStartCallback(Callback cb) { m_onExitTransitionDidStartCallback = std::move(cb); }

    // --- actions --------------------------------------------------------------
    // Runs the action on this node (paused while the node is not running).
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    [[nodiscard]] Action* getActionByTag(int tag) const;
    [[nodiscard]] std::size_t getNumberOfRunningActions() const;

    // --- timers ---------------------------------------------------------------
    // Calls update(dt) every frame. The scheduler holds the node while any of
    // its timers is scheduled; removal from a tree cleans them up, but a node
    // that schedules an update (a particle system does so when it is made)
    // and is never added to a tree stays alive until cleanup() or
    // unscheduleUpdate() is called: do that before dropping it.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // Keyed timers. interval 0 fires every frame; scheduling a key that exists
    // replaces its interval. repeat = extra firings after the first
    // (REPEAT_FOREVER to run until unscheduled); delay in seconds before the first.
    void schedule(TimerCallback callback, const std::string& key);
    void schedule(TimerCallback callback, float interval, const std::string& key);
    void schedule(TimerCallback callback, float interval, unsigned repeat, float delay, const std::string& key);
    void scheduleOnce(TimerCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    [[nodiscard]] bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // Member-function timers, keyed by the member function.
    template <class T>
    void schedule(void (T::*member)(float), float interval = 0.f, unsigned repeat = REPEAT_FOREVER, float delay = 0.f) {
        schedule(bindMember(member), interval, repeat, delay, memberKey(member));
    }
    template <class T>
    void scheduleOnce(void (T::*member)(float), float delay) {
        scheduleOnce(bindMember(member), delay, memberKey(member));
    }
    template <class T>
    void unschedule(void (T::*member)(float)) {
        unschedule(memberKey(member));
    }
    template <class T>
    [[nodiscard]] bool isScheduled(void (T::*member)(float)) const {
        return isScheduled(memberKey(member));
    }

    // Pauses timers, actions and event listeners of this node only.
    virtual void pause();
    virtual void resume();

    // --- drawing ----------------------------------------------------------------
    // Draws this node's own content; `transform` maps node space to world space.
    virtual void draw(Renderer& renderer, const AffineTransform& transform);
    // Draws the subtree in z-order (negative children, self, the rest).
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);

    // --- physics -----------------------------------------------------------------
    // The body that moves this node while it is part of a physics scene, or
    // null. The node keeps the body alive; setting another body (or null) takes
    // the old one out of its world and detaches it. Defined by the physics module.
    void setPhysicsBody(PhysicsBody* body);
    [[nodiscard]] PhysicsBody* getPhysicsBody() const { return m_physicsBody; }

    // --- engine services ---------------------------------------------------------
    [[nodiscard]] Scheduler& getScheduler() const;
    [[nodiscard]] ActionManager& getActionManager() const;
    [[nodiscard]] EventDispatcher& getEventDispatcher() const;

    // Children in drawing order (sorted on demand).
    void sortAllChildren() const;

protected:
    Node();

    // Called after the parent pointer changes (attach or detach).
    virtual void onParentChanged() {}

private:
    // The node-to-parent matrix made again and kept (defined and used in Node.cpp only).
    inline AffineTransform updateNodeToParent() const;
    [[nodiscard]] inline bool composeNodeToParent(AffineTransform& t) const;
    [[nodiscard]] AffineTransform composeNodeToParentInGeneral() const;
    void visitWithChildren(Renderer& renderer, const AffineTransform& transform);
    void insertChild(Node* child, int localZOrder);
    // The displayed colour and opacity of the subtree are computed again when next asked for.
    void invalidateDisplayedColor();
    void detachChild(Node* child, std::size_t index, bool cleanup);
    void pauseServices();
    void resumeServices();

    template <class T>
    TimerCallback bindMember(void (T::*member)(float)) {
        T* self = static_cast<T*>(this);
        return [self, member](float dt) { (self->*member)(dt); };
    }
    template <class T>
    static std::string memberKey(void (T::*member)(float)) {
        std::string key = "member:";
        const auto* bytes = reinterpret_cast<const unsigned char*>(&member);
        static constexpr char hex[] = "0123456789abcdef";
        for (std::size_t i = 0; i < sizeof(member); ++i) {
            key += hex[bytes[i] >> 4];
            key += hex[bytes[i] & 15];
        }
        return key;
    }

    // Asks for the cache lines a visit reads: from the start of the node to
    // m_ignoreAnchorPointForPosition below, one to three lines depending on
    // where the node starts.
    void prefetchForVisit() const {
        const char* first = reinterpret_cast<const char*>(this);
        const char* last = reinterpret_cast<const char*>(&m_ignoreAnchorPointForPosition);
        __builtin_prefetch(first);
        __builtin_prefetch(first + 64);
        __builtin_prefetch(last);
    }

    // What every frame's traversal reads comes first, on the node's first cache lines.
    mutable AffineTransform m_transform;
    mutable bool m_transformDirty = true;
    mutable bool m_transformPlain = false;  // m_transform holds no -0 and nothing non-finite
    mutable bool m_displayedDirty = true;
    mutable bool m_childrenDirty = false;
    bool m_visible = true;
    int m_localZOrder = 0;
    mutable std::vector<Node*> m_children;  // retained
    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;
    float m_rotation = 0.f;
    bool m_ignoreAnchorPointForPosition = false;
    mutable std::uint8_t m_displayedOpacity = 255;
    mutable Color3B m_displayedColor;
    std::uint8_t m_opacity = 255;
    Color3B m_color;
    bool m_cascadeOpacity = true;
    bool m_cascadeColor = true;
    bool m_running = false;
    bool m_transitionFinished = false;
    bool m_detaching = false;  // its parent is taking it out (guards re-entry from its exit calls)
    Node* m_parent = nullptr;  // not owned
    std::uint64_t m_orderOfArrival = 0;
    std::uint64_t m_nextArrival = 0;
    int m_tag = INVALID_TAG;
    int m_userData = 0;
    std::string m_name;

    PhysicsBody* m_physicsBody = nullptr;
    std::shared_ptr<void> m_physicsBodyHold;  // retains m_physicsBody, detaches it when the node goes

    Callback m_onEnterCallback;
    Callback m_onExitCallback;
    Callback m_onEnterTransitionDidFinishCallback;
    Callback m_onExitTransitionDidStartCallback;
};

}  // namespace vl
