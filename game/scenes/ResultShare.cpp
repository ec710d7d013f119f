/*
 * Takes a result screen from the share button to the social call through a chain of callbacks:
 * optional gate, panel, wait for the score, screenshot, save. Callbacks that use this object also
 * hold a weak pointer to m_alive and do nothing once it has expired. The save callback instead
 * carries its own copies, so a save still finishes after the owner is gone. Choices that cannot be
 * carried out are reported through ShareChannel.
 */
#include "scenes/ResultShare.h"

#include <vl/base/Log.h>
#include <vl/math/Color4B.h>
#include <vl/media/RenderTexture.h>
#include <vl/platform/FileUtils.h>
#include <vl/scene/Director.h>
#include <vl/scene/LayerColor.h>
#include <vl/scene/Scene.h>

#include <algorithm>
#include <string>

#include "core/AppData.h"
#include "widgets/ParentalGate.h"
#include "widgets/ScrollNumber.h"
#include "widgets/ShareChannel.h"
#include "widgets/ShareWidget.h"
#include "widgets/SocialUtils.h"

ResultShare::ResultShare(vl::Node* picture, const char* name) : m_pPicture(picture), m_name(name) {}

// Defined here, where the gate and panel types are complete, because the header only declares them
// and the RefPtr members have to release them.
ResultShare::~ResultShare() = default;

// One above the highest child of both the scene and the picture: with 3 in the picture and 10 in
// the scene it gives 11, and with no running scene 4.
int ResultShare::topZOrder() const {
    vl::Scene* scene = vl::Director::getInstance()->getRunningScene();
    const int own = m_pPicture->getHighestChildZOrder();
    return scene != nullptr ? std::max(own, scene->getHighestChildZOrder()) + 1 : own + 1;
}

void ResultShare::open() {
    // The pointer keeps a closed panel alive, so having a parent, not being non-null, is what
    // tells that it is open. The same goes for the gate.
    if (m_pPanel && m_pPanel->getParent() != nullptr) return;  // one panel at a time
    if (m_pGate && m_pGate->getParent() != nullptr) return;
    if (AppData::getInstance()->getGameOptions().parentalGate) {
        vl::Scene* scene = vl::Director::getInstance()->getRunningScene();
        if (scene == nullptr) return;
        std::weak_ptr<bool> alive = m_alive;
        ParentalGate* gate = ParentalGate::create([this, alive] {
            if (!alive.expired()) openPanel();
        });
        // Without a gate nothing opens: the grown-up check is not skipped when it cannot be shown.
        if (gate == nullptr) return;
        scene->addChild(gate, topZOrder());
        m_pGate = gate;
        return;
    }
    openPanel();
}

void ResultShare::openPanel() {
    // Fetched anew, since the gate may have been answered long after open() ran.
    vl::Scene* scene = vl::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return;
    std::weak_ptr<bool> alive = m_alive;
    ShareWidget* panel = ShareWidget::create(
        [this, alive](int index) {
            if (!alive.expired()) share(index);
        },
        ShareChannel::available());
    if (panel == nullptr) return;
    scene->addChild(panel, topZOrder());
    m_pPanel = panel;
}

void ResultShare::share(int index) {
    // Checked here as well as in the panel's list, because share() is public and can be called
    // with any index.
    if (!ShareChannel::isAvailable(index)) {
        ShareChannel::reportOutcome(index, ShareOutcome::NOT_AVAILABLE);
        return;
    }
    if (m_pNumber != nullptr && m_pNumber->isScrolling()) {
        const bool waiting = m_pendingShare >= 0;
        m_pendingShare = index;  // the latest choice counts
        // The callback is set only for the first choice. Choosing 1 and then 3 while the score
        // rolls leaves one callback, which shares on 3.
        if (!waiting) {
            std::weak_ptr<bool> alive = m_alive;
            m_pNumber->setEndFinishScrollCallback([this, alive] {
                if (alive.expired()) return;
                const int pending = m_pendingShare;
                // Cleared before the call, so that if the score is rolling again share() sees no
                // waiting choice and sets a new callback.
                m_pendingShare = -1;
                share(pending);
            });
        }
        return;
    }
    vlLog("%s: taking the picture for channel %d", m_name, index);
    vl::Director* director = vl::Director::getInstance();
    const vl::Size visible = director->getVisibleSize();
    // A quarter of each side, with fractions cut off: 1366 x 768 gives 341 x 192.
    vl::RenderTexture* target =
        vl::RenderTexture::create(static_cast<int>(visible.width * 0.25f), static_cast<int>(visible.height * 0.25f));
    if (target == nullptr) {
        vlLog("%s: no screenshot target, nothing is shared", m_name);
        ShareChannel::reportOutcome(index, ShareOutcome::FAILED);
        return;
    }
    // The panel is not in the picture even when it sits inside what is drawn.
    const bool panelShown = m_pPanel && m_pPanel->isVisible();
    if (m_pPanel) m_pPanel->setVisible(false);
    const vl::Vec2 anchor = m_pPicture->getAnchorPoint();
    const float scale = m_pPicture->getScale();
    target->beginWithClear(0.f, 0.f, 0.f, 0.f);
    m_pPicture->setScale(0.25f);
    // Scaling works around the anchor, so with the anchor at the corner the small picture starts
    // at the target's origin.
    m_pPicture->setAnchorPoint(vl::Vec2::ZERO);
    target->visitNode(m_pPicture);
    target->end();
    // Put back at once: the screen never shows the quarter-size picture, even
    // when the save fails or several saves overlap.
    m_pPicture->setAnchorPoint(anchor);
    m_pPicture->setScale(scale);
    // Restores the earlier state rather than simply showing it, so a panel that was already hidden
    // stays hidden.
    if (m_pPanel) m_pPanel->setVisible(panelShown);

    vl::RefPtr<vl::LayerColor> white;
    if (vl::Scene* scene = director->getRunningScene()) {
        // Covers the screen while the file is being saved. It is added after the drawing, so it is
        // not in the picture, and the callback's reference keeps it valid until it is removed.
        white = vl::LayerColor::create(vl::Color4B{255, 255, 255, 255});
        scene->addChild(white.get(), scene->getHighestChildZOrder() + 1);
    }
    // Copied because the callback may run after this object and its m_name are gone.
    const std::string name = m_name;
    target->saveToFile(SCREENSHOT_FILE, [white, index, name](vl::RenderTexture*, const std::string& fullPath) {
        if (white) white->removeFromParent();
        // An empty path is how a failed save shows itself; the cover has already been removed by
        // then, so the screen is usable in either case.
        if (fullPath.empty()) {
            vlLog("%s: the screenshot could not be saved, nothing is shared", name.c_str());
            ShareChannel::reportOutcome(index, ShareOutcome::FAILED);
            return;
        }
        const std::string path = vl::FileUtils::getInstance()->getWritablePath() + SCREENSHOT_FILE;
        vlLog("%s: screenshot saved to %s", name.c_str(), path.c_str());
        // A call that reached its handler leaves the outcome to the handler.
        bool reached = false;
        switch (index) {
            case 0:
                SocialUtils::shareToQQ(SHARE_TITLE, SHARE_TITLE, path);
                break;
            case 1:
                reached = SocialUtils::shareToWXTimeline(path);
                break;
            case 2:
                reached = SocialUtils::shareToWXSession(path);
                break;
            case 3:
                reached = SocialUtils::shareToWeibo(SHARE_TITLE, SHARE_TITLE, path);
                break;
            default:
                break;
        }
        if (!reached) ShareChannel::reportOutcome(index, ShareOutcome::FAILED);
    });
}
