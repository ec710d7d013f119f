#pragma once

#include <string>

#include <vl/base/RefPtr.h>
#include <vl/media/Sprite.h>

#include "actors/Actor.h"

// A non-player character standing on the stage: it sleeps, stands by and
// reacts to a trigger (aliases "sleep", "standby", "trigger"), and can show a
// bobbing arrow above its head and a platform animation beneath its feet.
//
// The arrow is a child of the NPC. The platform is an actor added to the NPC's
// parent, just behind the NPC; it doesn't follow the NPC by itself
// (setBasePosition() places it again) and stays with the parent when the NPC
// goes, until showNpcBase(false) or the parent removes it.
class NpcActor : public Actor {
public:
    static constexpr const char* ARROW_IMAGE = "res/common/npcArrow.png";
    static constexpr const char* BASE_ANIMATION = "res/npc/NPC-pingtai/NPC-pingtai.gaf";
    static constexpr float DEFAULT_BASE_VERTICAL_OFFSET = -88.f;

    [[nodiscard]] static NpcActor* createWithGafConfigFile(const std::string& jsonPath, bool showArrow);
    ~NpcActor() override;

    [[nodiscard]] bool isNpcActor() const override { return true; }

    void sleep();
    void standby(bool loop);
    void trigger(bool loop);

    // Shows the arrow (once) or removes it.
    void showNpcArrow(bool show);
    // Shows and places the platform (only once the NPC has a parent), or removes it.
    void showNpcBase(bool show);
    // Puts the platform under the NPC; nothing without a platform.
    void setBasePosition();
    // Vertical distance from the NPC's position to the platform's anchor
    // (default -88), then shows the platform.
    void setBaseVerticalOffset(float offset);

    [[nodiscard]] vl::Sprite* getArrow() const { return m_pArrow.get(); }
    [[nodiscard]] Actor* getBase() const { return m_pBase.get(); }
    [[nodiscard]] float getBaseVerticalOffset() const { return m_baseVerticalOffset; }

protected:
    NpcActor() = default;

private:
    // Held so the pointers stay valid even if someone else removes the nodes.
    vl::RefPtr<vl::Sprite> m_pArrow;
    vl::RefPtr<Actor> m_pBase;
    float m_baseVerticalOffset = DEFAULT_BASE_VERTICAL_OFFSET;
};
