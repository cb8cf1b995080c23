#pragma once

#include "stations/station_table.h"

#include <functional>
#include <QObject>
#include <QStringList>

class QKeyEvent;
class QLineEdit;
class QListWidget;
class QWidget;

namespace corvalen::session {

// The known calls that hold what is being typed in the call box, in a list of their own just under
// the check-in panel. It is not the SUGGEST list: that one keeps the
// suggestions for the unknown calls, which the operator still needs while typing the next call.
//
// The list follows the box as it changes and never takes the focus by itself: it hides when the
// box is empty or nothing matches (so after every check-in). Down or Tab in the box moves into it;
// Up from its first row or Escape goes back to the box; Enter (or a click) checks the chosen call
// in. Enter in the box itself is the box's: what was typed is checked in, never a listed call.
class TypeAheadList : public QObject {
    Q_OBJECT
public:
    struct Places {
        QLineEdit* callBox = nullptr; // TxtChkin: the list takes its left edge and its width
        QWidget* under = nullptr;     // the list stands just under this (the check-in panel)
    };

    // `list` is a child of the widget that holds `under`, made and named by the caller.
    TypeAheadList(Places places, QListWidget* list, const stations::StationTable& table,
                  std::function<void(const QString& call)> checkIn, QObject* parent = nullptr);

    // The calls the list shows, best first.
    const QStringList& shown() const { return m_calls; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(const QString& typed);
    void place();
    bool keyInBox(const QKeyEvent* key);
    bool keyInList(QKeyEvent* key);
    void checkInRow(int row);

    Places m_places;
    QListWidget* m_list;
    const stations::StationTable& m_table;
    std::function<void(const QString&)> m_checkIn;
    QStringList m_calls;
};

} // namespace corvalen::session
