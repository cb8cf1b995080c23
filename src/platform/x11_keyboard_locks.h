#pragma once

#include "keyboard_locks.h"

namespace corvalen::platform {

// The lock keys of an X11 display, through the keyboard extension. On any other window system
// (Wayland, offscreen) it reads "off" and changes nothing.
class X11KeyboardLocks final : public KeyboardLocks {
public:
    X11KeyboardLocks();
    bool isOn(LockKey key) const override;
    void toggle(LockKey key) override;

private:
    unsigned maskOf(LockKey key) const;
    void* m_display = nullptr; // Display*
};

} // namespace corvalen::platform
