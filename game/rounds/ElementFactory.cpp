/*
 * Chooses the class of the element record from the game type: the overload without arguments reads
 * the type from AppData and hands it to the switch.
 */
#include "rounds/ElementFactory.h"

#include "core/AppData.h"
#include "rounds/_ElementLineUnit.h"
#include "vl/base/Log.h"

ElementFactory* ElementFactory::m_pInstance = nullptr;

ElementFactory* ElementFactory::getInstance() {
    if (m_pInstance == nullptr) m_pInstance = new ElementFactory();
    return m_pInstance;
}

std::unique_ptr<_ElementUnit> ElementFactory::createElementUnit() const {
    return createElementUnit(AppData::getInstance()->getCurrentGameType());
}

std::unique_ptr<_ElementUnit> ElementFactory::createElementUnit(int gameType) const {
    switch (gameType) {
        case 0:
        case 2:
            return std::make_unique<_ElementUnit>();
        case 1:
            return std::make_unique<_ElementLineUnit>();
        default:
            // Callers must test for null; RoundBase stops making elements at the first null it
            // gets.
            vlLog("ElementFactory: no element record for game type %d", gameType);
            return nullptr;
    }
}
