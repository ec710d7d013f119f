#pragma once

#include <string>

#include "Value.h"

namespace contentgen {

// Serialises a Value as indented JSON. Reals keep a decimal point so readers
// that ask for a double never see an integer they would reject.
class JsonWriter {
public:
    [[nodiscard]] static std::string toString(const Value& value);
};

}  // namespace contentgen
