#include "wizard_flow.h"

namespace corvalen::sfx::wizard {

WizardFlow::WizardFlow(WizardView& view, ExtractionSide& side, Options options)
    : view_(view), side_(side), options_(std::move(options)) {}

void WizardFlow::start() {
    show(options_.openedOnDestination ? Page::Destination : Page::Welcome);
}

void WizardFlow::show(Page page) {
    page_ = page;
    view_.showPage(page);
    if (page == Page::Destination)
        view_.setEditText(options_.destination);
}

void WizardFlow::command(int id) {
    switch (page_) {
    case Page::Welcome:
        if (id == kNext)
            show(Page::Destination);
        else if (id == kCancel)
            view_.closeWindow();
        break;
    case Page::Destination:
        if (id == kBack && !backHidden()) {
            options_.destination = view_.editText();
            show(Page::Welcome);
        } else if (id == kNext) {
            nextFromDestination();
        } else if (id == kCancel) {
            view_.closeWindow();
        } else if (id == kBrowse) {
            if (const auto folder = view_.pickFolder())
                view_.setEditText(*folder);
        }
        break;
    case Page::Extracting:
        if (id == kCancel && extracting_ && view_.confirmAbort())
            side_.requestAbort();
        break;
    case Page::Complete:
        if (id == kCancel) {
            side_.openPostCommand(options_.destination);
            view_.closeWindow();
        }
        break;
    }
}

void WizardFlow::nextFromDestination() {
    const std::string folder = view_.editText();
    options_.destination = folder;
    if (!side_.folderExists(folder) && !view_.askCreateFolder(folder))
        return;
    if (!side_.makeFolder(folder) && !side_.folderExists(folder))
        return view_.showFolderCreationError(folder);

    if (options_.unattended) {
        side_.extractUnattended(folder);
        view_.closeWindow();
        return;
    }
    show(Page::Extracting);
    extracting_ = true;
    const ExtractionEnd end = side_.extract(folder);
    extracting_ = false;
    if (end == ExtractionEnd::Aborted)
        view_.closeWindow();
    else if (page_ != Page::Complete)
        show(Page::Complete);
}

void WizardFlow::extractionFinished() {
    if (page_ == Page::Extracting)
        show(Page::Complete);
}

void WizardFlow::key(Key key) {
    if (key == Key::Escape)
        return command(kCancel);
    if (page_ == Page::Welcome || page_ == Page::Destination)
        command(kNext);
    else if (page_ == Page::Complete)
        command(kCancel);
}

} // namespace corvalen::sfx::wizard
