/*
 * Draws a node's content through a mask shaped by a second node, the stencil. The stencil is held
 * apart from the children, so enter, exit and cleanup calls are forwarded to it here.
 */
#include "vl/media/ClippingNode.h"

#include "vl/render/Renderer.h"

namespace vl {

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->setStencil(stencil);
    node->autorelease();
    return node;
}

ClippingNode::~ClippingNode() = default;

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == m_stencil.get()) return;
    // This reference keeps the old stencil alive for its exit callbacks after the member is
    // overwritten.
    RefPtr<Node> old = m_stencil;
    m_stencil = stencil;
    if (old && old->isRunning()) {
        old->onExitTransitionDidStart();
        old->onExit();
    }
    // A stencil set on a running node has missed the enter callbacks, so both are replayed.
    if (m_stencil && isRunning() && !m_stencil->isRunning()) {
        m_stencil->onEnter();
        m_stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (m_stencil && !m_stencil->isRunning()) m_stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (m_stencil) m_stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (m_stencil) m_stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (m_stencil && m_stencil->isRunning()) m_stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (m_stencil) m_stencil->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    if (!m_stencil) {
        Node::visit(renderer, parentTransform);
        return;
    }
    // An invisible stencil draws nothing, so it masks everything (or, inverted, nothing).
    RefPtr<Node> stencil = m_stencil;
    // Only the stencil needs this product; Node::visit is given the parent transform.
    const AffineTransform transform = parentTransform * getNodeToParentTransform();
    // Push, begin and pop must stay paired and in this order; the early returns above come before
    // the push.
    renderer.pushMask(m_alphaThreshold, m_inverted);
    stencil->visit(renderer, transform);
    renderer.beginMaskedContent();
    Node::visit(renderer, parentTransform);
    renderer.popMask();
}

}  // namespace vl
