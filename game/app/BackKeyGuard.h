#pragma once

namespace vl {
class Director;
}

// Keeps the back key away from a screen that has not settled yet, so that a
// child pressing it again and again goes back one screen, not all the way
// out of the app. A screen is settled once it has been the running scene for
// SETTLE_SECONDS of game time: not while a transition shows it coming in, not
// while a replacement is waiting for the next frame. A release is dropped when
// it comes before that, or when its press did; a release whose press was never
// seen (it came before the window had the focus) counts on its own.
//
// install() puts one keyboard listener ahead of every scene's listeners on the
// director's dispatcher; it stays for the life of that director.
class BackKeyGuard {
public:
    static constexpr float SETTLE_SECONDS = 0.5f;
    // Ahead of every scene-graph listener and of the rounds' idle watch.
    static constexpr int LISTENER_PRIORITY = -2000;

    static void install(vl::Director& director);
    [[nodiscard]] static bool isSettled(vl::Director& director);
};
