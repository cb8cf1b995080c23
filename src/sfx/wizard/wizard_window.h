#pragma once

#include "page_layout.h"
#include "wizard_flow.h"

#include <QFont>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace corvalen::sfx::wizard {

class ProgressFrame;
class QtExtractorPrompts;

// Where the engine's progress reports and its success message arrive.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void setProgress(int permille, const QString& status) = 0;
    virtual void extractionFinished() = 0;
};

// The fixed-size wizard window: four pages painted by hand, with a few child controls each.
class WizardWindow final : public QWidget, public WizardView, public ProgressSink {
    Q_OBJECT
public:
    struct Setup {
        QString title;   // the header's title, shown on the first page
        QString welcome; // the header's welcome text, in the first page's box
        QString summary; // "This archive contains ..." or the multi-volume line
        bool topmost = true;
    };

    WizardWindow(Setup setup, WizardFlow::Options options, ExtractionSide& side, QtExtractorPrompts& prompts);
    ~WizardWindow() override;

    WizardFlow& flow() { return m_flow; }
    FontHeights fontHeights() const { return m_heights; }

    // WizardView
    void showPage(Page page) override;
    std::string editText() const override;
    void setEditText(const std::string& text) override;
    void closeWindow() override;
    std::optional<std::string> pickFolder() override;
    bool askCreateFolder(const std::string& folder) override;
    void showFolderCreationError(const std::string& folder) override;
    bool confirmAbort() override;

    // ProgressSink
    void setProgress(int permille, const QString& status) override;
    void extractionFinished() override;

signals:
    // The window was closed: the program's end.
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void removeControls();
    QWidget* makeControl(const ControlPlacement& placement);
    QWidget* control(int id) const { return m_controls.value(id); }

    Setup m_setup;
    QtExtractorPrompts& m_prompts;
    QFont m_titleFont;
    QFont m_bodyFont;
    FontHeights m_heights;
    QHash<int, QPointer<QWidget>> m_controls;
    ProgressFrame* m_progress = nullptr;
    WizardFlow m_flow;
};

} // namespace corvalen::sfx::wizard
