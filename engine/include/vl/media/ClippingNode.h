#pragma once

#include "vl/base/RefPtr.h"
#include "vl/scene/Node.h"

namespace vl {

// Shows its children only where its stencil node draws (or only where it does
// not, when inverted). With an alpha threshold below 1, only the stencil's
// texels whose alpha is above the threshold count; at 1 (the default) its
// whole geometry counts. Without a stencil the children draw unclipped.
//
// The stencil is drawn in the clipping node's space, is not one of its
// children, and enters and exits with it (its actions run while it shows).
// The clipping node holds a reference to it.
class ClippingNode : public Node {
public:
    [[nodiscard]] static ClippingNode* create();
    [[nodiscard]] static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;

    void setStencil(Node* stencil);
    [[nodiscard]] Node* getStencil() const { return m_stencil.get(); }
    // 0..1; 1 = the stencil's geometry, lower = texels with alpha above it.
    void setAlphaThreshold(float threshold) { m_alphaThreshold = threshold; }
    [[nodiscard]] float getAlphaThreshold() const { return m_alphaThreshold; }
    void setInverted(bool inverted) { m_inverted = inverted; }
    [[nodiscard]] bool isInverted() const { return m_inverted; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

protected:
    ClippingNode() = default;

private:
    RefPtr<Node> m_stencil;
    float m_alphaThreshold = 1.f;
    bool m_inverted = false;
};

}  // namespace vl
