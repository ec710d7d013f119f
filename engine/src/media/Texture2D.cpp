#include "vl/media/Texture2D.h"

#include "vl/render/Renderer.h"
#include "vl/scene/Director.h"

namespace vl {

Texture2D* Texture2D::create(Image image, const std::string& key) {
    auto* texture = new Texture2D();
    texture->m_width = image.getWidth();
    texture->m_height = image.getHeight();
    texture->m_image = std::move(image);
    texture->m_key = key;
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createGpuOnly(int widthPx, int heightPx, std::uintptr_t backendHandle) {
    auto* texture = new Texture2D();
    texture->m_width = widthPx;
    texture->m_height = heightPx;
    texture->m_backendHandle = backendHandle;
    texture->autorelease();
    return texture;
}

Texture2D::~Texture2D() {
    // peekInstance: a texture released while the director is being torn down
    // (or after it is gone) must not bring a new director to life.
    if (Director* director = Director::peekInstance()) {
        if (Renderer* renderer = director->getRenderer()) renderer->forgetTexture(*this);
    }
}

void Texture2D::releaseUploadedImage() const {
    if (m_releasesImageOnUpload) m_image = Image();
}

void Texture2D::setImage(Image image) {
    m_width = image.getWidth();
    m_height = image.getHeight();
    m_image = std::move(image);
    ++m_generation;
}

}  // namespace vl
