#pragma once

#include "page_layout.h"

#include <optional>
#include <string>

namespace corvalen::sfx::wizard {

// The window the flow drives: its pages, its edit box and its questions to the operator.
class WizardView {
public:
    virtual ~WizardView() = default;
    virtual void showPage(Page page) = 0; // the old page's controls go, the new page's come
    virtual std::string editText() const = 0;
    virtual void setEditText(const std::string& text) = 0;
    virtual void closeWindow() = 0;
    virtual std::optional<std::string> pickFolder() = 0;
    virtual bool askCreateFolder(const std::string& folder) = 0; // true: "Yes"
    virtual void showFolderCreationError(const std::string& folder) = 0;
    virtual bool confirmAbort() = 0; // true: the operator chose "Cancel" in "Abort Extraction"
};

enum class ExtractionEnd { Finished, Aborted };

// The folders and the extraction engine behind the wizard.
class ExtractionSide {
public:
    virtual ~ExtractionSide() = default;
    virtual bool folderExists(const std::string& folder) = 0;
    virtual bool makeFolder(const std::string& folder) = 0; // with every missing parent
    // Runs the extraction loop into `folder`, reporting to the window; returns when it is over.
    virtual ExtractionEnd extract(const std::string& folder) = 0;
    virtual void requestAbort() = 0;
    // The extraction without the window, then the post-extraction command.
    virtual void extractUnattended(const std::string& folder) = 0;
    virtual void openPostCommand(const std::string& folder) = 0;
};

enum class Key { Enter, Escape };

// The wizard's pages and commands, free of any window system.
class WizardFlow {
public:
    struct Options {
        std::string destination;
        bool unattended = false;
        // The destination page opened because an unattended run could not create its folder.
        bool openedOnDestination = false;
    };

    WizardFlow(WizardView& view, ExtractionSide& side, Options options);

    // Shows the first page.
    void start();
    void command(int id);
    void key(Key key);
    // The engine's message that every entry was written.
    void extractionFinished();

    Page page() const { return m_page; }
    bool backHidden() const { return m_options.openedOnDestination; }
    const std::string& destination() const { return m_options.destination; }
    bool extracting() const { return m_extracting; }

private:
    void show(Page page);
    void nextFromDestination();

    WizardView& m_view;
    ExtractionSide& m_side;
    Options m_options;
    Page m_page = Page::Welcome;
    bool m_extracting = false;
};

} // namespace corvalen::sfx::wizard
