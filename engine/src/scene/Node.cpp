#include "vl/scene/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <numbers>

#include "vl/actions/ActionManager.h"
#include "vl/base/RefPtr.h"
#include "vl/events/EventDispatcher.h"
#include "vl/scene/Director.h"
#include "vl/scene/Scheduler.h"

namespace vl {

namespace {

void sceneGraphChanged() {
    if (Director* director = Director::peekInstance()) director->sceneGraphChanged();
}

}  // namespace

Node::Node() = default;

Node::~Node() {
    for (Node* child : m_children) {
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
    if (Director* director = Director::peekInstance()) director->nodeDestroyed(this);
}

Node* Node::create() {
    auto* node = new Node();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool Node::init() { return true; }

// --- geometry ----------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    m_position = position;
    m_transformDirty = true;
}
void Node::setAnchorPoint(const Vec2& anchor) {
    m_anchorPoint = anchor;
    m_transformDirty = true;
}
Vec2 Node::getAnchorPointInPoints() const {
    return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}
void Node::setContentSize(const Size& size) {
    m_contentSize = size;
    m_transformDirty = true;
}
void Node::setScale(float scale) {
    setScaleX(scale);
    setScaleY(scale);
}
void Node::setScale(float sx, float sy) {
    setScaleX(sx);
    setScaleY(sy);
}
void Node::setScaleX(float sx) {
    m_scaleX = sx;
    m_transformDirty = true;
}
void Node::setScaleY(float sy) {
    m_scaleY = sy;
    m_transformDirty = true;
}
void Node::setRotation(float degrees) {
    m_rotation = degrees;
    m_transformDirty = true;
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    m_ignoreAnchorPointForPosition = ignore;
    m_transformDirty = true;
}

// --- colour ----------------------------------------------------------------------

void Node::setOpacity(std::uint8_t opacity) {
    if (opacity == m_opacity) return;
    m_opacity = opacity;
    invalidateDisplayedColor();
}

void Node::setColor(const Color3B& color) {
    if (color == m_color) return;
    m_color = color;
    invalidateDisplayedColor();
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (enabled == m_cascadeOpacity) return;
    m_cascadeOpacity = enabled;
    invalidateDisplayedColor();
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (enabled == m_cascadeColor) return;
    m_cascadeColor = enabled;
    invalidateDisplayedColor();
}

// What a node displays depends on its ancestors, so a change marks the whole
// subtree; nodes compute the values again when they next draw.
void Node::invalidateDisplayedColor() {
    m_displayedDirty = true;
    for (Node* child : m_children) child->invalidateDisplayedColor();
}

std::uint8_t Node::getDisplayedOpacity() const {
    if (m_displayedDirty) {
        unsigned opacity = m_opacity;
        for (const Node* p = m_parent; p != nullptr && p->m_cascadeOpacity; p = p->m_parent) {
            opacity = opacity * p->m_opacity / 255u;
        }
        unsigned r = m_color.r, g = m_color.g, b = m_color.b;
        for (const Node* p = m_parent; p != nullptr && p->m_cascadeColor; p = p->m_parent) {
            r = r * p->m_color.r / 255u;
            g = g * p->m_color.g / 255u;
            b = b * p->m_color.b / 255u;
        }
        m_displayedOpacity = static_cast<std::uint8_t>(opacity);
        m_displayedColor = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
        m_displayedDirty = false;
    }
    return m_displayedOpacity;
}

Color3B Node::getDisplayedColor() const {
    if (m_displayedDirty) (void)getDisplayedOpacity();
    return m_displayedColor;
}

// --- transforms ----------------------------------------------------------------

// translate * rotate * scale * translate(-anchor), written out. The products
// the general composition makes with its zeros and ones only add exact zeros,
// so for a non-zero scale and a finite result this gives the same bits (the
// trailing + 0 turns -0 into +0 as those additions do). False for a zero
// scale or a result that is not finite: the general composition then gives
// the signed zeros and NaNs they always had.
[[gnu::always_inline]] inline bool Node::composeNodeToParent(AffineTransform& t) const {
    // One test for both scales: a zero product (a zero scale, or an underflow)
    // takes the general way. A zero times an infinite scale gives NaN and
    // passes, but then the infinite scale's terms fail the check at the end.
    if (m_scaleX * m_scaleY == 0.f) return false;
    const float rad = -m_rotation * std::numbers::pi_v<float> / 180.f;
    const float cs = std::cos(rad);
    const float sn = std::sin(rad);
    t.a = cs * m_scaleX + 0.f;
    t.b = sn * m_scaleX + 0.f;
    t.c = -sn * m_scaleY + 0.f;
    t.d = cs * m_scaleY + 0.f;
    t.tx = m_position.x + 0.f;
    t.ty = m_position.y + 0.f;
    if (!m_ignoreAnchorPointForPosition) {
        const Vec2 anchor = getAnchorPointInPoints();
        t.tx = t.a * -anchor.x + t.c * -anchor.y + t.tx;
        t.ty = t.b * -anchor.x + t.d * -anchor.y + t.ty;
    }
    const float sum = ((t.a + t.b) + (t.c + t.d)) + (t.tx + t.ty);
    return sum - sum == 0.f;
}

AffineTransform Node::composeNodeToParentInGeneral() const {
    AffineTransform t = AffineTransform::translation(m_position.x, m_position.y) *
                        AffineTransform::rotation(m_rotation) * AffineTransform::scaling(m_scaleX, m_scaleY);
    if (!m_ignoreAnchorPointForPosition) {
        const Vec2 anchor = getAnchorPointInPoints();
        t = t * AffineTransform::translation(-anchor.x, -anchor.y);
    }
    return t;
}

// Returns the new matrix by value as well, so that a visit multiplies it from
// registers instead of reading back what was just stored piecewise (a load
// that store forwarding can't serve). Inlined into the visit for that.
[[gnu::always_inline]] inline AffineTransform Node::updateNodeToParent() const {
    AffineTransform t;
    m_transformPlain = composeNodeToParent(t);
    if (!m_transformPlain) t = composeNodeToParentInGeneral();
    m_transform = t;
    m_transformDirty = false;
    return t;
}

const AffineTransform& Node::getNodeToParentTransform() const {
    if (m_transformDirty) (void)updateNodeToParent();
    return m_transform;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = m_parent; p != nullptr; p = p->m_parent) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect{0.f, 0.f, m_contentSize.width, m_contentSize.height});
}

// --- hierarchy -----------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->m_localZOrder : 0); }

void Node::addChild(Node* child, int localZOrder) {
    assert(child != nullptr && "addChild with a null child");
    assert(child->m_parent == nullptr && "child already has a parent");
    assert(child != this && "a node cannot be its own child");
    if (child == nullptr || child->m_parent != nullptr || child == this) return;
    insertChild(child, localZOrder);
    child->onParentChanged();
    if (m_running) {
        child->onEnter();
        if (m_transitionFinished) child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child != nullptr) child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child != nullptr) child->setName(name);
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    child->retain();
    child->m_parent = this;
    child->m_localZOrder = localZOrder;
    child->m_orderOfArrival = m_nextArrival++;
    m_children.push_back(child);
    m_childrenDirty = true;
    child->invalidateDisplayedColor();
    sceneGraphChanged();
}

const std::vector<Node*>& Node::getChildren() const { return m_children; }

Node* Node::getChildByTag(int tag) const {
    for (Node* child : m_children)
        if (child->m_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : m_children)
        if (child->m_name == name) return child;
    return nullptr;
}

Node* Node::findDescendantByName(const std::string& name) const {
    for (Node* child : m_children) {
        if (child->m_name == name) return child;
        if (Node* found = child->findDescendantByName(name)) return found;
    }
    return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent != nullptr) m_parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child == nullptr) return;
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    detachChild(child, static_cast<std::size_t>(it - m_children.begin()), cleanup);
}

void Node::detachChild(Node* child, std::size_t index, bool cleanup) {
    // A child that asks to be removed from its own exit calls is already on
    // its way out; exiting it again would never end.
    if (child->m_detaching) return;
    child->m_detaching = true;
    // The exit calls may add or remove siblings, so look the child up again after them.
    if (m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    child->m_detaching = false;
    if (index >= m_children.size() || m_children[index] != child) {
        auto it = std::find(m_children.begin(), m_children.end(), child);
        if (it == m_children.end()) return;
        index = static_cast<std::size_t>(it - m_children.begin());
    }
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
    child->m_parent = nullptr;
    sceneGraphChanged();
    child->invalidateDisplayedColor();
    child->onParentChanged();
    // A child taken out while the tree is drawn may still be on the traversal's
    // list (it may be the one drawing): it goes when the drawing is done.
    Director* director = Director::peekInstance();
    if (director != nullptr && director->isVisiting()) {
        director->releaseAfterVisit(child);
    } else {
        child->release();
    }
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }
void Node::removeChildByName(const std::string& name, bool cleanup) { removeChild(getChildByName(name), cleanup); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Exit calls may touch the list; work on a retained copy.
    std::vector<RefPtr<Node>> children(m_children.begin(), m_children.end());
    for (const RefPtr<Node>& child : children) {
        if (child->m_parent == this) removeChild(child.get(), cleanup);
    }
}

void Node::setLocalZOrder(int z) {
    if (m_parent != nullptr) {
        m_parent->reorderChild(this, z);
    } else {
        m_localZOrder = z;
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (child == nullptr || child->m_parent != this) return;
    child->m_localZOrder = localZOrder;
    // A reordered child goes after its new peers of the same z-order.
    child->m_orderOfArrival = m_nextArrival++;
    m_childrenDirty = true;
}

int Node::getHighestChildZOrder() const {
    if (m_children.empty()) return 0;
    int highest = m_children.front()->m_localZOrder;
    for (const Node* child : m_children) highest = std::max(highest, child->m_localZOrder);
    return highest;
}

void Node::sortAllChildren() const {
    if (!m_childrenDirty) return;
    sceneGraphChanged();
    std::stable_sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        if (a->m_localZOrder != b->m_localZOrder) return a->m_localZOrder < b->m_localZOrder;
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_childrenDirty = false;
}

// --- life cycle ------------------------------------------------------------------

namespace {

// Life-cycle calls can add or remove children; iterate over a retained snapshot
// and skip those that left in the meantime.
template <class F>
void forEachChild(const Node& parent, const std::vector<Node*>& children, F&& f) {
    std::vector<RefPtr<Node>> snapshot(children.begin(), children.end());
    for (const RefPtr<Node>& child : snapshot) {
        if (child->getParent() == &parent) f(*child);
    }
}

}  // namespace

void Node::onEnter() {
    RefPtr<Node> keepAlive(this);
    if (m_onEnterCallback) {
        Callback cb = m_onEnterCallback;
        cb();
    }
    m_running = true;
    forEachChild(*this, m_children, [](Node& child) {
        if (!child.isRunning()) child.onEnter();
    });
    resumeServices();
}

void Node::onEnterTransitionDidFinish() {
    RefPtr<Node> keepAlive(this);
    m_transitionFinished = true;
    if (m_onEnterTransitionDidFinishCallback) {
        Callback cb = m_onEnterTransitionDidFinishCallback;
        cb();
    }
    forEachChild(*this, m_children, [](Node& child) { child.onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    RefPtr<Node> keepAlive(this);
    m_transitionFinished = false;
    if (m_onExitTransitionDidStartCallback) {
        Callback cb = m_onExitTransitionDidStartCallback;
        cb();
    }
    forEachChild(*this, m_children, [](Node& child) { child.onExitTransitionDidStart(); });
}

void Node::onExit() {
    RefPtr<Node> keepAlive(this);
    if (m_onExitCallback) {
        Callback cb = m_onExitCallback;
        cb();
    }
    pauseServices();
    m_running = false;
    m_transitionFinished = false;
    forEachChild(*this, m_children, [](Node& child) {
        if (child.isRunning()) child.onExit();
    });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    forEachChild(*this, m_children, [](Node& child) { child.cleanup(); });
}

void Node::pauseServices() {
    getScheduler().pauseTarget(this);
    getActionManager().pauseTarget(this);
    getEventDispatcher().pauseEventListenersForTarget(this, false);
}

void Node::resumeServices() {
    getScheduler().resumeTarget(this);
    getActionManager().resumeTarget(this);
    getEventDispatcher().resumeEventListenersForTarget(this, false);
}

void Node::pause() { pauseServices(); }
void Node::resume() { resumeServices(); }

// --- actions ---------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    assert(action != nullptr && "runAction with a null action");
    if (action == nullptr) return nullptr;
    getActionManager().addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() { getActionManager().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { getActionManager().removeAction(action); }
void Node::stopActionByTag(int tag) { getActionManager().removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { getActionManager().removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return getActionManager().getActionByTag(tag, this); }
std::size_t Node::getNumberOfRunningActions() const {
    return getActionManager().getNumberOfRunningActionsInTarget(this);
}

// --- timers ----------------------------------------------------------------------

void Node::scheduleUpdate() {
    getScheduler().scheduleUpdate([this](float dt) { update(dt); }, this, 0, !m_running);
}
void Node::unscheduleUpdate() { getScheduler().unscheduleUpdate(this); }
void Node::update(float) {}

void Node::schedule(TimerCallback callback, const std::string& key) {
    schedule(std::move(callback), 0.f, REPEAT_FOREVER, 0.f, key);
}
void Node::schedule(TimerCallback callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, REPEAT_FOREVER, 0.f, key);
}
void Node::schedule(TimerCallback callback, float interval, unsigned repeat, float delay, const std::string& key) {
    getScheduler().schedule(std::move(callback), this, interval, repeat, delay, !m_running, key);
}
void Node::scheduleOnce(TimerCallback callback, float delay, const std::string& key) {
    schedule(std::move(callback), 0.f, 0, delay, key);
}
void Node::unschedule(const std::string& key) { getScheduler().unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const { return getScheduler().isScheduled(key, this); }
void Node::unscheduleAllCallbacks() { getScheduler().unscheduleAllForTarget(this); }

// --- drawing -----------------------------------------------------------------------

void Node::draw(Renderer&, const AffineTransform&) {}

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!m_visible) return;
    const AffineTransform local = m_transformDirty ? updateNodeToParent() : m_transform;
    // Multiplied by the identity, a matrix without -0 and non-finite values
    // comes back bit for bit: the children of an unmoved root or layer skip it.
    const AffineTransform transform =
        &parentTransform == &AffineTransform::IDENTITY && m_transformPlain ? local : parentTransform * local;
    if (m_children.empty()) {
        draw(renderer, transform);
        return;
    }
    visitWithChildren(renderer, transform);
}

void Node::visitWithChildren(Renderer& renderer, const AffineTransform& transform) {
    sortAllChildren();
    // Drawing may add or remove children (particles removing themselves): the
    // children of the moment are drawn from the director's traversal list,
    // and those removed meanwhile are released only when drawing is done.
    Director::VisitScope scope(*Director::getInstance(), m_children);
    // Bits, not values: a transform holding -0 or NaN is not the identity, so
    // it keeps its own bits all the way down. Six floats have no padding.
    static_assert(sizeof(AffineTransform) == 6 * sizeof(float));
    const AffineTransform& forChildren =
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): bitwise on purpose, see above
        std::memcmp(&transform, &AffineTransform::IDENTITY, sizeof transform) == 0 ? AffineTransform::IDENTITY
                                                                                   : transform;
    // Children live apart on the heap: ask for the next ones early.
    constexpr std::size_t kAhead = 4;
    const std::size_t count = scope.size();
    for (std::size_t k = 0; k < std::min(count, kAhead); ++k) scope[k]->prefetchForVisit();
    std::size_t i = 0;
    for (; i < count && scope[i]->m_localZOrder < 0; ++i) {
        if (i + kAhead < count) scope[i + kAhead]->prefetchForVisit();
        scope[i]->visit(renderer, forChildren);
    }
    draw(renderer, transform);
    for (; i < count; ++i) {
        if (i + kAhead < count) scope[i + kAhead]->prefetchForVisit();
        scope[i]->visit(renderer, forChildren);
    }
}

// --- services ----------------------------------------------------------------------

Scheduler& Node::getScheduler() const { return Director::getInstance()->getScheduler(); }
ActionManager& Node::getActionManager() const { return Director::getInstance()->getActionManager(); }
EventDispatcher& Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

}  // namespace vl
