#pragma once

#include "ContentContext.h"

namespace contentgen {

// The biscuit theme under "res_bg": a bakery home screen where a biscuit
// hops out of a rocking cookie jar and starts the game when touched, and a
// result screen that slides up from a biscuit tin to a party where Jiqi
// spits out the stars and a plate of biscuits.
class BiscuitThemeContent {
public:
    static void home(ContentContext& ctx);
    static void result(ContentContext& ctx);
};

}  // namespace contentgen
