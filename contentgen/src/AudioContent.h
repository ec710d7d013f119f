#pragma once

#include "ContentContext.h"

namespace contentgen {

// Every sound of the game, synthesised and encoded as MP3: the looping
// music, the named effects and the element voices of each emotion.
class AudioContent {
public:
    static void music(ContentContext& ctx);
    static void effects(ContentContext& ctx);
    static void voices(ContentContext& ctx);
};

}  // namespace contentgen
