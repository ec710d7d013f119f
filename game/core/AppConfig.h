#pragma once

#include <string>
#include <string_view>

// Layout constants and questions shared by the scenes (singleton without state).
class AppConfig {
public:
    static constexpr float DESIGN_WIDTH = 2730.f;
    static constexpr float DESIGN_HEIGHT = 1536.f;

    // Where the game's files lie, under the app's asset folder; the biscuit
    // and corn themes keep their own pictures under theirs.
    static constexpr const char* RES_ROOT = "res";
    static constexpr const char* BISCUIT_ROOT = "res_bg";
    static constexpr const char* CORN_ROOT = "res_ym";
    // RES_ROOT followed by `path` ("/common/backBtn.png" -> "res/common/backBtn.png").
    [[nodiscard]] static std::string resPath(std::string_view path);

    static AppConfig* getInstance();
    static void destroyInstance();

    // Half the difference between the visible width and the design width, in
    // whole design units and without sign: how far content laid out for the
    // design width sits from the visible edges.
    [[nodiscard]] float getSceneOffsetX() const;
    [[nodiscard]] bool isDebugMode() const { return false; }

private:
    AppConfig() = default;

    static AppConfig* m_pInstance;
};
