/*
 * Reads and flips Caps Lock and Num Lock on an X11 display through the keyboard extension. The
 * display is taken once from Qt's X11 interface; on other platforms, or builds without X11, it
 * stays null. Every method then reads "off" or does nothing.
 */
#include "x11_keyboard_locks.h"

#include <QGuiApplication>

#if CORVALEN_HAVE_X11
#include <X11/keysym.h>
#include <X11/XKBlib.h>
#endif

namespace corvalen::platform {

X11KeyboardLocks::X11KeyboardLocks() {
#if CORVALEN_HAVE_X11
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        m_display = x11->display();
#endif
}

unsigned X11KeyboardLocks::maskOf(LockKey key) const {
#if CORVALEN_HAVE_X11
    auto* dpy = static_cast<Display*>(m_display);
    // Caps Lock always uses the core lock modifier; Num Lock's modifier bit depends on the keymap
    // and is looked up, giving 0 when no modifier carries it.
    return key == LockKey::CapsLock ? LockMask : XkbKeysymToModifiers(dpy, XK_Num_Lock);
#else
    (void)key;
    return 0;
#endif
}

bool X11KeyboardLocks::isOn(LockKey key) const {
#if CORVALEN_HAVE_X11
    if (!m_display)
        return false;
    XkbStateRec state{};
    if (XkbGetState(static_cast<Display*>(m_display), XkbUseCoreKbd, &state) != Success)
        return false;
    return (state.locked_mods & maskOf(key)) != 0;
#else
    (void)key;
    return false;
#endif
}

void X11KeyboardLocks::toggle(LockKey key) {
#if CORVALEN_HAVE_X11
    if (!m_display)
        return;
    const unsigned mask = maskOf(key);
    if (mask == 0)
        return;
    auto* dpy = static_cast<Display*>(m_display);
    // Only the bits in `mask` are affected; a value of 0 clears the lock and `mask` sets it.
    // XFlush sends the request now, since nothing else here would flush the connection.
    XkbLockModifiers(dpy, XkbUseCoreKbd, mask, isOn(key) ? 0 : mask);
    XFlush(dpy);
#else
    (void)key;
#endif
}

} // namespace corvalen::platform
