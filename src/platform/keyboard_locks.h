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

// Caps Lock off for as long as this lives, then as it was: calls are typed with Caps Lock on, but
// a password or a file name is typed as it is.
class CapsLockReleased {
public:
    explicit CapsLockReleased(KeyboardLocks* keys) : m_keys(keys) {
        if (m_keys && m_keys->isOn(LockKey::CapsLock)) {
            m_wasOn = true;
            m_keys->set(LockKey::CapsLock, false);
        }
    }
    ~CapsLockReleased() {
        if (m_wasOn)
            m_keys->set(LockKey::CapsLock, true);
    }
    CapsLockReleased(const CapsLockReleased&) = delete;
    CapsLockReleased& operator=(const CapsLockReleased&) = delete;

private:
    KeyboardLocks* m_keys;
    bool m_wasOn = false;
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
