#include "common_dialog_names.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QLineEdit>

namespace corvalen::platform {

namespace {

void nameIfUnnamed(QWidget* w, const char* name) {
    if (w && w->accessibleName().isEmpty())
        w->setAccessibleName(QLatin1String(name));
}

} // namespace

void nameFontDialogParts(QFontDialog& dialog) {
    // The dialog's grid holds the captions in its first row, the boxes in the second and the
    // lists in the third, in the columns of the family, the style and the size.
    auto* grid = dialog.findChild<QGridLayout*>();
    if (!grid)
        return;
    const struct {
        int column;
        const char* box;
        const char* list;
    } parts[] = {{0, "Font family", "Font families"},
                 {2, "Font style", "Font styles"},
                 {4, "Font size", "Font sizes"}};
    for (const auto& part : parts) {
        for (int row = 0; row < grid->rowCount(); ++row) {
            QLayoutItem* item = grid->itemAtPosition(row, part.column);
            QWidget* w = item ? item->widget() : nullptr;
            if (qobject_cast<QLineEdit*>(w))
                nameIfUnnamed(w, part.box);
            else if (qobject_cast<QAbstractItemView*>(w))
                nameIfUnnamed(w, part.list);
        }
    }
}

void nameColourDialogParts(QColorDialog& dialog) {
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        const QLatin1StringView kind(w->metaObject()->className());
        if (kind.endsWith(QLatin1String("QColorPicker")))
            nameIfUnnamed(w, "Hue and saturation");
        else if (kind.endsWith(QLatin1String("QColorLuminancePicker")))
            nameIfUnnamed(w, "Brightness");
    }
}

} // namespace corvalen::platform
