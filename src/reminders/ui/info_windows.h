#pragma once

#include <QDialog>

namespace corvalen::reminders {

// frmAbout: the program, its version and its makers. Not modal; OK closes it.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    AboutWindow(const QString& version, QSize screenPx, QWidget* parent = nullptr);
};

// frmTollan: in honour of two late members of the net. Their portraits are "Memorial-1.jpg" and
// "Memorial-2.jpg" in the station picture folder; a candle stands in for a missing one.
class MemorialWindow : public QDialog {
    Q_OBJECT
public:
    MemorialWindow(const QString& pictureFolder, QSize screenPx, QWidget* parent = nullptr);

signals:
    // OK was pressed. Opened before the start-up window, the caller shows that window next; opened
    // during the run, the window only closes.
    void okPressed();
};

} // namespace corvalen::reminders
