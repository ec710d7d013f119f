#pragma once

#include <vl/base/RefPtr.h>
#include <vl/scene/Layer.h>

#include <functional>

class Actor;
class ParentalGate;

namespace vl {
class EventListenerTouchOneByOne;
class Label;
class Scene;
}  // namespace vl

// The home screen: a background from "res/main/MainScene.csb" and four
// characters. Aimi and Beibei walk in, idle, act and leave in endless cycles
// and answer touches while idle; Jiqi enters first and brings Tomko in on its
// frame 40; touching Tomko while he idles opens the mode choice. The music
// starts here. While Tomko stands by and nobody has touched the screen for
// kTomkoCueAfter seconds, he hops to show that he is the way in; any touch
// stops him and starts the wait again. The back key pressed twice within 2 s quits, the first press
// showing a notice; with the parental gate option the second press asks a
// grown-up first.
//
// The actors are children of the "bg" node; the fields only point at them.
// The scene's textures and animation files are released when another scene
// starts to replace it.
class MainScene : public vl::Layer {
public:
    static constexpr float kQuitWindow = 2.0f;
    static constexpr float kTomkoPressedScale = 1.05f;
    static constexpr float kTomkoCueAfter = 4.f;  // seconds without a touch
    static constexpr int kTomkoCueTag = 0x70c0;   // Tomko's inviting hop
    static constexpr float kNoticeY = 150.f;
    // Legible from across a room: over 1/30 of the screen's height.
    static constexpr float kNoticeFontSize = 64.f;

    [[nodiscard]] static vl::Scene* createScene();
    [[nodiscard]] static MainScene* create();
    ~MainScene() override;

    bool init() override;
    void onExit() override;

    virtual void gotoChooseModelScene();
    virtual void initAction();
    virtual void initTouch();
    virtual void initKeypadCallback();
    virtual void initJiqiTouch();
    virtual void initTomkoTouch();
    virtual void initAimiTouch();
    virtual void initBeibeiTouch();
    virtual void initNpcTouch(Actor* actor, std::function<void()> callback);
    virtual void releaseTxetures();

    void playAimiTriggerEffect();
    void playBeibeiTriggerEffect();

    // --- what tests and tools read ------------------------------------------------
    [[nodiscard]] Actor* getTomko() const { return m_pTomko; }
    [[nodiscard]] Actor* getAimi() const { return m_pAimi; }
    [[nodiscard]] Actor* getBeibei() const { return m_pBeibei; }
    [[nodiscard]] Actor* getJiqi() const { return m_pJiqi; }
    // The quit notice while it shows, else null.
    [[nodiscard]] vl::Label* getQuitNotice() const { return m_pNotice; }
    [[nodiscard]] bool isLeaving() const { return m_leaving; }
    // The grown-up check in front of quitting, while it is open, else null.
    [[nodiscard]] ParentalGate* getQuitGate() const;

protected:
    MainScene() = default;

private:
    // Whether a touch at `worldPoint` hits an idle (standby) character.
    [[nodiscard]] static bool hitsIdle(const Actor* actor, const vl::Vec2& worldPoint);
    void onBackReleased();
    // Counts the time without a touch and starts Tomko's hop when it is up.
    void updateTomkoCue(float dt);
    void stopTomkoCue();
    void askGrownUpToQuit();

    Actor* m_pTomko = nullptr;       // not owned
    Actor* m_pAimi = nullptr;        // not owned
    Actor* m_pBeibei = nullptr;      // not owned
    Actor* m_pJiqi = nullptr;        // not owned
    vl::Label* m_pNotice = nullptr;  // not owned: a child while it shows
    vl::RefPtr<ParentalGate> m_pGate;
    // Hears every touch first, claims none: the wait for Tomko's hop.
    vl::RefPtr<vl::EventListenerTouchOneByOne> m_pCueListener;
    float m_untouchedSeconds = 0.f;
    bool m_leaving = false;
    bool m_released = false;
};
