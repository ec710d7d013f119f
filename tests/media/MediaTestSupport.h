#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "EngineFixture.h"
#include "vl/media/Image.h"
#include "vl/media/SpriteFrameCache.h"
#include "vl/media/TextureCache.h"
#include "vl/platform/FileUtils.h"

namespace vl::test {

// The engine fixture plus a clean texture and sprite-frame cache, with the
// temporary folder as the only search path.
class MediaFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        TextureCache::destroyInstance();
        SpriteFrameCache::destroyInstance();
        FileUtils::getInstance()->setSearchPaths({tempDir().path()});
    }
    void TearDown() override {
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        EngineFixture::TearDown();
    }

    // An image whose pixel (x, y) is pixel(x, y) as 0xRRGGBBAA.
    static Image makeImage(int w, int h, const std::function<std::uint32_t(int, int)>& pixel) {
        Image image(w, h);
        auto& data = image.getData();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = pixel(x, y);
                const std::size_t i =
                    (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4u;
                data[i] = static_cast<std::uint8_t>(p >> 24);
                data[i + 1] = static_cast<std::uint8_t>(p >> 16);
                data[i + 2] = static_cast<std::uint8_t>(p >> 8);
                data[i + 3] = static_cast<std::uint8_t>(p);
            }
        return image;
    }

    // Writes a w x h PNG into the temp folder; returns its full path.
    std::string writePng(const std::string& name, int w, int h, std::uint32_t rgba = 0xff0000ffu) const {
        std::string path = tempDir().write(name, "");
        EXPECT_TRUE(makeImage(w, h, [rgba](int, int) { return rgba; }).savePng(path));
        return path;
    }

public:
    static std::string plist(const std::string& body) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
               "<plist version=\"1.0\">\n" +
               body + "\n</plist>\n";
    }
};

}  // namespace vl::test
