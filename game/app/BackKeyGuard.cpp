/*
 * Filters back key events with one early listener whose press and release handlers share a flag,
 * so a release can be judged together with its press. Other keys pass through untouched.
 */
#include "app/BackKeyGuard.h"

#include <memory>

#include "vl/events/Event.h"
#include "vl/events/EventDispatcher.h"
#include "vl/events/EventListenerKeyboard.h"
#include "vl/scene/Director.h"
#include "vl/scene/Scene.h"

void BackKeyGuard::install(vl::Director& director) {
    auto* listener = vl::EventListenerKeyboard::create();
    // Whether the back press now held down was dropped.
    auto pressDropped = std::make_shared<bool>(false);
    listener->onKeyPressed = [&director, pressDropped](vl::KeyCode code, vl::Event* event) {
        if (code != vl::KeyCode::BACK) return;
        *pressDropped = !isSettled(director);
        if (*pressDropped) event->stopPropagation();
    };
    listener->onKeyReleased = [&director, pressDropped](vl::KeyCode code, vl::Event* event) {
        if (code != vl::KeyCode::BACK) return;
        // The flag is read before it is cleared, so a dropped press takes its release with it,
        // while the next release starts afresh.
        const bool drop = *pressDropped || !isSettled(director);
        *pressDropped = false;
        if (drop) event->stopPropagation();
    };
    director.getEventDispatcher().addEventListenerWithFixedPriority(listener, LISTENER_PRIORITY);
}

bool BackKeyGuard::isSettled(vl::Director& director) {
    const vl::Scene* running = director.getRunningScene();
    // Having no running scene also counts as unsettled. The age is compared last: 0.4 s fails,
    // exactly 0.5 s passes.
    if (running == nullptr || running->isTransition() || director.getNextScene() != nullptr) return false;
    return director.getRunningSceneAge() >= SETTLE_SECONDS;
}
