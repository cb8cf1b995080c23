#pragma once

namespace corvalen::platform {

enum class LockKey { CapsLock, NumLock };

// The toggle keys of the keyboard. Where the window system does not let a program read or set
// them, the state reads as "off" and setting does nothing.
class KeyboardLocks {
public:
    virtual ~KeyboardLocks() = default;
    virtual bool isOn(LockKey key) const = 0;
    virtual void toggle(LockKey key) = 0;

    // Flips the key only when it differs from the wanted state.
    void set(LockKey key, bool on) {
        if (isOn(key) != on)
            toggle(key);
    }
};

// Keys held in memory; for tests.
class MemoryKeyboardLocks final : public KeyboardLocks {
public:
    bool isOn(LockKey key) const override { return key == LockKey::CapsLock ? caps : num; }
    void toggle(LockKey key) override {
        (key == LockKey::CapsLock ? caps : num) ^= true;
        ++toggles;
    }
    bool caps = false;
    bool num = false;
    int toggles = 0;
};

} // namespace corvalen::platform
