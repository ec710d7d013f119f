/*
 * Records input events by frame as lines of text, and reads such text back to send the events to a
 * router at the same frames. While recording, the observer set by listenTo turns each router
 * report into an Event; add stamps it with m_frame, writes its line and keeps it in m_events until
 * finish puts the end line. For a replay, load and parse rebuild a checked tape, and play hands
 * out its events in order, with m_next as the cursor. formatHeader and formatEvent define the
 * format that parse accepts, so a change to one side needs the other.
 */
#include "InputTape.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "vl/base/DecimalChars.h"
#include "vl/base/Log.h"

namespace {

struct KindName {
    InputTape::Kind kind;
    const char* name;
};
// These names are part of the file format: nameOf writes them and parse looks them up, so renaming
// one makes existing recordings fail as an unknown event. A kind without a row is written as "?",
// which parse refuses.
constexpr KindName kKinds[] = {
    {InputTape::Kind::TouchesBegan, "touches-began"}, {InputTape::Kind::TouchesMoved, "touches-moved"},
    {InputTape::Kind::TouchesEnded, "touches-ended"}, {InputTape::Kind::TouchesCancelled, "touches-cancelled"},
    {InputTape::Kind::MouseDown, "mouse-down"},       {InputTape::Kind::MouseMoved, "mouse-moved"},
    {InputTape::Kind::MouseUp, "mouse-up"},           {InputTape::Kind::CancelAll, "cancel-all"},
    {InputTape::Kind::KeyPressed, "key-pressed"},     {InputTape::Kind::KeyReleased, "key-released"},
    {InputTape::Kind::Background, "background"},      {InputTape::Kind::Foreground, "foreground"},
};
// More fingers than any screen reports at once: a count beyond is damage.
constexpr int kMaxTouches = 32;

const char* nameOf(InputTape::Kind kind) {
    for (const KindName& k : kKinds) {
        if (k.kind == kind) return k.name;
    }
    return "?";
}

// The three tests below decide which fields a line carries after its kind; add, formatEvent and
// parse all branch on them, and a kind that matches none of them carries nothing more.
bool isTouches(InputTape::Kind k) {
    return k == InputTape::Kind::TouchesBegan || k == InputTape::Kind::TouchesMoved ||
           k == InputTape::Kind::TouchesEnded || k == InputTape::Kind::TouchesCancelled;
}
bool isMouse(InputTape::Kind k) {
    return k == InputTape::Kind::MouseDown || k == InputTape::Kind::MouseMoved || k == InputTape::Kind::MouseUp;
}
bool isKey(InputTape::Kind k) { return k == InputTape::Kind::KeyPressed || k == InputTape::Kind::KeyReleased; }

// Background and Foreground have no router call, so they never come from here. The return after
// the switch serves only a value outside the enumerators.
InputTape::Kind kindOf(vl::InputRouter::Call call) {
    using C = vl::InputRouter::Call;
    using K = InputTape::Kind;
    switch (call) {
        case C::TouchesBegan:
            return K::TouchesBegan;
        case C::TouchesMoved:
            return K::TouchesMoved;
        case C::TouchesEnded:
            return K::TouchesEnded;
        case C::TouchesCancelled:
            return K::TouchesCancelled;
        case C::MouseDown:
            return K::MouseDown;
        case C::MouseMoved:
            return K::MouseMoved;
        case C::MouseUp:
            return K::MouseUp;
        case C::CancelAll:
            return K::CancelAll;
        case C::KeyPressed:
            return K::KeyPressed;
        case C::KeyReleased:
            return K::KeyReleased;
    }
    return K::CancelAll;
}

// Floats written so that they read back to the same float.
std::string number(float value) {
    char text[32];
    // Nine significant digits tell any two floats apart: 0.1f is written as 0.100000001 and reads
    // back as the same float.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// Words of a line, split on single spaces (the writer's own format).
std::vector<std::string> words(const std::string& line) {
    // Extraction skips whole runs of whitespace, so doubled or trailing spaces make no empty words
    // and a blank line gives an empty vector.
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string word;
    while (in >> word) out.push_back(word);
    return out;
}

// A header's free-text value: the line after its key, without the spaces,
// tabs or carriage returns around it, so it reads back the same after it is
// written out again.
std::string valueAfterFirstWord(const std::string& line) {
    constexpr const char* kSpace = " \t\n\v\f\r";
    // For "scene  Main Menu " the key starts at 0 and ends at 5, the value starts at 7, and the
    // result is "Main Menu" with its inner space kept. A key with nothing after it gives an empty
    // string.
    const std::size_t key = line.find_first_not_of(kSpace);
    const std::size_t afterKey = key == std::string::npos ? std::string::npos : line.find_first_of(kSpace, key);
    const std::size_t from =
        afterKey == std::string::npos ? std::string::npos : line.find_first_not_of(kSpace, afterKey);
    if (from == std::string::npos) return {};
    return line.substr(from, line.find_last_not_of(kSpace) + 1 - from);
}

// The whole text has to be the number: "12x" fails, and so do "+5", since from_chars takes no plus
// sign, and a value out of range for T.
template <class T>
bool readInteger(const std::string& text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool readFloat(const std::string& text, float& out) {
    const auto [end, ec] = vl::decimalFromChars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

}  // namespace

InputTape::~InputTape() {
    // The file stays without its end line unless the run said it finished.
    m_file.reset();
}

// The header has to be filled in before this call, because it is written here and later changes to
// it do not reach the file. A file already at the path loses its contents.
bool InputTape::startWriting(const std::string& path, std::string& error) {
    m_file = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!*m_file) {
        m_file.reset();
        error = "cannot write the recording " + path;
        return false;
    }
    write(formatHeader());
    // write drops m_file when the header could not be written, so the pointer tells whether
    // recording really started.
    return static_cast<bool>(m_file);
}

void InputTape::listenTo(vl::InputRouter& router) {
    m_listening = true;
    // The observer holds this tape's address: call stopListening before the tape is moved or
    // destroyed. Ids and points are copied into the event's own vectors, so it does not depend on
    // the report afterwards.
    router.setObserver([this](const vl::InputRouter::Report& report) {
        Event event;
        event.kind = kindOf(report.call);
        event.ids.assign(report.ids.begin(), report.ids.end());
        event.points.assign(report.points.begin(), report.points.end());
        event.fromTouch = report.fromTouch;
        event.key = static_cast<int>(report.key);
        add(std::move(event));
    });
}

void InputTape::stopListening(vl::InputRouter& router) {
    // A tape that is not listening must not clear an observer that somebody else set on the
    // router.
    if (!m_listening) return;
    m_listening = false;
    router.setObserver({});
}

// The frame is taken from m_frame whatever the caller put in the event, and m_frame must not go
// down between calls, since parse refuses frames that go back. Ids and points that the kind's line
// has no room for are dropped, so memory holds no more of them than the file. The line is written
// before the move empties the event.
void InputTape::add(Event event) {
    event.frame = m_frame;
    if (!isTouches(event.kind)) event.ids.clear();
    if (!isTouches(event.kind) && !isMouse(event.kind)) event.points.clear();
    write(formatEvent(event));
    m_events.push_back(std::move(event));
}

// Only the first call counts. m_end is a number of frames, not the last frame's index, so m_frame
// must already be past the last event: with an event at frame 59, parse accepts an end of 60 or
// more.
void InputTape::finish() {
    if (m_end >= 0) return;
    m_end = m_frame;
    write("end " + std::to_string(m_end));
    m_file.reset();
}

void InputTape::write(const std::string& lines) {
    // Without a file the tape still collects events in memory, for serialize.
    if (!m_file) return;
    *m_file << lines << '\n';
    // Flushed after every write, so a run that dies still leaves the lines before that point.
    m_file->flush();
    if (!*m_file) {
        vlLog("InputTape: the recording could not be written on; it stops here");
        // After a failure the file is given up, so no later line can land behind a gap and the
        // message is logged once.
        m_file.reset();
    }
}

// Returns the lines without a final line end, which write and serialize add themselves. The
// interval gets 17 significant digits, enough for a double to read back unchanged.
std::string InputTape::formatHeader() const {
    char interval[40];
    std::snprintf(interval, sizeof interval, "%.17g", m_header.interval);
    std::string out = std::string(MAGIC) + " " + std::to_string(VERSION) + "\n";
    // An unset size is left out, because parse accepts a missing size line but refuses sides of 0.
    if (m_header.width > 0 && m_header.height > 0) {
        out += "size " + std::to_string(m_header.width) + " " + std::to_string(m_header.height) + "\n";
    }
    out += std::string("interval ") + interval + "\n";
    out += "seed " + std::to_string(m_header.seed) + "\n";
    out += "scene " + m_header.scene + "\n";
    out += "theme " + m_header.theme + "\n";
    out += "options";
    // parse drops the word "none" and splits the options at whitespace, so each option has to be a
    // single word other than "none".
    if (m_header.options.empty()) out += " none";
    for (const std::string& option : m_header.options) out += " " + option;
    return out;
}

// One touch with id 0 at (100, 200.5) in frame 12 becomes "12 touches-began 1 0 100 200.5"; a
// mouse line ends in 1 or 0 for fromTouch. The touch count comes from ids, and parse wants three
// words for each, so ids and points must be equally long.
std::string InputTape::formatEvent(const Event& event) {
    std::string out = std::to_string(event.frame) + " " + nameOf(event.kind);
    if (isTouches(event.kind)) {
        out += " " + std::to_string(event.ids.size());
        for (std::size_t i = 0; i < event.ids.size() && i < event.points.size(); ++i) {
            out +=
                " " + std::to_string(event.ids[i]) + " " + number(event.points[i].x) + " " + number(event.points[i].y);
        }
    } else if (isMouse(event.kind)) {
        const vl::Vec2 p = event.points.empty() ? vl::Vec2::ZERO : event.points.front();
        out += " " + number(p.x) + " " + number(p.y) + (event.fromTouch ? " 1" : " 0");
    } else if (isKey(event.kind)) {
        out += " " + std::to_string(event.key);
    }
    return out;
}

std::string InputTape::serialize() const {
    std::string out = formatHeader() + "\n";
    for (const Event& event : m_events) out += formatEvent(event) + "\n";
    if (m_end >= 0) out += "end " + std::to_string(m_end) + "\n";
    return out;
}

int InputTape::maxFrames(double interval) {
    // Rounded: 24 h at 1 ms is 86.4 million frames, not a hair less.
    return static_cast<int>(std::lround(MAX_SECONDS / std::max(interval, MIN_INTERVAL)));
}

// A tape without an end line runs through its last event's frame: an event at frame 59 makes 60
// frames.
int InputTape::getFrameCount() const {
    if (m_end >= 0) return m_end;
    return m_events.empty() ? 0 : m_events.back().frame + 1;
}

std::optional<InputTape> InputTape::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the recording " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path, error);
}

// Goes line by line through three stages: the format line, header lines in any order, then events
// up to an optional end line. The first bad line ends the reading, with the name and line number
// in the error. A tape without an end line is accepted, as an interrupted run leaves one.
std::optional<InputTape> InputTape::parse(const std::string& text, const std::string& name, std::string& error) {
    InputTape tape;
    int lineNumber = 0;
    const auto fail = [&](const std::string& what) {
        error = name + ":" + std::to_string(lineNumber) + ": " + what;
        return std::nullopt;
    };
    std::size_t at = 0;
    bool sawInterval = false;
    bool sawSeed = false;
    bool inEvents = false;
    while (at < text.size()) {
        ++lineNumber;
        const std::size_t newline = text.find('\n', at);
        // The writer ends every line, so a last line without an end was cut short. It must not be
        // read: a frame or coordinate of 120 cut to 12 would still look valid.
        if (newline == std::string::npos) return fail("the last line is cut off (no line end)");
        std::string line = text.substr(at, newline - at);
        at = newline + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find('\0') != std::string::npos) return fail("a NUL byte in the line");
        const std::vector<std::string> w = words(line);
        // Checked before the test for empty lines, so a blank first line is reported as not being
        // a recording.
        if (lineNumber == 1) {
            int version = 0;
            if (w.size() != 2 || w[0] != MAGIC || !readInteger(w[1], version)) {
                return fail(std::string("not a recording of input (it starts with \"") + MAGIC + " VERSION\")");
            }
            if (version != VERSION) {
                return fail("version " + w[1] + " of the format; this shell reads version " + std::to_string(VERSION));
            }
            continue;
        }
        if (w.empty()) return fail("an empty line");
        if (tape.m_end >= 0) return fail("a line after the end line");
        if (w[0] == "end") {
            int frames = 0;
            if (w.size() != 2 || !readInteger(w[1], frames) || frames < 0) return fail("\"end FRAMES\" wants a count");
            if (frames > maxFrames(tape.m_header.interval)) return fail("the run lasts more than 24 hours");
            // The end is a count, so it has to be greater than the last event's frame index.
            if (!tape.m_events.empty() && frames <= tape.m_events.back().frame) {
                return fail("the end comes before the last event's frame");
            }
            tape.m_end = frames;
            inEvents = true;
            continue;
        }
        int frame = 0;
        // A whole number as the first word marks an event; any other word is taken for a header
        // key further down.
        if (readInteger(w[0], frame)) {
            // The 24 hour limit below is computed from the interval, so that has to be known
            // before the first event.
            if (!sawInterval || !sawSeed) return fail("an event before the header's interval and seed");
            inEvents = true;
            if (frame < 0) return fail("a negative frame");
            if (frame >= maxFrames(tape.m_header.interval)) return fail("an event more than 24 hours into the run");
            // Equal frames are allowed and keep their order. play stops at the first event of a
            // later frame, so it relies on frames that never go down.
            if (!tape.m_events.empty() && frame < tape.m_events.back().frame) return fail("the frames go back");
            if (w.size() < 2) return fail("an event without its kind");
            Event event;
            event.frame = frame;
            bool known = false;
            for (const KindName& k : kKinds) {
                if (w[1] == k.name) {
                    event.kind = k.kind;
                    known = true;
                }
            }
            if (!known) return fail("unknown event \"" + w[1] + "\"");
            if (isTouches(event.kind)) {
                int count = 0;
                if (w.size() < 3 || !readInteger(w[2], count) || count < 1 || count > kMaxTouches) {
                    return fail("a touch event wants a count of 1 to " + std::to_string(kMaxTouches));
                }
                // One touch makes 6 words, two make 9. This exact count is what keeps the indexing
                // in the loop below within w; the second touch, for example, starts at w[6].
                if (w.size() != 3 + 3 * static_cast<std::size_t>(count)) {
                    return fail("a touch event wants an id, x and y for each of its " + std::to_string(count) +
                                " touches");
                }
                for (int i = 0; i < count; ++i) {
                    std::intptr_t id = 0;
                    vl::Vec2 p;
                    const std::size_t base = 3 + 3 * static_cast<std::size_t>(i);
                    if (!readInteger(w[base], id) || !readFloat(w[base + 1], p.x) || !readFloat(w[base + 2], p.y)) {
                        return fail("a bad touch id or point");
                    }
                    event.ids.push_back(id);
                    event.points.push_back(p);
                }
            } else if (isMouse(event.kind)) {
                vl::Vec2 p;
                int fromTouch = 0;
                if (w.size() != 5 || !readFloat(w[2], p.x) || !readFloat(w[3], p.y) || !readInteger(w[4], fromTouch) ||
                    (fromTouch != 0 && fromTouch != 1)) {
                    return fail("a mouse event wants x, y and 0 or 1");
                }
                event.points.push_back(p);
                event.fromTouch = fromTouch == 1;
            } else if (isKey(event.kind)) {
                if (w.size() != 3 || !readInteger(w[2], event.key)) return fail("a key event wants a key code");
            } else if (w.size() != 2) {
                return fail("\"" + w[1] + "\" takes nothing after it");
            }
            tape.m_events.push_back(std::move(event));
            continue;
        }
        // Once an event or the end was read the header is closed, so the interval that the frames
        // were checked against cannot change.
        if (inEvents) return fail("\"" + w[0] + "\" among the events");
        // Scene and theme take their value from the line itself, because the split words would
        // lose the spacing inside a name.
        const std::string rest = valueAfterFirstWord(line);
        Header& h = tape.m_header;
        if (w[0] == "size") {
            if (w.size() != 3 || !readInteger(w[1], h.width) || !readInteger(w[2], h.height) || h.width <= 0 ||
                h.height <= 0) {
                return fail("\"size WIDTH HEIGHT\" wants two pixel counts");
            }
            // The product is formed in long long, so two large sides cannot overflow an int before
            // the comparison.
            if (h.width > MAX_SIDE || h.height > MAX_SIDE || static_cast<long long>(h.width) * h.height > MAX_PIXELS) {
                return fail("a frame of " + w[1] + "x" + w[2] + " is larger than any screen (at most " +
                            std::to_string(MAX_SIDE) + " a side, 8192x4608 in all)");
            }
        } else if (w[0] == "interval") {
            char* end = nullptr;
            h.interval = w.size() == 2 ? std::strtod(w[1].c_str(), &end) : 0.0;
            // The word count is tested first, because end is still null when strtod was not
            // called. The range test is negated as a whole so that a NaN, for which both
            // comparisons are false, is refused too.
            if (w.size() != 2 || end != w[1].c_str() + w[1].size() ||
                !(h.interval >= MIN_INTERVAL && h.interval <= 1.0)) {
                return fail("\"interval SECONDS\" wants a frame time of 0.001 to 1 s");
            }
            sawInterval = true;
        } else if (w[0] == "seed") {
            if (w.size() != 2 || !readInteger(w[1], h.seed)) return fail("\"seed N\" wants a 32-bit number");
            sawSeed = true;
        } else if (w[0] == "scene") {
            h.scene = rest;
        } else if (w[0] == "theme") {
            h.theme = rest;
        } else if (w[0] == "options") {
            // A repeated options line replaces the earlier one, as the other header lines do.
            h.options.clear();
            for (std::size_t i = 1; i < w.size(); ++i) {
                if (w[i] != "none") h.options.push_back(w[i]);
            }
        } else {
            return fail("unknown header line \"" + w[0] + "\"");
        }
    }
    if (lineNumber == 0) {
        error = name + ": empty, not a recording of input";
        return std::nullopt;
    }
    if (!sawInterval || !sawSeed) {
        // Points one past the last line read, since the error is about a line that never came.
        ++lineNumber;
        return fail("the header lacks its interval or seed");
    }
    return tape;
}

// Call with rising frame numbers. Events of frames that were passed over are delivered late, not
// lost: with events at 3, 3 and 7, play(3) sends two and play(8) sends the third. The cursor is
// not reset here, so each event is sent once.
void InputTape::play(int frame, vl::InputRouter& router, const std::function<void(Kind)>& lifecycle) {
    while (m_next < m_events.size() && m_events[m_next].frame <= frame) {
        // The cursor moves on before the event is delivered. e refers into m_events, so nothing
        // may be added to this tape during the delivery.
        const Event& e = m_events[m_next++];
        const vl::Vec2 point = e.points.empty() ? vl::Vec2::ZERO : e.points.front();
        switch (e.kind) {
            case Kind::TouchesBegan:
                router.touchesBegan(e.ids, e.points);
                break;
            case Kind::TouchesMoved:
                router.touchesMoved(e.ids, e.points);
                break;
            case Kind::TouchesEnded:
                router.touchesEnded(e.ids, e.points);
                break;
            case Kind::TouchesCancelled:
                router.touchesCancelled(e.ids, e.points);
                break;
            case Kind::MouseDown:
                router.mouseDown(point, e.fromTouch);
                break;
            case Kind::MouseMoved:
                router.mouseMoved(point, e.fromTouch);
                break;
            case Kind::MouseUp:
                router.mouseUp(point, e.fromTouch);
                break;
            case Kind::CancelAll:
                router.cancelAll();
                break;
            case Kind::KeyPressed:
                router.keyPressed(static_cast<vl::KeyCode>(e.key));
                break;
            case Kind::KeyReleased:
                router.keyReleased(static_cast<vl::KeyCode>(e.key));
                break;
            case Kind::Background:
            case Kind::Foreground:
                // These two kinds concern the application and not the router; without a callback
                // they are passed over.
                if (lifecycle) lifecycle(e.kind);
                break;
        }
    }
}
