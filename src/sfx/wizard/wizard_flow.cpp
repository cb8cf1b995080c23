/*
 * Drives the wizard's pages from button ids and keys, and the current page decides what each id
 * means. On the destination page, Next checks the folder or creates it. Then either the unattended
 * run or the windowed extraction runs inside that handler. m_extracting is true only while
 * ExtractionSide::extract is on the stack. During that time a Cancel requests an abort instead of
 * closing the window.
 */
#include "wizard_flow.h"

namespace corvalen::sfx::wizard {

WizardFlow::WizardFlow(WizardView& view, ExtractionSide& side, Options options)
    : m_view(view), m_side(side), m_options(std::move(options)) {}

void WizardFlow::start() {
    show(m_options.openedOnDestination ? Page::Destination : Page::Welcome);
}

void WizardFlow::show(Page page) {
    m_page = page;
    m_view.showPage(page);
    // The remembered destination is reloaded on every visit, so text typed before going Back comes
    // back.
    if (page == Page::Destination)
        m_view.setEditText(m_options.destination);
}

void WizardFlow::command(int id) {
    switch (m_page) {
    case Page::Welcome:
        if (id == kNext)
            show(Page::Destination);
        else if (id == kCancel)
            m_view.closeWindow();
        break;
    case Page::Destination:
        // Back does nothing when the wizard opened on the destination page, because the welcome
        // page was never shown.
        if (id == kBack && !backHidden()) {
            m_options.destination = m_view.editText();
            show(Page::Welcome);
        } else if (id == kNext) {
            nextFromDestination();
        } else if (id == kCancel) {
            m_view.closeWindow();
        } else if (id == kBrowse) {
            if (const auto folder = m_view.pickFolder())
                m_view.setEditText(*folder);
        }
        break;
    case Page::Extracting:
        if (id == kCancel && m_extracting && m_view.confirmAbort())
            m_side.requestAbort();
        break;
    case Page::Complete:
        if (id == kCancel) {
            m_side.openPostCommand(m_options.destination);
            m_view.closeWindow();
        }
        break;
    }
}

void WizardFlow::nextFromDestination() {
    const std::string folder = m_view.editText();
    m_options.destination = folder;
    // Stops without a message when the folder is missing and the operator declines to create it.
    if (!m_side.folderExists(folder) && !m_view.askCreateFolder(folder))
        return;
    // A false from makeFolder still passes when the folder exists afterwards. Only a folder that
    // is still missing shows the error.
    if (!m_side.makeFolder(folder) && !m_side.folderExists(folder))
        return m_view.showFolderCreationError(folder);

    if (m_options.unattended) {
        m_side.extractUnattended(folder);
        m_view.closeWindow();
        return;
    }
    show(Page::Extracting);
    m_extracting = true;
    const ExtractionEnd end = m_side.extract(folder);
    m_extracting = false;
    if (end == ExtractionEnd::Aborted)
        m_view.closeWindow();
    else if (m_page != Page::Complete)
        show(Page::Complete);
}

void WizardFlow::extractionFinished() {
    if (m_page == Page::Extracting)
        show(Page::Complete);
}

void WizardFlow::key(Key key) {
    if (key == Key::Escape)
        return command(kCancel);
    // Enter acts as Next on the first two pages. On the last page it acts like that page's Cancel
    // id, opening the post-extraction command and closing. On the extracting page Enter does
    // nothing.
    if (m_page == Page::Welcome || m_page == Page::Destination)
        command(kNext);
    else if (m_page == Page::Complete)
        command(kCancel);
}

} // namespace corvalen::sfx::wizard
