#pragma once

#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/prompts.h"
#include "platform/sound.h"
#include "session/running_net.h"
#include "session/station_line_edits.h"
#include "session/ui/checkin_controller.h"
#include "stations/station_edits.h"
#include "stations/station_table.h"

#include <functional>
#include <QObject>
#include <QPointer>

class QAction;
class QLabel;
class QMenu;

namespace corvalen::stations {

class MemberPanel;

enum class EntryMode { None, Add, Edit, ChangeCall };

// The menu entries that act on stations.
struct StationEntryMenus {
    QMenu* editMenu = nullptr;     // mnuEdit, also the station list's right-click menu
    QAction* add = nullptr;        // mnuEditAdd
    QAction* edit = nullptr;       // mnuEditEdit
    QAction* remove = nullptr;     // mnuEditDelete
    QAction* changeCall = nullptr; // mnuChgCall
};

struct StationEntryServices {
    session::RunningNet& net;
    const StationTable& table;
    StationEditor& editor;
    session::StationLineEdits& lineEdits;
    session::CheckInController& checkIn;
    session::StatusPresenter& status;
    std::function<bool()> autoInsertDisabled; // "Disable Auto Call Insert"
    std::function<void()> stationsChanged;    // a station was added or deleted
    const platform::Clock& clock;
    const platform::Folders& folders;
    platform::SoundPlayer& sound;
    platform::Prompts& prompts;
};

// Adds, edits, deletes and renames stations from the main window: opens the member panel in a
// mode, saves or cancels it, and keeps the check-in list and the counts in step. The line and the
// station a command acts on are taken when it starts, so a later click elsewhere cannot redirect it.
// The panel is made the first time a command opens it (most mornings none does), by `makePanel`.
class StationEntryController : public QObject {
    Q_OBJECT
public:
    using MakePanel = std::function<MemberPanel*()>;
    StationEntryController(MakePanel makePanel, const StationEntryMenus& menus,
                           const session::CheckInWidgets& checkIn, StationEntryServices services,
                           QObject* parent = nullptr);

    void openAdd();
    // An unknown call of the search results, to be added and then checked in.
    void openAddFor(const QString& call);
    void openEdit();
    void openChangeCall();
    void deleteSelectedLine();
    void save();
    void cancel();

    EntryMode mode() const { return m_mode; }
    // The member panel once a command has made it; null before, and once the window took it down.
    MemberPanel* madePanel() const;
    bool panelOpen() const;
    int selectedLine() const { return m_selectedLine; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void saveAdd();
    void saveEdit();
    void saveChangeCall();
    void checkInAfterAdd(const AddOutcome& out);
    void afterLineDeleted(const session::LineDeleted& deleted);

    // Makes the panel if no command has yet; false once the window has taken it down.
    bool havePanel();
    void showPanel(EntryMode mode, const char* caption);
    void closePanel();
    void setPictureKeepsPlace(bool keep);
    void selectionChanged();
    void updateMenus();
    void setStatus(const QString& text);
    void tellWriteFailure(const QString& text, const QString& reason);
    void ding();
    StationFields typedFields() const;

    // The window takes its controls down before this controller: nothing here may be assumed alive
    // in an event that arrives meanwhile.
    MakePanel m_makePanel;
    QPointer<MemberPanel> m_panel;
    bool m_panelMade = false;
    QObject* m_listViewport = nullptr; // compared, never used
    StationEntryMenus m_menus;
    session::CheckInWidgets m_w;
    StationEntryServices m_s;

    EntryMode m_mode = EntryMode::None;
    bool m_checkInAfterSave = false; // the added call is checked in once it is saved
    bool m_callFilled = false;       // the call box was filled from the unknown calls
    int m_selectedLine = 0;          // 1-based; 0 while no line is selected
    // What the open panel acts on, taken when it opened.
    session::LineTarget m_target;
};

} // namespace corvalen::stations
