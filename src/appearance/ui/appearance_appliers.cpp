/*
 * Reads each appearance setting from the store and sets it on the controls of fixed WindowControl
 * groups. Each apply method records itself through ran(), so applyAgainTo can replay just the
 * groups applied so far, with m_onlyWithin narrowing them to a new widget and what is inside it.
 * Colour reads collect unreadable keys, and caption-font reads collect failed writes. applyAll
 * clears both, runs all ten groups and turns what was collected into the notices it returns.
 * shown() reads the current look back from three controls that stand for their groups.
 */
#include "appearance_appliers.h"

#include "control_styling.h"
#include "platform/text_codec.h"

#include <algorithm>
#include <array>
#include <QWidget>

namespace corvalen::appearance {

namespace {

using std::array;
using W = WindowControl;

// The entry controls: lists and text boxes.
constexpr array kEntryButCallBox{W::CheckInList,    W::BirthdayList, W::DeletedList, W::UnknownList,
                                 W::SuggestionList, W::NewCall,      W::MemberCall,  W::Name,
                                 W::Birthday,       W::Status,       W::City};
// The call box is a group of its own: it takes the entry colours but only the entry font's name
// and weight.
constexpr array kCallBox{W::CallBox};
constexpr array kRichText{W::InfoText};

// The captions and frames, split by whether their size is limited.
constexpr array kUnlimitedCaptions{W::TrafficCaption,    W::NetManagerCaption, W::CallCaption,
                                   W::NetControlCaption, W::CheckInsCaption,   W::MemberCountCaption,
                                   W::NewCallCaption,    W::MemberCallCaption, W::NameCaption};
// These and the frames below take the captions' font with its size capped at kCaptionSizeLimit.
constexpr array kLimitedCaptions{W::UnknownCaption, W::SuggestCaption, W::BirthdayCaption,
                                 W::StatusCaption,  W::CityCaption,    W::ModeCaption};
constexpr array kCaptionFrames{W::StationsFrame,  W::SearchFrame,  W::FiguresFrame,
                               W::BirthdaysFrame, W::DeletedFrame, W::MemberPanel};
constexpr array kOptionButtons{W::PreambleOption, W::InstructionsOption};
// Whose background the captions' background colour is, besides the frames and option buttons.
constexpr array kBackgroundCaptions{W::NewCallCaption,  W::MemberCallCaption, W::NameCaption,
                                    W::BirthdayCaption, W::StatusCaption,     W::CityCaption,
                                    W::UnknownCaption,  W::SuggestCaption};
constexpr array kBackgroundFramesAlso{W::CheckInFrame, W::InfoFrame};
constexpr array kWindow{W::Window};

constexpr array kSizedFigures{W::NetManager, W::NetControl};
constexpr array kCheckInCount{W::CheckInCount};
// CallBox is also in this list, so when applyAll runs in order the figures' text colour is set on
// it after the entry text colour.
constexpr array kFiguresColoured{W::CheckInCount, W::NetControl,  W::NetManager,
                                 W::TrafficCount, W::MemberCount, W::CallBox};
constexpr array kMemberCount{W::MemberCount};

} // namespace

AppearanceAppliers::AppearanceAppliers(const WindowControls& controls, platform::SettingsStore& store)
    : m_controls(controls), m_store(store) {}

// Null entries (controls not yet made) are skipped. While m_onlyWithin is set, only the newcomer
// and widgets inside it pass. Groups are joined without removing repeats.
QList<QWidget*> AppearanceAppliers::controls(std::initializer_list<Group> groups) const {
    QList<QWidget*> found;
    for (const Group group : groups)
        for (const WindowControl control : group)
            if (QWidget* w = m_controls[control];
                w && (!m_onlyWithin || w == m_onlyWithin || m_onlyWithin->isAncestorOf(w)))
                found.append(w);
    return found;
}

// A non-empty unreadable name is kept for applyAll's single notice. Given nothing, the caller
// leaves its group as it is.
std::optional<QColor> AppearanceAppliers::colourOf(ColourSetting setting) {
    const ColourReading reading = readColour(m_store, setting);
    if (!reading.unreadable.isEmpty())
        m_unreadable.append(reading.unreadable);
    return reading.colour;
}

void AppearanceAppliers::applyEntryFont() {
    // Registered before reading, so a group with nothing stored is still replayed by applyAgainTo.
    ran(&AppearanceAppliers::applyEntryFont);
    const std::optional<StoredFont> stored = readEntryFont(m_store);
    if (!stored)
        return;
    // Each stored part is laid over that control's current font, so unset parts keep what the
    // control had.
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
    // Reading may write missing defaults. A failed write becomes a status-line notice, and the
    // font that was read is still applied.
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
    // With no readable colour, the line colour goes back to black rather than keeping the one set
    // earlier.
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
    // Size is cleared from the copy so the check-in count keeps its own size while taking the
    // name, weight and slant.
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
    // Both lists are cleared first, so a second full run reports only its own problems.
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
    // The colour notice goes last, after any caption-font notice.
    if (const QString colours = unreadableColoursNotice(m_unreadable); !colours.isEmpty())
        notices.append(colours);
    return notices;
}

// Member-function pointers compared for equality keep each group once, in the order it first ran,
// so choosing from the menu again never makes applyAgainTo run a group twice.
void AppearanceAppliers::ran(void (AppearanceAppliers::*group)()) {
    if (std::find(m_ran.begin(), m_ran.end(), group) == m_ran.end())
        m_ran.push_back(group);
}

void AppearanceAppliers::applyAgainTo(QWidget& newcomer) {
    // The replay would add its notices again; saving and restoring both lists keeps them as they
    // were.
    const QStringList unreadable = m_unreadable;
    const QStringList notices = m_notices;
    m_onlyWithin = &newcomer;
    // Iterates a copy because every applier calls ran(), which may push onto m_ran.
    for (const auto group : std::vector(m_ran))
        (this->*group)();
    // Cleared so later applications reach every control again.
    m_onlyWithin = nullptr;
    m_unreadable = unreadable;
    m_notices = notices;
}

ShownAppearance AppearanceAppliers::shown() const {
    ShownAppearance s;
    // The check-in list stands for the entry controls, the traffic caption for the captions and
    // the window for the form background. A control not yet made leaves its fields
    // default-constructed.
    if (QWidget* list = control(W::CheckInList)) {
        s.entryFont = list->font();
        s.entryText = textColourOf(list);
        s.entryBackground = backgroundOf(list);
    }
    if (QWidget* caption = control(W::TrafficCaption)) {
        s.captionFont = caption->font();
        s.captionText = textColourOf(caption);
    }
    if (QWidget* window = control(W::Window))
        s.formBackground = backgroundOf(window);
    return s;
}

} // namespace corvalen::appearance
