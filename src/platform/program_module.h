#pragma once

#include <initializer_list>
#include <QFunctionPointer>
#include <QString>
#include <QStringList>
#include <vector>

namespace corvalen::platform {

// A part of the program kept in a module of its own (the sound, the network transfers, the print
// system, the history), loaded when first needed. Returns the addresses of `symbols`, in order,
// from the first of `files` that loads and has them all; empty when none does, the reasons in
// `error`. The module is never unloaded: its code runs until the program ends.
std::vector<QFunctionPointer> resolveInModule(const QStringList& files,
                                              std::initializer_list<const char*> symbols, QString* error);

} // namespace corvalen::platform
