#pragma once

#include "rounds/_ElementUnit.h"

// An element of the shape-sorting round: the common record plus its column,
// whether it is drifting back into it, its serial number in the round and the
// bit mask derived from it.
class _ElementSortUnit : public _ElementUnit {
public:
    _ElementSortUnit() = default;

    virtual void setRectIndex(int index) { m_rectIndex = index; }
    virtual void setIsOpenBack(bool openBack) { m_isOpenBack = openBack; }
    virtual void setElementUserData(int serial) { m_elementUserData = serial; }
    virtual void setBitMask(int mask) { m_bitMask = mask; }
    [[nodiscard]] virtual int getRectIndex() const { return m_rectIndex; }
    [[nodiscard]] virtual bool getIsOpenBack() const { return m_isOpenBack; }
    [[nodiscard]] virtual int getElementUserData() const { return m_elementUserData; }
    [[nodiscard]] virtual int getBitMask() const { return m_bitMask; }

private:
    int m_rectIndex = -1;        // column 0..2
    bool m_isOpenBack = false;   // drifting back into the column
    int m_elementUserData = -1;  // serial number in the round
    int m_bitMask = 1;           // serial + 1
};
