#pragma once

#include <vl/base/RefPtr.h>

#include <memory>

class ParentalGate;
class ScrollNumber;
class ShareWidget;

namespace vl {
class Node;
}

// The share of a result screen, the same on every theme: the parental gate
// when the options ask for it, then the share panel over the running scene;
// a choice saves a quarter-size picture of the screen as "screenshot.png" in
// the writable folder and hands it to the channel's social call. A score
// still rolling is waited for, so the picture shows the settled screen.
class ResultShare {
public:
    static constexpr const char* SHARE_TITLE = "Vorlane";
    static constexpr const char* SCREENSHOT_FILE = "screenshot.png";

    // `picture` is what the screenshot draws (the result's layer or scene);
    // `name` starts the log lines.
    ResultShare(vl::Node* picture, const char* name);
    ~ResultShare();
    ResultShare(const ResultShare&) = delete;
    ResultShare& operator=(const ResultShare&) = delete;

    // The rolling score the picture waits for; may stay null.
    void setNumber(ScrollNumber* number) { m_pNumber = number; }
    // The gate or the panel, one at a time, above everything on the screen.
    void open();
    // Shares on channel `index` (0 QQ, 1 timeline, 2 session, 3 Weibo).
    void share(int index);

    [[nodiscard]] ShareWidget* getPanel() const { return m_pPanel.get(); }
    [[nodiscard]] ParentalGate* getGate() const { return m_pGate.get(); }

private:
    void openPanel();
    [[nodiscard]] int topZOrder() const;

    vl::Node* m_pPicture;  // the owner, outlives this
    const char* m_name;
    ScrollNumber* m_pNumber = nullptr;
    int m_pendingShare = -1;  // a channel waiting for the score to settle
    vl::RefPtr<ShareWidget> m_pPanel;
    vl::RefPtr<ParentalGate> m_pGate;
    // Expires with the owner: a panel choice or a screenshot finishing later
    // leaves it alone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
