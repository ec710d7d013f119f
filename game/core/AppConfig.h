#pragma once

// Layout constants and questions shared by the scenes (singleton without state).
class AppConfig {
public:
    static constexpr float DESIGN_WIDTH = 2730.f;
    static constexpr float DESIGN_HEIGHT = 1536.f;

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
