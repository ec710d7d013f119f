#pragma once

#include <vl/base/RefPtr.h>
#include <vl/media/Texture2D.h>
#include <vl/scene/Scene.h>

#include <memory>
#include <string>
#include <vector>

class Actor;

// The loading screen between the mode choice and a mode's first stage (index
// 0), and between the last stage and the result (index 1). It reads a preload
// list ({"preloadImgs": [...], "preloadGafs": [...]}), asks the texture cache
// for one image a frame and, once every image has arrived, GafAssetCache for
// one animation file a frame. The loading character rises behind its mask by
// one step per arrival; 1 s after the last one the scene moves on, handing
// the preloaded pictures to the renderer one a frame meanwhile. What it
// preloads stays in the caches for the scene that follows; its own pictures
// and character are released when it is destroyed.
//
// Completions that arrive after the scene is gone are ignored (the callbacks
// hold only a weak token of the scene).
class LoadingScene : public vl::Scene {
public:
    static constexpr unsigned kIndexFirstStage = 0;
    static constexpr unsigned kIndexResult = 1;
    // Height the character rises in all, in design units.
    static constexpr float kLoadingRise = 300.f;
    static constexpr float kEndDelay = 1.0f;
    static constexpr const char* kUploadKey = "LoadingScene::upload";

    [[nodiscard]] static LoadingScene* createWithIndex(unsigned index, const std::string& configFile);
    ~LoadingScene() override;

    bool initWithIndex(unsigned index, const std::string& configFile);
    void onEnter() override;
    // The per-frame loading step.
    void update(float dt) override;
    void updateLoadingBar();
    // Moves on: 0 the first stage of the chosen mode, 1 the result scene.
    void enterStage();

    // --- what tests and tools read ------------------------------------------------
    [[nodiscard]] unsigned getIndex() const { return m_index; }
    [[nodiscard]] const std::string& getConfigFile() const { return m_configFile; }
    [[nodiscard]] const std::vector<std::string>& getPreloadImgs() const { return m_preloadImgs; }
    [[nodiscard]] const std::vector<std::string>& getPreloadGafs() const { return m_preloadGafs; }
    [[nodiscard]] int getImgLoaded() const { return m_imgLoaded; }
    [[nodiscard]] int getGafLoaded() const { return m_gafLoaded; }
    [[nodiscard]] int getImgRequested() const { return m_imgRequested; }
    [[nodiscard]] int getGafRequested() const { return m_gafRequested; }
    [[nodiscard]] bool isImgDone() const { return m_imgDone; }
    [[nodiscard]] bool isGafDone() const { return m_gafDone; }
    [[nodiscard]] float getLoadingStep() const { return m_loadingStep; }
    [[nodiscard]] Actor* getLoadingActor() const { return m_loadingActor; }
    // Preloaded pictures handed to the renderer ahead of their first draw.
    [[nodiscard]] std::size_t getUploadsDone() const { return m_uploadsDone; }
    [[nodiscard]] std::size_t getUploadCount() const { return m_uploads.size(); }

protected:
    LoadingScene() = default;

private:
    void requestNextGaf();
    void finishLoading();
    void readPreloadList();
    void collectUploads();
    void uploadNext();

    std::string m_configFile;
    std::vector<std::string> m_preloadImgs;
    std::vector<std::string> m_preloadGafs;
    int m_imgCount = 0;
    int m_imgLoaded = 0;
    int m_gafCount = 0;
    int m_gafLoaded = 0;
    unsigned m_index = 0;
    int m_imgRequested = 0;
    int m_gafRequested = 0;
    bool m_imgDone = false;
    bool m_gafDone = false;
    Actor* m_loadingActor = nullptr;  // not owned: inside the mask
    float m_loadingStep = 0.f;
    bool m_started = false;
    bool m_finished = false;
    // Expires with the scene: late completions check it before touching it.
    std::shared_ptr<LoadingScene*> m_alive;
    std::vector<vl::RefPtr<vl::Texture2D>> m_uploads;
    std::size_t m_uploadsDone = 0;
};
