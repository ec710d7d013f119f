#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vl/events/InputRouter.h"
#include "vl/math/Vec2.h"

// A run's input with the frame it arrived in, so that a run seen in the window
// can be played again off screen, frame for frame, by the shell (--record,
// --replay) or by a test. Everything the platform hands the input router is
// taken (touches, the mouse, keys, the cancelling of every touch), and the
// app going to the background and coming back; the run's frames go in fixed
// steps of the recorded interval and its random engine starts from the
// recorded seed, so the same input gives the same game.
//
// The file is small, versioned text, one line each, written as the run goes
// (a run that crashes leaves what led to it):
//
//   vorlane-input 1
//   size 2730 1536                   frame pixels of the recorded run
//   interval 0.016666666666666666    seconds per frame
//   seed 3141592653                  of the shared random engine
//   scene stage:0:0                  the shell's --scene ("" = the title)
//   theme plain
//   options parental-gate hints gentle   the options switched on, or none
//   12 touches-began 1 0 1365.5 768  frame, call, count, id x y per touch
//   20 touches-ended 1 0 1365.5 768
//   31 mouse-down 100 200 0          x y, 1 when the platform made it from a touch
//   40 key-released 6                key code
//   41 cancel-all | background | foreground
//   end 600                          frames the run lasted
//
// Frames never go back. The frame time is 1 ms to 1 s, a frame at most 8192
// pixels a side and 8192 x 4608 in all (an 8K screen fits), and a run at most
// 24 hours long; a file asking for more is refused like a damaged one. A
// damaged file (an unknown version or line, a bad
// number, frames out of order, a line cut off) is refused with the line and
// what is wrong; a file without its end line (the run did not finish) plays
// up to its last event.
class InputTape {
public:
    static constexpr const char* MAGIC = "vorlane-input";
    static constexpr int VERSION = 1;
    static constexpr double MIN_INTERVAL = 0.001;  // seconds
    static constexpr int MAX_SIDE = 8192;          // pixels
    static constexpr long long MAX_PIXELS = 8192LL * 4608LL;
    static constexpr double MAX_SECONDS = 24.0 * 60.0 * 60.0;
    // Frames a run at `interval` may last (fits an int at any allowed interval).
    [[nodiscard]] static int maxFrames(double interval);

    enum class Kind {
        TouchesBegan,
        TouchesMoved,
        TouchesEnded,
        TouchesCancelled,
        MouseDown,
        MouseMoved,
        MouseUp,
        CancelAll,
        KeyPressed,
        KeyReleased,
        Background,
        Foreground,
    };
    struct Event {
        int frame = 0;
        Kind kind = Kind::CancelAll;
        std::vector<std::intptr_t> ids;  // touches
        std::vector<vl::Vec2> points;    // touches (one per id) and the mouse (one)
        bool fromTouch = false;          // the mouse
        int key = 0;                     // keys
    };
    struct Header {
        int width = 0;  // 0 = not said
        int height = 0;
        double interval = 1.0 / 60.0;
        std::uint32_t seed = 0;
        std::string scene;
        std::string theme;
        std::vector<std::string> options;
    };

    InputTape() = default;
    explicit InputTape(Header header) : m_header(std::move(header)) {}
    ~InputTape();
    InputTape(InputTape&&) noexcept = default;
    InputTape& operator=(InputTape&&) noexcept = default;

    // --- making a recording -----------------------------------------------------------------
    // Writes the header to `path` now and every event as it comes; false with
    // `error` filled when the file can't be written.
    [[nodiscard]] bool startWriting(const std::string& path, std::string& error);
    // Takes every call `router` is handed from now on (until stopListening).
    void listenTo(vl::InputRouter& router);
    void stopListening(vl::InputRouter& router);
    // Adds an event in the current frame.
    void add(Event event);
    // The frame in which the next events arrive has begun (call once per frame, after it ran).
    void frameDone() { ++m_frame; }
    // Writes the end line (once) and closes the file.
    void finish();

    // --- playing one back -------------------------------------------------------------------
    [[nodiscard]] static std::optional<InputTape> load(const std::string& path, std::string& error);
    // `name` goes into the error messages.
    [[nodiscard]] static std::optional<InputTape> parse(const std::string& text, const std::string& name,
                                                        std::string& error);
    // Hands `router` every event of frame `frame` (and of earlier frames not
    // yet played) in recorded order; the app's background and foreground go
    // to `lifecycle`.
    void play(int frame, vl::InputRouter& router, const std::function<void(Kind)>& lifecycle = {});
    [[nodiscard]] bool isPlayedOut() const { return m_next >= m_events.size(); }

    // --- both -------------------------------------------------------------------------------
    [[nodiscard]] const Header& getHeader() const { return m_header; }
    [[nodiscard]] const std::vector<Event>& getEvents() const { return m_events; }
    // Frames the run lasted: the end line's, or one past the last event without one.
    [[nodiscard]] int getFrameCount() const;
    [[nodiscard]] bool hasEnd() const { return m_end >= 0; }
    [[nodiscard]] int getCurrentFrame() const { return m_frame; }
    // The whole file as it is (or would be) written.
    [[nodiscard]] std::string serialize() const;
    [[nodiscard]] static std::string formatEvent(const Event& event);

private:
    [[nodiscard]] std::string formatHeader() const;
    void write(const std::string& line);

    Header m_header;
    std::vector<Event> m_events;
    int m_frame = 0;         // recording: the frame the next events arrive in
    int m_end = -1;          // frames of the run, from the end line
    std::size_t m_next = 0;  // playing: the next event to hand over
    std::unique_ptr<std::ofstream> m_file;
    bool m_listening = false;
};
