#include "appearance_appliers.h"

#include "control_styling.h"
#include "platform/text_codec.h"

#include <algorithm>
#include <array>
#include <QWidget>

namespace corvalen::appearance {

namespace {

using std::array;

// The entry controls: lists and text boxes.
constexpr array kEntryButCallBox{"lst1",    "lst2",    "lstDS",   "lstNF",     "lstSG", "TxtNew",
                                 "txtCall", "txtName", "txtBDay", "txtStatus", "txtCS"};
constexpr array kCallBox{"TxtChkin"};
constexpr array kRichText{"rtfInfo"};

// The captions and frames, split by whether their size is limited.
constexpr array kUnlimitedCaptions{"Label1", "Label2", "Label3",  "Label4", "Label5",
                                   "Label6", "LblNew", "lblCall", "lblName"};
constexpr array kLimitedCaptions{"LblNF1", "lblSG", "lblBD", "lblstatus1", "lblCS", "lblMode"};
constexpr array kCaptionFrames{"FraStations", "FraSearch",          "fraFormData",
                               "FraBday",     "fraDeletedStations", "fraAdd"};
constexpr array kOptionButtons{"optPreamble", "optInstructions"};
// Whose background the captions' background colour is, besides the frames and option buttons.
constexpr array kBackgroundCaptions{"LblNew",     "lblCall", "lblName", "lblBD",
                                    "lblstatus1", "lblCS",   "LblNF1",  "lblSG"};
constexpr array kBackgroundFramesAlso{"Fra1", "fraInfo"};
constexpr array kWindow{"frmMain"};

constexpr array kSizedFigures{"lblNetMgr", "lblNetCtl"};
constexpr array kCheckInCount{"lblChkins"};
constexpr array kFiguresColoured{"lblChkins",  "lblNetCtl",  "lblNetMgr",
                                 "lblTraffic", "lblMembers", "TxtChkin"};
constexpr array kMemberCount{"lblMembers"};

} // namespace

AppearanceAppliers::AppearanceAppliers(QWidget& window, platform::SettingsStore& store)
    : m_window(window), m_store(store) {}

QWidget* AppearanceAppliers::control(const char* name) const {
    if (qstrcmp(name, "frmMain") == 0)
        return &m_window;
    // Only the window's own controls: a dialog it owns may reuse a name.
    for (QWidget* w : m_window.findChildren<QWidget*>(QLatin1String(name)))
        if (w->window() == &m_window)
            return w;
    return nullptr;
}

QList<QWidget*> AppearanceAppliers::controls(std::initializer_list<Names> groups) const {
    QList<QWidget*> found;
    for (const Names names : groups)
        for (const char* name : names)
            if (QWidget* w = control(name);
                w && (!m_onlyWithin || w == m_onlyWithin || m_onlyWithin->isAncestorOf(w)))
                found.append(w);
    return found;
}

std::optional<QColor> AppearanceAppliers::colourOf(ColourSetting setting) {
    const ColourReading reading = readColour(m_store, setting);
    if (!reading.unreadable.isEmpty())
        m_unreadable.append(reading.unreadable);
    return reading.colour;
}

void AppearanceAppliers::applyEntryFont() {
    ran(&AppearanceAppliers::applyEntryFont);
    const std::optional<StoredFont> stored = readEntryFont(m_store);
    if (!stored)
        return;
    for (QWidget* w : controls({kEntryButCallBox}))
        setOwnFont(w, stored->appliedTo(w->font()));
    // The call box keeps its own large size and slant: only the name and weight change.
    const StoredFont nameAndWeight{stored->family, stored->bold, std::nullopt, std::nullopt};
    for (QWidget* w : controls({kCallBox}))
        setOwnFont(w, nameAndWeight.appliedTo(w->font()));
}

void AppearanceAppliers::applyEntryTextColour() {
    ran(&AppearanceAppliers::applyEntryTextColour);
    if (const std::optional<QColor> c = colourOf(ColourSetting::EntryText))
        for (QWidget* w : controls({kEntryButCallBox, kCallBox}))
            setTextColour(w, *c);
}

void AppearanceAppliers::applyEntryBackground() {
    ran(&AppearanceAppliers::applyEntryBackground);
    if (const std::optional<QColor> c = colourOf(ColourSetting::EntryBackground))
        for (QWidget* w : controls({kEntryButCallBox, kCallBox, kRichText}))
            setBackground(w, *c);
}

void AppearanceAppliers::applyCaptionFont() {
    ran(&AppearanceAppliers::applyCaptionFont);
    CaptionFontReading reading = readCaptionFont(m_store);
    if (!reading.written)
        m_notices.append(platform::kCrLf + QStringLiteral("SETTINGS NOT SAVED: ") + reading.written.error());
    if (!reading.font)
        return;
    for (QWidget* w : controls({kUnlimitedCaptions}))
        setOwnFont(w, reading.font->appliedTo(w->font()));
    for (QWidget* w : controls({kLimitedCaptions, kCaptionFrames}))
        setOwnFont(w, reading.font->appliedTo(w->font(), kCaptionSizeLimit));
}

void AppearanceAppliers::applyCaptionTextColour() {
    ran(&AppearanceAppliers::applyCaptionTextColour);
    if (const std::optional<QColor> c = colourOf(ColourSetting::CaptionText))
        for (QWidget* w : controls({kUnlimitedCaptions, kLimitedCaptions, kCaptionFrames, kOptionButtons}))
            setTextColour(w, *c);
}

void AppearanceAppliers::applyCaptionBackground() {
    ran(&AppearanceAppliers::applyCaptionBackground);
    // Qt repaints the frames once after the change; they need not be hidden meanwhile.
    if (const std::optional<QColor> c = colourOf(ColourSetting::CaptionBackground))
        for (QWidget* w :
             controls({kBackgroundCaptions, kCaptionFrames, kBackgroundFramesAlso, kOptionButtons, kWindow}))
            setBackground(w, *c);
}

void AppearanceAppliers::applyLineColour() {
    ran(&AppearanceAppliers::applyLineColour);
    m_lineColour = colourOf(ColourSetting::Line).value_or(QColor(Qt::black));
}

void AppearanceAppliers::applyFiguresFont() {
    ran(&AppearanceAppliers::applyFiguresFont);
    const std::optional<StoredFont> stored = readFiguresFont(m_store);
    if (!stored)
        return;
    // The check-in count keeps its own size.
    for (QWidget* w : controls({kSizedFigures}))
        setOwnFont(w, stored->appliedTo(w->font()));
    const StoredFont sizeKept{stored->family, stored->bold, stored->italic, std::nullopt};
    for (QWidget* w : controls({kCheckInCount}))
        setOwnFont(w, sizeKept.appliedTo(w->font()));
}

void AppearanceAppliers::applyFiguresTextColour() {
    ran(&AppearanceAppliers::applyFiguresTextColour);
    if (const std::optional<QColor> c = colourOf(ColourSetting::FiguresText))
        for (QWidget* w : controls({kFiguresColoured}))
            setTextColour(w, *c);
}

void AppearanceAppliers::applyMemberColour() {
    ran(&AppearanceAppliers::applyMemberColour);
    // The stored member colour was never shown; the member count is what an operator choosing it
    // means.
    if (const std::optional<QColor> c = colourOf(ColourSetting::Member))
        for (QWidget* w : controls({kMemberCount}))
            setTextColour(w, *c);
}

QStringList AppearanceAppliers::applyAll() {
    m_unreadable.clear();
    m_notices.clear();
    applyEntryFont();
    applyEntryTextColour();
    applyEntryBackground();
    applyCaptionFont();
    applyCaptionTextColour();
    applyCaptionBackground();
    applyLineColour();
    applyFiguresFont();
    applyFiguresTextColour();
    applyMemberColour();
    m_applied = true;
    QStringList notices = m_notices;
    if (const QString colours = unreadableColoursNotice(m_unreadable); !colours.isEmpty())
        notices.append(colours);
    return notices;
}

void AppearanceAppliers::ran(void (AppearanceAppliers::*group)()) {
    if (std::find(m_ran.begin(), m_ran.end(), group) == m_ran.end())
        m_ran.push_back(group);
}

void AppearanceAppliers::applyAgainTo(QWidget& newcomer) {
    const QStringList unreadable = m_unreadable;
    const QStringList notices = m_notices;
    m_onlyWithin = &newcomer;
    for (const auto group : std::vector(m_ran))
        (this->*group)();
    m_onlyWithin = nullptr;
    m_unreadable = unreadable;
    m_notices = notices;
}

ShownAppearance AppearanceAppliers::shown() const {
    ShownAppearance s;
    if (QWidget* list = control("lst1")) {
        s.entryFont = list->font();
        s.entryText = textColourOf(list);
        s.entryBackground = backgroundOf(list);
    }
    if (QWidget* caption = control("Label1")) {
        s.captionFont = caption->font();
        s.captionText = textColourOf(caption);
    }
    s.formBackground = backgroundOf(&m_window);
    return s;
}

} // namespace corvalen::appearance
