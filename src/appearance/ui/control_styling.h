#pragma once

#include <QColor>
#include <QFont>

class QWidget;

namespace corvalen::appearance {

// A font or colour set on one control only. Qt hands a widget's font and palette down to the
// controls inside it; the classic frames did not, so what sits inside a frame keeps its own.
void setOwnFont(QWidget* control, const QFont& font);
void setTextColour(QWidget* control, const QColor& colour);
void setBackground(QWidget* control, const QColor& colour);

QColor textColourOf(const QWidget* control);
QColor backgroundOf(const QWidget* control);

} // namespace corvalen::appearance
