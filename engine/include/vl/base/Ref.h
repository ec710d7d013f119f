#pragma once

namespace vl {

// Intrusive reference count shared by every engine object.
//
// A new object starts with a count of 1 owned by whoever called `new`. Objects
// made by `create...` functions are handed to the frame's AutoreleasePool, which
// releases that first reference when the frame ends, so an object that nobody
// retained by then is destroyed. Parents retain their children; engine owners
// hold RefPtr handles. Not thread-safe: counts change on the main thread only
// (the animation loader hands finished objects over through a queue).
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference; deletes the object when the count reaches zero.
    void release();
    // Schedules one release for the end of the current frame. Returns this.
    Ref* autorelease();

    [[nodiscard]] unsigned getReferenceCount() const { return m_referenceCount; }

protected:
    Ref() = default;

private:
    unsigned m_referenceCount = 1;
};

}  // namespace vl
