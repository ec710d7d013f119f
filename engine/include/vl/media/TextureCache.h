#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "vl/base/RefPtr.h"
#include "vl/media/Image.h"
#include "vl/media/Texture2D.h"

namespace vl {

// Textures by key (singleton). The key of an image loaded from a file is its
// full path; lookups and removals accept either the full path or the name the
// file was requested by. The cache holds one reference to each texture, so a
// texture whose count is 1 is used by nothing else.
//
// Asynchronous loads decode on one worker thread (started by the first
// request, asleep when idle). Every callback runs on the main thread in a
// later frame than its request, in request order, through a global timer of
// the director's scheduler; a failed load calls back with null. The same file
// requested again while it is being decoded is decoded once.
//
// destroyInstance() drops pending callbacks, stops and joins the worker and
// releases every texture, so a new launch in the same process starts empty.
// Requests still pending when the director is destroyed are never called back
// (their callbacks belong to scenes that are gone).
class TextureCache {
public:
    using AsyncCallback = std::function<void(Texture2D* texture)>;

    static TextureCache* getInstance();
    static void destroyInstance();

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    // Loads (or finds) the PNG file. Null with one log line when the file is
    // missing or not a readable PNG; nothing is cached then.
    [[nodiscard]] Texture2D* addImage(const std::string& filename);
    // Caches pixels under `key`, replacing an earlier texture of that key.
    Texture2D* addImage(Image image, const std::string& key);
    // Loads on the worker thread; `callback` (may be empty) receives the
    // texture, or null on failure, on the main thread in a later frame.
    void addImageAsync(const std::string& filename, AsyncCallback callback);
    // Drops the callbacks of pending requests for that file (the load still
    // completes and caches the texture).
    void unbindImageAsync(const std::string& filename);
    void unbindAllImageAsync();

    [[nodiscard]] Texture2D* getTextureForKey(const std::string& key) const;
    // The key under which `texture` is cached, or "" when it is not.
    [[nodiscard]] std::string getTextureFilePath(const Texture2D* texture) const;
    // Returns whether a texture was removed.
    bool removeTextureForKey(const std::string& key);
    void removeTexture(Texture2D* texture);
    void removeAllTextures();
    // Removes the textures nobody but the cache holds.
    void removeUnusedTextures();

    [[nodiscard]] std::size_t getTextureCount() const;
    // Requests made and not yet called back.
    [[nodiscard]] std::size_t getPendingAsyncCount() const;
    // One line: count, total memory and each key with its size and references.
    [[nodiscard]] std::string getCachedTextureInfo() const;

private:
    TextureCache();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace vl
