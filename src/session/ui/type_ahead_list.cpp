#include "type_ahead_list.h"

#include "session/call_matches.h"

#include <algorithm>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

namespace corvalen::session {

TypeAheadList::TypeAheadList(Places places, QListWidget* list, const stations::StationTable& table,
                             std::function<void(const QString&)> checkIn, QObject* parent)
    : QObject(parent), m_places(places), m_list(list), m_table(table), m_checkIn(std::move(checkIn)) {
    // Shown while the operator types: it must never take the keys from the box by appearing.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->hide();
    connect(m_places.callBox, &QLineEdit::textChanged, this, &TypeAheadList::follow);
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { checkInRow(m_list->row(item)); });
    m_places.callBox->installEventFilter(this);
    m_places.under->installEventFilter(this);
    m_list->installEventFilter(this);
}

void TypeAheadList::follow(const QString& typed) {
    m_calls = callMatches(typed, m_table);
    m_list->clear();
    if (m_calls.isEmpty()) {
        if (m_list->hasFocus())
            m_places.callBox->setFocus();
        m_list->hide();
        return;
    }
    m_list->addItems(m_calls);
    place();
    m_list->show();
    m_list->raise();
}

void TypeAheadList::place() {
    // Under the check-in panel, so the status line the operator reads stays in sight; over the
    // picture's place, which holds nothing needed while a call is being typed.
    const QWidget* holder = m_list->parentWidget();
    const QPoint boxAt = m_places.callBox->mapTo(holder, QPoint(0, 0));
    const int top = m_places.under->geometry().bottom() + 1;
    const int rowHeight = std::max(1, m_list->sizeHintForRow(0));
    const int frame = 2 * m_list->frameWidth();
    const int height = std::min(int(m_calls.size()) * rowHeight + frame,
                                std::max(rowHeight + frame, holder->height() - top));
    m_list->setGeometry(boxAt.x(), top, m_places.callBox->width(), height);
}

bool TypeAheadList::eventFilter(QObject* watched, QEvent* event) {
    // The window's panels were placed again (a resize, a font from the Format menu).
    if (watched == m_places.under && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        m_list->isVisible())
        place();
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == m_places.callBox)
        return keyInBox(key);
    if (watched == m_list)
        return keyInList(key);
    return QObject::eventFilter(watched, event);
}

bool TypeAheadList::keyInBox(const QKeyEvent* key) {
    const bool intoList =
        key->key() == Qt::Key_Down || (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier);
    if (!intoList || !m_list->isVisible())
        return false;
    m_list->setCurrentRow(0);
    m_list->setFocus(Qt::TabFocusReason);
    return true;
}

bool TypeAheadList::keyInList(QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        checkInRow(m_list->currentRow());
        return true;
    case Qt::Key_Escape:
        m_places.callBox->setFocus();
        return true;
    case Qt::Key_Up:
        if (m_list->currentRow() > 0)
            return false;
        m_places.callBox->setFocus();
        return true;
    case Qt::Key_Tab:
        return true; // stays in the list; Escape or Up goes back
    default:
        break;
    }
    // Letters and corrections go on in the box, so nothing typed is lost.
    if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))
        return false;
    const bool typing = !key->text().isEmpty() && key->text().at(0).isPrint();
    if (!typing && key->key() != Qt::Key_Backspace)
        return false;
    m_places.callBox->setFocus();
    QCoreApplication::sendEvent(m_places.callBox, key);
    return true;
}

void TypeAheadList::checkInRow(int row) {
    // The call comes from the ranking, not from the item's text.
    if (row < 0 || row >= m_calls.size())
        return;
    m_checkIn(m_calls.at(row));
}

} // namespace corvalen::session

#include "moc_type_ahead_list.cpp"
