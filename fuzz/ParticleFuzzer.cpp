// Feeds arbitrary bytes to the particle-system loader, then runs and draws
// what it builds for half a second, and checks that it is freed afterwards.
#include <cstddef>
#include <cstdint>
#include <string>

#include "vl/base/AutoreleasePool.h"
#include "vl/base/Log.h"
#include "vl/data/PlistReader.h"
#include "vl/media/ParticleSystem.h"
#include "vl/media/TextureCache.h"
#include "vl/render/Renderer.h"
#include "vl/scene/Director.h"

namespace {

// Checks what the system hands over without drawing it.
class CheckingRenderer : public vl::Renderer {
public:
    void beginFrame(const vl::Color4F&) override {}
    void endFrame() override {}
    void drawTriangles(const vl::Texture2D*, const vl::Vertex*, std::size_t vertexCount, const std::uint16_t* indices,
                       std::size_t indexCount, const vl::BlendFunc&) override {
        for (std::size_t i = 0; i < indexCount; ++i)
            if (indices[i] >= vertexCount) __builtin_trap();
    }
    void pushMask(float, bool) override {}
    void beginMaskedContent() override {}
    void popMask() override {}
    void pushOffscreen(int, int, const vl::Rect&, const vl::Color4F&) override {}
    vl::RefPtr<vl::Texture2D> popOffscreen(bool) override { return nullptr; }
    void forgetTexture(const vl::Texture2D&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        vl::Log::setSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;

    const auto dictionary = vl::PlistReader::readFromData(reinterpret_cast<const char*>(data), size, "fuzz.plist");
    if (!dictionary) return 0;
    {
        vl::RefPtr<vl::ParticleSystem> system = vl::ParticleSystem::createWithDictionary(*dictionary, "", "fuzz.plist");
        if (system) {
            CheckingRenderer renderer;
            for (int i = 0; i < 30; ++i) {
                system->update(1.f / 60.f);
                if (system->getParticleCount() > system->getTotalParticles()) __builtin_trap();
            }
            system->visit(renderer, vl::AffineTransform::IDENTITY);
            // The system scheduled its update, and the scheduler holds it
            // until that stops: a node never added to a tree is never
            // cleaned up by a removal, so the harness does it. Afterwards
            // only this pointer may hold it, or every run would leak one.
            vl::Director::getInstance()->getAutoreleasePool().drain();
            system->cleanup();
            if (system->getReferenceCount() != 1) __builtin_trap();
        }
    }
    vl::TextureCache::getInstance()->removeAllTextures();
    vl::Director::getInstance()->getAutoreleasePool().drain();
    return 0;
}
