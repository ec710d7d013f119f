#pragma once

#include <string>

#include "Value.h"

namespace contentgen {

// Serialises a Value as an XML property list (Apple's DTD, version 1.0), the
// format of sprite sheets, particle files and physics outlines.
class PlistWriter {
public:
    [[nodiscard]] static std::string toString(const Value& value);
    // "{x,y}" and "{{x,y},{w,h}}", the point and rectangle strings of the format.
    [[nodiscard]] static std::string point(double x, double y);
    [[nodiscard]] static std::string rect(double x, double y, double w, double h);
};

}  // namespace contentgen
