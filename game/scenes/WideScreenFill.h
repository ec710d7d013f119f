#pragma once

#include <string>

class Actor;

namespace vl {
class Node;
}

// Fits the themed screens, drawn for 2730 x 1536, to screens of another
// shape without black bars or characters cut in half.
class WideScreenFill {
public:
    // On a screen wider than the picture (a 20:9 phone), a mirrored copy of
    // the picture on each side, so that the scene seems to go on behind the
    // bars; nothing otherwise. The copies are siblings of `picture` drawn
    // just below it. Null or an empty file does nothing.
    static void mirrorSides(vl::Node* picture, const std::string& file);
    // Which frames of a character pullIn shows whole: the one on screen, or
    // every frame of its animation (for one that stays in its place and
    // only spreads its arms later, as Jiqi does when it cheers).
    enum class Frames { CURRENT, EVERY };
    // On a screen narrower than the design (4:3), moves a character that
    // its frames show cut by a screen edge towards the middle, just far
    // enough to show it whole, never more than the width cut off on that
    // side. Returns the x shift applied (0 on wide screens, for a character
    // already in view, or without an animation).
    static float pullIn(Actor* actor, Frames frames = Frames::CURRENT);
};
