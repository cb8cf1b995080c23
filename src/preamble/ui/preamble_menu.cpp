#include "preamble_menu.h"

#include "info_panel.h"

#include <QAction>
#include <QMenu>

namespace corvalen::preamble {

QMenu* addPreambleMenu(QMenu* format, InfoPanel* panel) {
    QMenu* menu = format->addMenu(QStringLiteral("&Preamble"));
    menu->setObjectName(QStringLiteral("mnuFormatPreamble"));
    const auto entry = [&](const char* caption, const char* objectName, void (InfoPanel::*command)()) {
        QAction* a = menu->addAction(QLatin1String(caption));
        a->setObjectName(QLatin1String(objectName));
        QObject::connect(a, &QAction::triggered, panel, command);
    };
    entry("&Font", "mnuFormatPreambleFont", &InfoPanel::chooseFont);
    entry("Font &Color", "mnuFormatPreambleFontColor", &InfoPanel::chooseColour);
    entry("&Save Changes", "mnuFormatPreambleSaveChanges", &InfoPanel::saveChanges);
    return menu;
}

} // namespace corvalen::preamble
