/*
 * Builds the Format menu's three submenus. Each entry is a lambda naming the stored setting, the
 * control that presets the dialog and the AppearanceAppliers method that shows the group.
 * chooseFont and chooseColour ask the dialogs service and store the choice, then call stored().
 * stored() reports a failed store, reapplies the group, emits applied() and puts the focus on the
 * call box. The line colour entry also emits lineColourChanged, since the painted lines take their
 * colour from that signal.
 */
#include "format_menu.h"

#include "appearance_appliers.h"
#include "control_styling.h"
#include "platform/text_codec.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace corvalen::appearance {

namespace {

QMenu* submenu(QMenu* parent, const char* caption, const char* objectName) {
    QMenu* m = parent->addMenu(QLatin1String(caption));
    m->setObjectName(QLatin1String(objectName));
    return m;
}

template <typename Handler>
void addEntry(QMenu* menu, const char* caption, const char* objectName, QObject* context, Handler handler) {
    QAction* a = menu->addAction(QLatin1String(caption));
    a->setObjectName(QLatin1String(objectName));
    // With `this` as context, Qt drops the connection once the FormatMenu is destroyed, so the
    // lambdas, which capture this, are not called after that.
    QObject::connect(a, &QAction::triggered, context, handler);
}

} // namespace

FormatMenu::FormatMenu(QMenu* format, FormatMenuServices services, QObject* parent)
    : QObject(parent), m_s(services) {
    using A = AppearanceAppliers;
    using W = WindowControl;
    // Every entry has an access key, the CONTROLS entries' own and the same letters elsewhere.
    QMenu* controls = submenu(format, "&CONTROLS", "mnuFormatControls");
    // The check-in list presets the dialog for all entry controls.
    addEntry(controls, "Fo&nt", "mnuFormatControlsFont", this,
             [this] { chooseFont(FontGroup::Entry, W::CheckInList, &A::applyEntryFont); });
    addEntry(controls, "Font Co&lor", "mnuFormatControlsColor", this, [this] {
        chooseColour(ColourSetting::EntryText, W::CheckInList, Preset::TextColour, &A::applyEntryTextColour);
    });
    addEntry(controls, "Backg&round Color", "mnuFormatControlsBackgroundColor", this, [this] {
        chooseColour(ColourSetting::EntryBackground, W::CheckInList, Preset::Background,
                     &A::applyEntryBackground);
    });

    QMenu* form = submenu(format, "F&ORM", "mnuFormatForm");
    addEntry(form, "Fo&nt", "mnuFormatFormFont", this,
             [this] { chooseFont(FontGroup::Captions, W::CallCaption, &A::applyCaptionFont); });
    addEntry(form, "Font Co&lor", "mnuFormatFormFontColor", this, [this] {
        chooseColour(ColourSetting::CaptionText, W::TrafficCaption, Preset::TextColour,
                     &A::applyCaptionTextColour);
    });
    addEntry(form, "Backg&round Color", "mnuFormatFormBackgroundColor", this, [this] {
        chooseColour(ColourSetting::CaptionBackground, W::Window, Preset::Background,
                     &A::applyCaptionBackground);
    });
    addEntry(form, "L&ine Color", "mnuFormatFormLineColor", this, [this] {
        // Line has no control to preset from, so an invalid colour is passed. The signal carries
        // the colour the applier has just read back from the store, and only after a colour was
        // chosen.
        if (chooseColour(ColourSetting::Line, std::nullopt, Preset::None, &A::applyLineColour))
            emit lineColourChanged(m_s.appliers.lineColour());
    });

    QMenu* figures = submenu(format, "Form&Data", "mnuFormatFormData");
    addEntry(figures, "Fo&nt", "mnuFormatFormDataFont", this,
             [this] { chooseFont(FontGroup::Figures, W::NetManager, &A::applyFiguresFont); });
    addEntry(figures, "Font Co&lor", "mnuFormatFormDataFontColor", this, [this] {
        chooseColour(ColourSetting::FiguresText, W::CheckInCount, Preset::TextColour,
                     &A::applyFiguresTextColour);
    });
    addEntry(figures, "&Member Color", "mnuFormatFormDataMemberColor", this, [this] {
        chooseColour(ColourSetting::Member, W::MemberCount, Preset::TextColour, &A::applyMemberColour);
    });
}

void FormatMenu::chooseFont(FontGroup group, WindowControl presetFrom, void (AppearanceAppliers::*apply)()) {
    const QWidget* control = m_s.appliers.control(presetFrom);
    // With the control not yet made, the dialog starts from a default QFont.
    const std::optional<QFont> chosen = m_s.dialogs.chooseFont(control ? control->font() : QFont());
    // A font with an empty family counts as Cancel: nothing is stored or applied.
    if (!chosen || chosen->family().isEmpty())
        return;
    stored(storeFont(m_s.store, group, *chosen), apply);
}

bool FormatMenu::chooseColour(ColourSetting setting, std::optional<WindowControl> presetFrom, Preset preset,
                              void (AppearanceAppliers::*apply)()) {
    const QWidget* control = presetFrom ? m_s.appliers.control(*presetFrom) : nullptr;
    // Stays an invalid QColor when there is no control or the preset is Preset::None.
    QColor from;
    if (control && preset == Preset::TextColour)
        from = textColourOf(control);
    else if (control && preset == Preset::Background)
        from = backgroundOf(control);
    const std::optional<QColor> chosen = m_s.dialogs.chooseColour(from);
    if (!chosen)
        return false;
    // Returns true even if storing failed. The applier reads the store again, so the group then
    // shows what the store still holds.
    stored(storeColour(m_s.store, setting, *chosen), apply);
    return true;
}

void FormatMenu::stored(const platform::Result& result, void (AppearanceAppliers::*apply)()) {
    if (!result)
        emit notice(platform::kCrLf + QStringLiteral("SETTINGS NOT SAVED: ") + result.error());
    (m_s.appliers.*apply)();
    emit applied();
    // Skipped while the call box does not exist yet.
    if (QWidget* callBox = m_s.appliers.control(WindowControl::CallBox))
        callBox->setFocus(Qt::OtherFocusReason);
}

} // namespace corvalen::appearance

#include "moc_format_menu.cpp"
