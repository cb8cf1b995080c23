#include "control_styling.h"

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QList>
#include <QPalette>
#include <QWidget>
#include <vector>

namespace corvalen::appearance {

namespace {

// A part of a list or box (its viewport, its scroll bars), which follows its control, or a window
// of its own, which follows nothing.
bool isPartOrWindow(const QWidget* w, const QWidget* control) {
    if (w->isWindow())
        return true;
    for (const QWidget* p = w->parentWidget(); p && p != control; p = p->parentWidget())
        if (p->isWindow() || qobject_cast<const QAbstractScrollArea*>(p))
            return true;
    return qobject_cast<const QAbstractScrollArea*>(control) != nullptr;
}

// Runs `change` on `control`, then gives the controls inside it back the font and palette they
// had, pinned so that they no longer follow the control.
template <typename Change> void withoutHandingDown(QWidget* control, Change change) {
    QList<QWidget*> inner = control->findChildren<QWidget*>();
    inner.removeIf([control](const QWidget* w) { return isPartOrWindow(w, control); });
    std::vector<std::pair<QFont, QPalette>> before;
    before.reserve(static_cast<std::size_t>(inner.size()));
    for (QWidget* w : inner)
        before.emplace_back(w->font(), w->palette());
    change(control);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        auto [font, palette] = before[static_cast<std::size_t>(i)];
        if (inner[i]->font() != font) {
            font.setResolveMask(QFont::AllPropertiesResolved);
            inner[i]->setFont(font);
        }
        if (inner[i]->palette() != palette) {
            palette.setResolveMask(~QPalette::ResolveMask(0));
            inner[i]->setPalette(palette);
        }
    }
}

bool isEntryControl(const QWidget* control) {
    return qobject_cast<const QLineEdit*>(control) || qobject_cast<const QAbstractScrollArea*>(control);
}

} // namespace

void setOwnFont(QWidget* control, const QFont& font) {
    withoutHandingDown(control, [&](QWidget* w) { w->setFont(font); });
}

void setTextColour(QWidget* control, const QColor& colour) {
    withoutHandingDown(control, [&](QWidget* w) {
        QPalette p = w->palette();
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(role, colour);
        w->setPalette(p);
    });
}

void setBackground(QWidget* control, const QColor& colour) {
    withoutHandingDown(control, [&](QWidget* w) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, colour);
        p.setColor(QPalette::Window, colour);
        w->setPalette(p);
        // A caption or frame paints its own background; a window always does.
        if (!w->isWindow() && !isEntryControl(w))
            w->setAutoFillBackground(true);
    });
}

QColor textColourOf(const QWidget* control) {
    return control->palette().color(isEntryControl(control) ? QPalette::Text : QPalette::WindowText);
}

QColor backgroundOf(const QWidget* control) {
    return control->palette().color(isEntryControl(control) ? QPalette::Base : QPalette::Window);
}

} // namespace corvalen::appearance
