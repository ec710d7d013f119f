#pragma once

#include <string>

#include <vl/base/RefPtr.h>
#include <vl/math/Vec2.h>
#include <vl/scene/Node.h>

namespace vl {
class EventListenerTouchOneByOne;
}

// A developer's layout aid. Added to a scene beside the node under work, it
// lets the developer drag that node, nudge its position, the position of its
// animation inside it (actors), its configured size (actors) or its scale
// (sprites) with twelve arrow buttons, and read the numbers from the log.
// An arrow at the centre of the screen keeps pointing at the middle of the
// actor's current animation frame, so a node pushed off screen can be found.
//
// Buttons (tags, positions in units of the arrow picture's size w x h):
//   1 2 3 4  node x-1, y-1, x+1, y+1        row 0 and (1.5w, 1.5h)
//   5 6 7 8  animation x-1, y-1, x+1, y+1    rows 2 and 3
//   9 10 11 12 width-1, height-1 / scale-0.01, width+1, height+1 / scale+0.01
// A tap makes one step; holding a button repeats it after 1 s, position
// steps growing by one unit every half second from 1.5 s on.
//
// Ownership: the tool keeps its node alive while it holds it, so a node taken
// out of the scene meanwhile is never reached through a dangling pointer;
// the tool lets go of it (with a log line) at the next use. Add the tool to
// the scene, not below the node it adjusts.
class adjustPosNode : public vl::Node {
public:
    static constexpr int ARROW_TAG = 99;
    static constexpr const char* ARROW_IMAGE = "res/common/npcArrow.png";

    // Autoreleased; the caller adds it to the scene. A null node gives a tool
    // whose controls do nothing.
    [[nodiscard]] static adjustPosNode* createWithNode(vl::Node* node);
    ~adjustPosNode() override;

    bool initWithNode(vl::Node* node);

    // Moves the node and logs "new pos x = %f y = %f".
    void setNewPos(const vl::Vec2& pos);
    // Moves an actor's animation inside it and logs "new posAtNode x = %f y = %f".
    void setGafNewPos(const vl::Vec2& pos);
    // Turns the arrow (tag 99) towards the middle of the actor's current frame.
    void updateArrawDirection();
    // Press-and-hold repeat, scheduled only while a button is held.
    void update(float dt) override;
    // Points the arrow as soon as the tool is shown.
    void onEnter() override;

    // --- for tools and tests ----------------------------------------------------
    // The node adjusted, null when there is none (or it was let go).
    [[nodiscard]] vl::Node* getNode() const { return m_pNode.get(); }
    [[nodiscard]] int getPressedTag() const { return m_pressedTag; }
    [[nodiscard]] float getHoldTime() const { return m_holdTime; }

protected:
    adjustPosNode() = default;

private:
    void createControls();
    void registerDragListener();
    void onButtonTouch(int tag, bool began, bool ended);
    // One step of a button's action; `units` is the length of a position step.
    void performStep(int tag, int units);
    // The node when it is still part of a tree; otherwise lets it go.
    vl::Node* liveNode();

    vl::RefPtr<vl::Node> m_pNode;
    vl::Vec2 m_dragStartPos;
    vl::Vec2 m_touchStartPos;
    int m_pressedTag = 0;
    float m_holdTime = 0.f;
    vl::RefPtr<vl::EventListenerTouchOneByOne> m_dragListener;
};
