#pragma once

#include "OutputTree.h"
#include "Previews.h"

namespace contentgen {

// What every content area writes into: the output tree and the previews.
struct ContentContext {
    OutputTree& out;
    Previews& previews;
};

}  // namespace contentgen
