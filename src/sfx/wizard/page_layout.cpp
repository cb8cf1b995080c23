/*
 * Lays out the wizard's four pages on a 430×200 client area. controlsFor places the child
 * controls, and paintingFor places the text lines and etched rules painted beneath them. Positions
 * that depend on text are derived from the measured title and body font heights. Everything sits
 * above the footer rule at y=162, except the button row at y=170 and the progress frame beside it.
 */
#include "page_layout.h"

#include "texts.h"

namespace corvalen::sfx::wizard {

namespace {

// The button row sits below the footer rule at 162 and ends at 192, inside the 200-high client
// area.
constexpr int kButtonRow = 170;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 22;
constexpr int kFooterLine = 162;

ControlPlacement button(int id, const char* caption, int x, bool isDefault = false) {
    return {id, ControlKind::Button, caption, {x, kButtonRow, kButtonWidth, kButtonHeight}, isDefault};
}

} // namespace

std::vector<ControlPlacement> controlsFor(Page page, FontHeights h, bool backHidden) {
    switch (page) {
    // The welcome box shrinks as the fonts grow. With title 16 and body 13, its top is 31 and its
    // height is 131-26-16=89, so it ends at 120, above the "click Next" line that paintingFor puts
    // at 124.
    case Page::Welcome:
        return {
            button(kNext, texts::kNext, 210, true),
            button(kCancel, texts::kCancel, 320),
            {kEdit, ControlKind::WelcomeBox, {}, {10, h.title + 15, 410, 131 - 2 * h.body - h.title}, false},
        };
    case Page::Destination: {
        std::vector<ControlPlacement> controls;
        // When Back is hidden, the page has no Back control at all, not a disabled one.
        if (!backHidden)
            controls.push_back(button(kBack, texts::kBack, 100));
        controls.push_back(button(kNext, texts::kNext, 210, true));
        controls.push_back(button(kCancel, texts::kCancel, 320));
        // The path edit and Browse sit below the "will be extracted to" line. With title 16 and
        // body 13, the edit is at y=57 and Browse at y=58, 2 pixels shorter, so it centres on the
        // edit.
        controls.push_back({kEdit, ControlKind::PathEdit, {}, {16, h.body + h.title + 28, 300, 24}, false});
        controls.push_back(
            {kBrowse, ControlKind::Button, texts::kBrowse, {326, h.body + h.title + 29, 80, 22}, false});
        return controls;
    }
    case Page::Extracting:
        return {
            button(kCancel, texts::kCancel, 320),
            {kProgressFrame, ControlKind::ProgressFrame, {}, {10, 169, 300, 24}, false},
            {kStatusLine, ControlKind::StatusLine, {}, {10, 110, 410, 24}, false},
        };
    case Page::Complete:
        // The last page keeps the kCancel id under the Finish caption, so one command both cancels
        // and finishes.
        return {button(kCancel, texts::kFinish, 320, true)};
    }
    // Only reached for a value outside the four pages.
    return {};
}

PagePainting paintingFor(Page page, FontHeights h, const WelcomeTexts& welcome) {
    PagePainting p;
    // Every page carries the footer rule at y=162, with the default run from x=6 to x=424.
    p.etched.push_back({kFooterLine});
    const auto title = [](std::string text) {
        return TextLine{std::move(text), FontRole::Title, 0, 10, true};
    };
    const auto body = [](std::string text, int x, int y) {
        return TextLine{std::move(text), FontRole::Body, x, y, false};
    };
    const auto centred = [](std::string text, int y) {
        return TextLine{std::move(text), FontRole::Body, 0, y, true};
    };

    switch (page) {
    case Page::Welcome: {
        // The summary's bottom lands at 158, just above the footer rule. The "click Next" line
        // sits one body height plus 8 above it, and an extra rule lies 4 above the summary.
        const int summaryTop = 158 - h.body;
        p.lines.push_back(title(welcome.title));
        p.lines.push_back(centred(welcome.summary, summaryTop));
        p.lines.push_back(centred(texts::kClickNextToSelect, summaryTop - h.body - 8));
        p.etched.push_back({summaryTop - 4});
        break;
    }
    case Page::Destination:
        p.lines.push_back(title(texts::kDestinationTitle));
        p.lines.push_back(body(texts::kWillBeExtractedTo, 16, h.title + 20));
        p.lines.push_back(body(texts::kClickNextToExtract, 16, h.body + h.title + 60));
        // The two "other directory" lines stack so that the second ends at y=154, above the footer
        // rule.
        p.lines.push_back(body(texts::kOtherDirectory1, 16, 154 - 2 * h.body));
        p.lines.push_back(body(texts::kOtherDirectory2, 16, 154 - h.body));
        break;
    case Page::Extracting:
        p.lines.push_back(title(texts::kExtractingTitle));
        p.lines.push_back(body(texts::kPleaseWait, 16, 70));
        break;
    case Page::Complete:
        p.lines.push_back(title(texts::kCompleteTitle));
        p.lines.push_back(centred(texts::kCompleteSuccess, 70));
        p.lines.push_back(centred(texts::kCompleteFinish, 105));
        p.lines.push_back(centred(texts::kCompleteClosing, 140));
        break;
    }
    return p;
}

} // namespace corvalen::sfx::wizard
