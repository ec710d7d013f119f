#include "actors/LeadingActor.h"

#include <vl/base/RefPtr.h>

LeadingActor* LeadingActor::createWithGafConfigFile(const std::string& jsonPath) {
    auto* actor = new LeadingActor();
    if (!actor->init() || !actor->initWithGafConfigFile(jsonPath)) {
        delete actor;
        return nullptr;
    }
    actor->autorelease();
    return actor;
}

LeadingActor* LeadingActor::createWithLeadingActor(LeadingActor* source) {
    auto* actor = new LeadingActor();
    if (!actor->init() || !actor->initWithActor(source, true)) {
        delete actor;
        return nullptr;
    }
    actor->autorelease();
    return actor;
}

void LeadingActor::installFinisher(std::function<void()> finisher) {
    if (!m_pGafObject) return;
    m_pGafObject->setAnimationFinishedPlayDelegate([this, finisher = std::move(finisher)](vl::GafObject*) {
        // The ending may take this character out of the scene (a landing
        // callback removing it): it lasts until the ending has returned, as
        // the base actor's callbacks do. The destructor clears this delegate,
        // so `this` is alive whenever it runs.
        const vl::RefPtr<LeadingActor> keepAlive(this);
        // Copied: the ending may install another one, destroying this lambda.
        const std::function<void()> run = finisher;
        run();
    });
}

void LeadingActor::wait() {
    m_actionState = STATE_WAIT;
    playWithSequenceAliasName("wait", true);
}

void LeadingActor::walk(bool loop) {
    m_actionState = STATE_WALK;
    playWithSequenceAliasName("walk", loop);
}

void LeadingActor::happy(unsigned times) {
    m_happyTimes = times;
    m_actionState = STATE_HAPPY;
    playWithSequenceAliasName("happy", false);
    installFinisher([this] {
        --m_happyTimes;  // unsigned: happy(0) wraps round and never waits
        if (m_happyTimes == 0) {
            wait();
        } else {
            playWithSequenceAliasName("happy", false);
        }
    });
}

void LeadingActor::unhappy() {
    m_actionState = STATE_UNHAPPY;
    playWithSequenceAliasName("unhappy", false);
    installFinisher([this] { wait(); });
}

void LeadingActor::jump(Callback onLanded) {
    m_actionState = STATE_JUMP;
    playWithSequenceAliasName("jump", false);
    installFinisher([onLanded = std::move(onLanded)] {
        if (onLanded) onLanded();
    });
}
