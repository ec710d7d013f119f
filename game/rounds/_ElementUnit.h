#pragma once

namespace vl {
class Node;
class Sprite;
}  // namespace vl
class Actor;

// One figure of a round: colour, shape, size factor and decoration (small
// integers), and the three nodes that show it. The record belongs to the
// round that created it (RoundBase keeps it in a unique_ptr); the nodes
// belong to the scene graph: container is a child of the round, image a child
// of the container, face a child of the image. Subclasses for the other modes
// add their own fields and are deleted through this class.
class _ElementUnit {
public:
    _ElementUnit() = default;
    virtual ~_ElementUnit() = default;
    _ElementUnit(const _ElementUnit&) = delete;
    _ElementUnit& operator=(const _ElementUnit&) = delete;

    virtual void setColor(int color) { m_color = color; }
    virtual void setShape(int shape) { m_shape = shape; }
    virtual void setScale(float scale) { m_scale = scale; }
    virtual void setDecotate(int decotate) { m_decotate = decotate; }
    virtual void setParentNode(vl::Node* node) { m_parentNode = node; }
    virtual void setImage(vl::Sprite* image) { m_image = image; }
    virtual void setFace(Actor* face) { m_face = face; }
    // Colour and shape 0..2 (-1 unset), scale 1.0 / 0.8 / 0.6, decoration 0..2 or -1 for none.
    [[nodiscard]] virtual int getColor() const { return m_color; }
    [[nodiscard]] virtual int getShape() const { return m_shape; }
    [[nodiscard]] virtual float getScale() const { return m_scale; }
    [[nodiscard]] virtual int getDecotate() const { return m_decotate; }
    [[nodiscard]] virtual vl::Node* getParentNode() const { return m_parentNode; }
    [[nodiscard]] virtual vl::Sprite* getImage() const { return m_image; }
    [[nodiscard]] virtual Actor* getFace() const { return m_face; }

    // Same colour, shape and decoration and a scale within 0.0001; false for null.
    [[nodiscard]] virtual bool Equal(const _ElementUnit* other) const;

private:
    int m_color = -1;
    int m_shape = -1;
    float m_scale = 1.f;
    int m_decotate = -1;
    vl::Node* m_parentNode = nullptr;  // not owned
    vl::Sprite* m_image = nullptr;     // not owned
    Actor* m_face = nullptr;           // not owned
};
