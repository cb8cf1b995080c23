#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace corvalen::platform {

// A part of the program kept in a file of its own (the sound, the network transfers, the print
// system, the history), loaded when first needed and never unloaded: its code runs until the
// program ends. A part is a Qt plugin whose root object implements one interface, named by an id
// that carries the interface's version (Q_DECLARE_INTERFACE); the number changes whenever the
// interface or a value crossing it changes, so a part built against another version is refused
// from its metadata, before any of its code runs.
//
// The root object of the first of `files` whose plugin metadata names `iid` and that loads; null
// when none does, the reason for each file in `error`. A file naming another id is refused with a
// warning under "qtx.parts" that names the file, the id found and the one expected.
QObject* loadPartRoot(const QStringList& files, const char* iid, QString* error);

// The part's interface, as above; null also when the root object does not implement it.
template <typename Interface> Interface* loadPart(const QStringList& files, QString* error) {
    const char* iid = qobject_interface_iid<Interface*>();
    QObject* root = loadPartRoot(files, iid, error);
    if (!root)
        return nullptr;
    auto* part = qobject_cast<Interface*>(root);
    if (!part && error)
        *error = QStringLiteral("the part's object does not implement ") + QLatin1String(iid);
    return part;
}

} // namespace corvalen::platform
