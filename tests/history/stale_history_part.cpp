// A history part built against an earlier version of the interface: its metadata names another
// interface id. None of its code may run in the program; if it is loaded, it marks the
// environment, so a test can tell.
#include <QObject>
#include <QtGlobal>

namespace {

[[maybe_unused]] const bool g_loaded = qputenv("CORVALEN_STALE_PART_LOADED", "1");

class StaleHistoryPart final : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.corvalen.Qtx.HistoryModule/0")
};

} // namespace

#include "stale_history_part.moc"
