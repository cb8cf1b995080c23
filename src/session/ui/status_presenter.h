#pragma once

#include <QObject>
#include <QString>

namespace corvalen::session {

class StatusLine;

// Decides what the status line (lblStatus) shows and when: a command's status, a notice that the
// next check-in's own status does not replace, and nothing over "ID TIME" while it blinks in the
// status line's place. Everything that writes the status line goes through here.
class StatusPresenter : public QObject {
    Q_OBJECT
public:
    explicit StatusPresenter(StatusLine* line, QObject* parent = nullptr);

    // Shows `text` (at once, or when the blink ends).
    void say(const QString& text);
    // Changes the text without showing a hidden line (a check-in clears the last status).
    void setText(const QString& text);
    // Shows `text` and keeps it through the next check-in's own status (a notice of the start-up
    // load, the member panel's save before its check-in).
    void sayAndKeep(const QString& text);
    void keepForNextCheckIn() { m_keep = true; }
    // A check-in begins: whether the status shown is to stay. The keep is used up.
    bool checkInKeepsStatus();
    bool keepsStatus() const { return m_keep; }

    // "ID TIME" blinks in the status line's place: the line is hidden until it ends.
    void setBlinking(bool blinking);
    bool blinking() const { return m_blinking; }

    StatusLine* line() const { return m_line; }

private:
    StatusLine* m_line;
    bool m_keep = false;
    bool m_blinking = false;
};

} // namespace corvalen::session
