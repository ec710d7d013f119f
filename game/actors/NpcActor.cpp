/*
 * Builds an NPC actor, plays its three named sequences and manages two optional decorations. The
 * arrow is a child and so moves with the NPC, while the platform is a sibling under the same
 * parent and is placed from the NPC's own position. Both show calls can be repeated, because a
 * member that is already set stops a second node from being created.
 */
#include "actors/NpcActor.h"

#include <vl/actions/MoveBy.h>
#include <vl/actions/RepeatForever.h>
#include <vl/actions/Sequence.h>

NpcActor* NpcActor::createWithGafConfigFile(const std::string& jsonPath, bool showArrow) {
    auto* actor = new NpcActor();
    if (!actor->init() || !actor->initWithGafConfigFile(jsonPath)) {
        delete actor;
        return nullptr;
    }
    actor->autorelease();
    // Comes after the init calls because the arrow is placed from the actor's size and drawing
    // order at this moment. A later size change doesn't move it.
    actor->showNpcArrow(showArrow);
    return actor;
}

NpcActor::~NpcActor() = default;

void NpcActor::sleep() { playWithSequenceAliasName("sleep", false); }

void NpcActor::standby(bool loop) { playWithSequenceAliasName("standby", loop); }

void NpcActor::trigger(bool loop) { playWithSequenceAliasName("trigger", loop); }

void NpcActor::showNpcArrow(bool show) {
    if (!show) {
        if (m_pArrow) {
            m_pArrow->removeFromParent();
            m_pArrow = nullptr;
        }
        return;
    }
    if (m_pArrow) return;
    vl::Sprite* arrow = vl::Sprite::create(ARROW_IMAGE);
    if (!arrow) return;  // the sprite has logged the missing image
    // Anchored at its bottom middle: for a 200 by 300 actor the arrow's foot rests at (100, 400).
    arrow->setAnchorPoint({0.5f, 0.f});
    arrow->setPosition(m_actorSize.width * 0.5f, m_actorSize.height + 100.f);
    addChild(arrow, getGafObjZorder() + 1);
    // Down and back up, then up and back down: a 2 s bob around the rest position.
    arrow->runAction(vl::RepeatForever::create(
        vl::Sequence::create(vl::MoveBy::create(0.5f, {0.f, -20.f}), vl::MoveBy::create(0.5f, {0.f, 20.f}),
                             vl::MoveBy::create(0.5f, {0.f, 20.f}), vl::MoveBy::create(0.5f, {0.f, -20.f}))));
    m_pArrow = arrow;
}

void NpcActor::showNpcBase(bool show) {
    if (!show) {
        if (m_pBase) {
            m_pBase->removeFromParent();
            m_pBase = nullptr;
        }
        return;
    }
    // Without a parent nothing is created, and setBasePosition() below then returns early. With an
    // existing platform the call only places it again.
    if (!m_pBase && getParent()) {
        Actor* base = Actor::createWithGafFile(BASE_ANIMATION, true, 1.f, vl::Vec2::ZERO);
        base->setPosAtNode({-140.f, 820.f});
        base->setSize({540.f, 540.f});
        base->setAnchorPoint({0.5f, 0.f});
        getParent()->addChild(base, getLocalZOrder() - 1);
        m_pBase = base;
    }
    setBasePosition();
}

void NpcActor::setBasePosition() {
    if (!m_pBase) return;
    // In the parent's coordinates: an NPC 200 wide at (300, 500) with offset -88 puts the platform
    // at (400, 412).
    m_pBase->setPosition(getPositionX() + m_actorSize.width * 0.5f, getPositionY() + m_baseVerticalOffset);
}

void NpcActor::setBaseVerticalOffset(float offset) {
    m_baseVerticalOffset = offset;
    showNpcBase(true);
}
