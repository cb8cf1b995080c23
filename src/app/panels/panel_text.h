#pragma once

#include <QFont>
#include <QLabel>

namespace corvalen::app {

// The panels' type: bold at a given size unless told otherwise.
inline QFont sized(QFont f, int points, bool bold = true) {
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

// A caption of the main window (10 points, bold), named as the net's forms name it.
inline QLabel* caption(const char* text, QWidget* parent, const char* objectName = nullptr) {
    auto* l = new QLabel(QLatin1String(text), parent);
    if (objectName)
        l->setObjectName(QLatin1String(objectName));
    l->setFont(sized(l->font(), 10));
    return l;
}

} // namespace corvalen::app
