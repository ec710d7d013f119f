#pragma once

// Small assets for the widget tests, written into the test's temporary folder.

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "../gaf/GafTestFiles.h"
#include "TempDir.h"
#include "vl/media/Image.h"

namespace widgettest {

// A digit sheet: frames "0.png" to "9.png", `w` x `h` each, side by side in
// one texture; digit d is painted grey level 20 * d so pictures tell them apart.
// Writes the texture and the sheet under `dir`; returns the sheet's full path.
inline std::string writeDigitSheet(const vl::test::TempDir& dir, const std::string& plistName, int w = 40, int h = 60) {
    vl::Image image(w * 10, h);
    auto& data = image.getData();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w * 10; ++x) {
            const std::size_t i =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(w * 10) + static_cast<std::size_t>(x)) * 4u;
            const auto level = static_cast<std::uint8_t>(20 * (x / w) + 40);
            data[i] = level;
            data[i + 1] = level;
            data[i + 2] = level;
            data[i + 3] = 255;
        }
    }
    const std::string stem = plistName.substr(0, plistName.rfind('.'));
    EXPECT_TRUE(image.savePng(dir.write(stem + ".png", "")));
    std::string frames;
    for (int d = 0; d < 10; ++d) {
        frames += "<key>" + std::to_string(d) + ".png</key><dict><key>x</key><integer>" + std::to_string(d * w) +
                  "</integer><key>y</key><integer>0</integer><key>width</key><integer>" + std::to_string(w) +
                  "</integer><key>height</key><integer>" + std::to_string(h) +
                  "</integer><key>offsetX</key><real>0</real><key>offsetY</key><real>0</real>"
                  "<key>originalWidth</key><integer>" +
                  std::to_string(w) + "</integer><key>originalHeight</key><integer>" + std::to_string(h) +
                  "</integer></dict>";
    }
    const std::string texture = stem.substr(stem.rfind('/') + 1) + ".png";
    return dir.write(
        plistName,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
            "</dict><key>metadata</key><dict><key>format</key><integer>0</integer><key>textureFileName</key><string>" +
            texture + "</string></dict></dict></plist>\n");
}

// The share panel's pictures and its four button actors: a 1500 x 860 panel,
// a 100 x 100 close button, and buttons 220 x 220 whose animation (24 fps)
// plays "enterScene" over frames 0-5 and "standby" over 6-11.
inline void writeSharePanel(const vl::test::TempDir& dir, bool withPanelImage = true) {
    if (withPanelImage) {
        EXPECT_TRUE(
            gaftest::solidImage(1500, 860, 250, 240, 220).savePng(dir.write("res/end/fengjiang-kuang.png", "")));
    }
    EXPECT_TRUE(gaftest::solidImage(100, 100, 200, 60, 60).savePng(dir.write("res/end/fengjiang-guanbi.png", "")));
    EXPECT_TRUE(gaftest::timeline(24.f, 12, {{"s_enter", 0, 5}, {"s_standby", 6, 11}})
                    .writeToFile(dir.write("res/end/sharebutton.gaf", "")));
    for (int b = 1; b <= 4; ++b) {
        dir.write("res/json/end/fengxiang0" + std::to_string(b) + "-C+D.json",
                  R"({"key": "fengxiang", "gafFile": "res/end/sharebutton.gaf", "scaleFactor": 1, "posX": 0, "posY": 0,
                      "sequenceAlias": [{"alias": "enterScene", "sequence": "s_enter"},
                                        {"alias": "standby", "sequence": "s_standby"}],
                      "size": {"w": 220, "h": 220}})");
    }
}

}  // namespace widgettest
