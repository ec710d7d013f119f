#pragma once

#include "rounds/_ElementUnit.h"

// An element of the connect-the-dots round: the element record plus the size
// of its group and the highlight shown while it is on the current line.
class _ElementLineUnit : public _ElementUnit {
public:
    _ElementLineUnit() = default;

    // Number of elements in the element's group; -1 until the round has counted.
    virtual void setTotal(int total) { m_total = total; }
    // The highlight behind the image while the element is on the line, null
    // otherwise. Not owned: a child of the element's container.
    virtual void setHighedLight(vl::Sprite* highlight) { m_highlight = highlight; }
    [[nodiscard]] virtual int getTotal() const { return m_total; }
    [[nodiscard]] virtual vl::Sprite* getHighedLight() const { return m_highlight; }

private:
    int m_total = -1;
    vl::Sprite* m_highlight = nullptr;  // not owned
};
