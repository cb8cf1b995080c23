/*
 * Builds Format > Preamble under the given menu: four named actions, each of which runs the
 * matching InfoPanel command on the given panel when triggered.
 */
#include "preamble_menu.h"

#include "info_panel.h"

#include <QAction>
#include <QMenu>

namespace corvalen::preamble {

QMenu* addPreambleMenu(QMenu* format, InfoPanel* panel) {
    QMenu* menu = format->addMenu(QStringLiteral("&Preamble"));
    menu->setObjectName(QStringLiteral("mnuFormatPreamble"));
    // The panel is the connection's context object, so each action's connection ends when the
    // panel is destroyed; the & in each caption marks its access key.
    const auto entry = [&](const char* caption, const char* objectName, auto command) {
        QAction* a = menu->addAction(QLatin1String(caption));
        a->setObjectName(QLatin1String(objectName));
        QObject::connect(a, &QAction::triggered, panel, command);
    };
    entry("&Font", "mnuFormatPreambleFont", &InfoPanel::chooseFont);
    entry("Font &Color", "mnuFormatPreambleFontColor", &InfoPanel::chooseColour);
    // A failed save says why on the status line itself.
    entry("&Save Changes", "mnuFormatPreambleSaveChanges", [panel] { (void)panel->saveChanges(); });
    entry("&Edit Text", "mnuFormatPreambleEdit", &InfoPanel::editText);
    return menu;
}

} // namespace corvalen::preamble
