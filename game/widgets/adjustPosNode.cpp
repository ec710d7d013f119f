/*
 * Shows arrow buttons and a pointer arrow for adjusting another node while the program runs, with
 * the new values written to the log. A button touch sets the pressed tag, update() turns a long
 * hold into repeated steps, and performStep() picks what to change from the tag; dragging the node
 * moves it through a separate touch listener. After a change of position the pointer is turned
 * towards the node's animation. Steps and drags reach the node through liveNode(), which gives it
 * up once it has left the scene.
 */
#include "widgets/adjustPosNode.h"

#include <cmath>

#include <vl/base/Log.h>
#include <vl/events/EventDispatcher.h>
#include <vl/events/EventListenerTouchOneByOne.h>
#include <vl/events/Touch.h>
#include <vl/media/Sprite.h>
#include <vl/scene/Director.h>
#include <vl/ui/Button.h>

#include "actors/Actor.h"

namespace {

enum class Arrow { Left, Down, Right, Up };

struct Control {
    // Runs from 1 to 12, four to a group; performStep() relies on these ranges and on the order
    // within a group. 0 stands for no button pressed and must stay free.
    int tag;
    Arrow arrow;
    float col, row;  // centre, in units of the arrow picture's width and height
};

// Three groups of four, bottom to top: node position, animation position,
// size or scale. Each group is a cross of left, down, right and up.
constexpr Control kControls[] = {
    {1, Arrow::Left, 0.5f, 0.5f},  {2, Arrow::Down, 1.5f, 0.5f},   {3, Arrow::Right, 2.5f, 0.5f},
    {4, Arrow::Up, 1.5f, 1.5f},    {5, Arrow::Left, 0.5f, 2.5f},   {6, Arrow::Down, 1.5f, 2.5f},
    {7, Arrow::Right, 2.5f, 2.5f}, {8, Arrow::Up, 1.5f, 3.5f},     {9, Arrow::Left, 0.5f, 4.5f},
    {10, Arrow::Down, 1.5f, 4.5f}, {11, Arrow::Right, 2.5f, 4.5f}, {12, Arrow::Up, 1.5f, 5.5f},
};

// A button is held this long before its step repeats.
constexpr float kRepeatAfter = 1.f;
constexpr float kScaleStep = 0.01f;
constexpr double kPi = 3.141592653;

}  // namespace

adjustPosNode* adjustPosNode::createWithNode(vl::Node* node) {
    auto* tool = new adjustPosNode();
    if (!tool->init() || !tool->initWithNode(node)) {
        delete tool;
        return nullptr;
    }
    tool->autorelease();
    return tool;
}

adjustPosNode::~adjustPosNode() {
    // The drag listener belongs to the node, which may outlive the tool.
    if (m_dragListener) {
        if (vl::Director* director = vl::Director::peekInstance()) {
            director->getEventDispatcher().removeEventListener(m_dragListener.get());
        }
    }
}

// m_pNode must be set before the drag listener is registered, because the listener is attached to
// it. A null node is accepted: the tool still appears, and each step stops at liveNode().
bool adjustPosNode::initWithNode(vl::Node* node) {
    m_pNode = node;
    if (node == nullptr) {
        vlLog("adjustPosNode: no node to adjust; the controls do nothing");
    }
    createControls();
    registerDragListener();
    return true;
}

void adjustPosNode::createControls() {
    vl::Size size;
    for (const Control& control : kControls) {
        vl::ui::Button* button = vl::ui::Button::create(ARROW_IMAGE);
        // The first button's size sets the grid for all twelve. With a picture of 100 by 60, tag 8
        // in column 1.5 and row 3.5 lands at (150, 210).
        if (control.tag == kControls[0].tag) {
            size = button->getContentSize();
            if (size.width <= 0.f || size.height <= 0.f) {
                vlLog("adjustPosNode: no picture %s; the buttons have no size", ARROW_IMAGE);
            }
        }
        button->setTag(control.tag);
        button->setPosition(control.col * size.width, control.row * size.height);
        switch (control.arrow) {
            case Arrow::Left:
                // The picture points down and positive rotation is clockwise, so 90 degrees turns
                // it to the left and -90 to the right.
                button->setRotation(90.f);
                break;
            case Arrow::Right:
                button->setRotation(-90.f);
                break;
            case Arrow::Up:
                button->setScaleY(-1.f);
                break;
            case Arrow::Down:
                break;
        }
        const int tag = control.tag;
        button->addTouchEventListener([this, tag](vl::Ref*, vl::ui::Widget::TouchEventType type) {
            using Type = vl::ui::Widget::TouchEventType;
            // MOVED is left out, so a held button keeps repeating while the finger slides. A
            // cancelled touch comes through with both flags false and just stops the repeat.
            if (type == Type::MOVED) return;
            onButtonTouch(tag, type == Type::BEGAN, type == Type::ENDED);
        });
        addChild(button, 1);
    }

    vl::Sprite* arrow = vl::Sprite::create(ARROW_IMAGE);
    if (arrow == nullptr) arrow = vl::Sprite::create();  // keeps tag 99 findable without the picture
    vl::Director* director = vl::Director::getInstance();
    const vl::Vec2 origin = director->getVisibleOrigin();
    const vl::Size visible = director->getVisibleSize();
    arrow->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    addChild(arrow, 1, ARROW_TAG);
}

void adjustPosNode::registerDragListener() {
    if (!m_pNode) return;
    vl::EventListenerTouchOneByOne* listener = vl::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](vl::Touch* touch, vl::Event*) {
        vl::Node* node = isRunning() ? liveNode() : nullptr;
        if (node == nullptr) return false;
        const vl::Vec2 local = node->convertToNodeSpace(touch->getLocation());
        const vl::Size& size = node->getContentSize();
        if (!vl::Rect(0, 0, size.width, size.height).containsPoint(local)) return false;
        // Both starting points are kept and each move is worked out from them afresh, so rounding
        // can't pile up.
        m_dragStartPos = node->getPosition();
        m_touchStartPos = touch->getLocation();
        return true;
    };
    listener->onTouchMoved = [this](vl::Touch* touch, vl::Event*) {
        vl::Node* node = liveNode();
        if (node == nullptr) return;
        // The finger's way in the parent's space, so the node stays under
        // the finger also inside a scaled or rotated parent.
        vl::Vec2 delta = touch->getLocation() - m_touchStartPos;
        if (vl::Node* parent = node->getParent()) {
            // In a parent scaled by 2 a finger movement of 10 becomes a step of 5 in the parent's
            // units, which shows as 10 on the screen.
            delta = parent->convertToNodeSpace(touch->getLocation()) - parent->convertToNodeSpace(m_touchStartPos);
        }
        node->setPosition(m_dragStartPos + delta);
        updateArrawDirection();
    };
    listener->onTouchEnded = [this](vl::Touch* touch, vl::Event*) {
        vl::Node* node = liveNode();
        if (node == nullptr) return;
        const vl::Vec2 local = node->convertToNodeSpace(touch->getLocation());
        const vl::Size& size = node->getContentSize();
        if (!vl::Rect(0, 0, size.width, size.height).containsPoint(local)) return;
        vlLog("m_pNode   pos X === %f,   Y ==== %f  \n", node->getPositionX(), node->getPositionY());
        updateArrawDirection();
    };
    m_dragListener = listener;
    // Tied to the node and not to the tool, while its callbacks point to the tool; that is why
    // m_dragListener keeps it for removal.
    getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, m_pNode.get());
}

void adjustPosNode::onEnter() {
    vl::Node::onEnter();
    if (m_pNode) updateArrawDirection();
}

// Asked anew before each use, because the node may have gone since. It counts as gone only when it
// has no parent and isn't running, so a running scene, which has no parent, is kept. Letting go is
// final: the listener is removed and later calls give null.
vl::Node* adjustPosNode::liveNode() {
    if (!m_pNode) return nullptr;
    if (m_pNode->getParent() == nullptr && !m_pNode->isRunning()) {
        vlLog("adjustPosNode: the node has left the scene; the tool lets it go");
        if (m_dragListener) {
            getEventDispatcher().removeEventListener(m_dragListener.get());
            m_dragListener.reset();
        }
        m_pNode.reset();
        return nullptr;
    }
    return m_pNode.get();
}

// A second button pressed while one is held takes over, and the release of the first is then
// ignored because its tag no longer matches.
void adjustPosNode::onButtonTouch(int tag, bool began, bool ended) {
    if (began) {
        m_holdTime = 0.f;
        m_pressedTag = tag;
        scheduleUpdate();
        return;
    }
    if (tag != m_pressedTag) return;
    if (ended) performStep(tag, 1);
    // Released on the button (one step) or away from it (none): the repeat stops.
    m_pressedTag = 0;
    unscheduleUpdate();
}

void adjustPosNode::update(float dt) {
    if (m_pressedTag == 0) {
        unscheduleUpdate();
        return;
    }
    m_holdTime += dt;
    // Nothing repeats for the first second; after that the step grows with the time held. At 1.4
    // seconds 2 * 0.4 = 0.8 is cut to 0 units, at 2.2 seconds 2 * 1.2 = 2.4 gives 2 units a frame.
    if (m_holdTime <= kRepeatAfter) return;
    const int units = static_cast<int>(2.f * (m_holdTime - kRepeatAfter));
    performStep(m_pressedTag, units);
}

// `units` scales the two position groups only. Size and scale change by one fixed step a call, so
// they change on each frame once the hold has passed a second.
void adjustPosNode::performStep(int tag, int units) {
    vl::Node* node = liveNode();
    if (node == nullptr) return;
    auto* actor = dynamic_cast<Actor*>(node);
    auto* sprite = dynamic_cast<vl::Sprite*>(node);
    const auto u = static_cast<float>(units);

    if (tag >= 1 && tag <= 4) {
        if (units == 0) return;  // a repeat that doesn't move yet
        // Ordered left, down, right, up like the tags: tag 3 with one unit takes step[2] = (1, 0).
        const vl::Vec2 step[] = {{-u, 0.f}, {0.f, -u}, {u, 0.f}, {0.f, u}};
        setNewPos(node->getPosition() + step[tag - 1]);
        return;
    }
    if (tag >= 5 && tag <= 8) {
        if (actor == nullptr || units == 0) return;
        const vl::Vec2 step[] = {{-u, 0.f}, {0.f, -u}, {u, 0.f}, {0.f, u}};
        setGafNewPos(actor->getPosAtNode() + step[tag - 5]);
        return;
    }
    if (tag >= 9 && tag <= 12) {
        // An actor is resized, while another sprite is scaled as a whole, so only the up and down
        // buttons act on it. A node that is neither stays as it is.
        if (actor != nullptr) {
            vl::Size size = actor->getActorSize();
            const vl::Size before = size;
            switch (tag) {
                case 9:
                    if (size.width > 0.f) size.width -= 1.f;
                    break;
                case 10:
                    if (size.height > 0.f) size.height -= 1.f;
                    break;
                case 11:
                    size.width += 1.f;
                    break;
                default:
                    size.height += 1.f;
                    break;
            }
            // A width or height already at 0 isn't reduced further; then there is nothing to set
            // or log.
            if (size == before) return;
            actor->setSize(size);
            vlLog("new size width = %f height = %f", size.width, size.height);
        } else if (sprite != nullptr && (tag == 10 || tag == 12)) {
            sprite->setScale(sprite->getScale() + (tag == 12 ? kScaleStep : -kScaleStep));
            vlLog("new scale = %f", sprite->getScale());
        }
    }
}

void adjustPosNode::setNewPos(const vl::Vec2& pos) {
    vl::Node* node = liveNode();
    if (node == nullptr) return;
    node->setPosition(pos);
    updateArrawDirection();
    vlLog("new pos x = %f y = %f", pos.x, pos.y);
}

void adjustPosNode::setGafNewPos(const vl::Vec2& pos) {
    auto* actor = dynamic_cast<Actor*>(liveNode());
    if (actor == nullptr) return;
    actor->setPosAtNode(pos);
    updateArrawDirection();
    vlLog("new posAtNode x = %f y = %f", pos.x, pos.y);
}

void adjustPosNode::updateArrawDirection() {
    vl::Node* arrow = getChildByTag(ARROW_TAG);
    if (arrow == nullptr) return;
    const vl::Vec2 arrowWorld =
        arrow->getParent() ? arrow->getParent()->convertToWorldSpace(arrow->getPosition()) : arrow->getPosition();
    auto* actor = dynamic_cast<Actor*>(m_pNode.get());
    vl::GafObject* object = actor ? actor->getGafObject() : nullptr;
    if (object == nullptr) {
        vlLog("cur gaf animtion is NULL!");
        return;
    }
    const vl::Vec2 centre = object->convertToWorldSpace(object->getBoundingBoxForCurrentFrame().center());
    const vl::Vec2 d = centre - arrowWorld;
    if (d.length() < 1e-4f) return;  // the arrow sits on the centre: no direction to show
    const vl::Vec2 down{0.f, -1.f};
    const vl::Vec2 n = d.normalized();
    // Rotations turn clockwise, so the clockwise angle from the picture's
    // "down" to the direction is the one that makes it point there.
    const double angle = -std::atan2(down.cross(n), down.dot(n));
    arrow->setRotation(static_cast<float>(angle * 180.0 / kPi));
}
