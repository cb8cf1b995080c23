#pragma once

// Watches an X display's top-level windows as an operator would see them: when each is mapped and
// when it is first drawn after that (the DAMAGE extension's first report on it), with its title.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

struct xcb_connection_t;

namespace corvalen::bench {

using Clock = std::chrono::steady_clock;

struct SeenWindow {
    std::uint32_t id = 0;
    std::string title;
    Clock::time_point mapped;
    Clock::time_point painted;
};

class XWindowWatcher {
public:
    // `display` is ":N". Windows made after this are watched.
    explicit XWindowWatcher(const std::string& display);
    ~XWindowWatcher();
    XWindowWatcher(const XWindowWatcher&) = delete;
    XWindowWatcher& operator=(const XWindowWatcher&) = delete;

    // Empty when the display and its DAMAGE extension answered.
    const std::string& error() const { return m_error; }

    // The next top-level window mapped and drawn, or nothing by the deadline.
    std::optional<SeenWindow> nextPainted(Clock::time_point deadline);

    // A key press and release of `keycode` sent to `window`, as xdotool's "key --window" sends it.
    void sendKey(std::uint32_t window, std::uint8_t keycode);

private:
    void watchDamage(std::uint32_t window);
    std::string titleOf(std::uint32_t window);

    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    std::uint8_t m_damageEvent = 0;
    std::unordered_map<std::uint32_t, Clock::time_point> m_mapped; // mapped, not yet drawn
    std::string m_error;
};

} // namespace corvalen::bench
