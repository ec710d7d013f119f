#pragma once

#include <memory>

#include "rounds/_ElementUnit.h"

// Makes the element record for the current game type of AppData (singleton
// without state, created on first use and kept for the process).
class ElementFactory {
public:
    static ElementFactory* getInstance();

    // Types 0 and 2: an _ElementUnit; type 1: the connect-the-dots record;
    // any other type: null. The caller owns the record.
    [[nodiscard]] std::unique_ptr<_ElementUnit> createElementUnit() const;
    [[nodiscard]] std::unique_ptr<_ElementUnit> createElementUnit(int gameType) const;

private:
    ElementFactory() = default;
    static ElementFactory* m_pInstance;
};
