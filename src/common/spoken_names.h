#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <type_traits>

namespace corvalen::common {

// Gives a control its name in the window and says what it is for, by one rule for every window:
// - a label is called by the text it shows, as that changes: its accessible name stays empty, so
//   what is read is what is seen; what the label is for is its accessible description;
// - a button is called by its caption; where the caption alone says little ("73"), what the button
//   does follows it ("73 - end of net"), so whoever says the caption still finds the button;
// - a control without a text of its own (a box, a list, a picture) is called by what it is.
template <typename W> W* named(W* widget, const char* objectName, const char* purpose = nullptr) {
    widget->setObjectName(QLatin1String(objectName));
    if (!purpose)
        return widget;
    const QString said = QLatin1String(purpose);
    if constexpr (std::is_base_of_v<QLabel, W>)
        widget->setAccessibleDescription(said);
    else if constexpr (std::is_base_of_v<QAbstractButton, W>)
        widget->setAccessibleName(widget->text().remove(QLatin1Char('&')) + QStringLiteral(" - ") + said);
    else
        widget->setAccessibleName(said);
    return widget;
}

} // namespace corvalen::common
