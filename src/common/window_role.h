#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialog>
#include <QMainWindow>

namespace corvalen::common {

namespace detail {

// Qt gives a window made from a plain QWidget the role of a client area, which a screen reader
// announces as "filler"; our own such windows are announced as windows.
inline QAccessibleInterface* ownWindowInterface(const QString& className, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w || !w->isWindow() || className != QLatin1String(object->metaObject()->className()) ||
        !className.startsWith(QLatin1String("corvalen::")) || qobject_cast<QDialog*>(w) ||
        qobject_cast<QMainWindow*>(w))
        return nullptr;
    return new QAccessibleWidget(w, QAccessible::Window);
}

} // namespace detail

// Called by the constructor of each window of ours that is a plain QWidget, before anything asks
// for its accessible interface.
inline void announceAsWindow() {
    static const bool installed = [] {
        QAccessible::installFactory(&detail::ownWindowInterface);
        return true;
    }();
    (void)installed;
}

} // namespace corvalen::common
