#pragma once

#include "platform/settings_store.h"
#include "platform/sound.h"
#include "reminders/christmas.h"

#include <array>
#include <QDialog>
#include <QPixmap>
#include <QTimer>

class QLabel;

namespace corvalen::reminders {

// frmXmas: an animated Christmas picture that closes itself when its song is over.
class ChristmasWindow : public QDialog {
    Q_OBJECT
public:
    // Pictures "Xmas-0.gif" to "Xmas-2.gif" in dataFolder replace the drawn frames when present.
    ChristmasWindow(const ChristmasPlan& plan, const QString& dataFolder, QSize screenPx,
                    QWidget* parent = nullptr);

    // The frame the picture shows now (0, 1 or 2); -1 before the first step.
    int shownFrame() const { return m_shown; }

private:
    void nextFrame();

    QLabel* m_picture = nullptr; // Image1
    std::array<QPixmap, 3> m_frames;
    QTimer* m_animation; // TimeXmas
    int m_next = 0;
    int m_shown = -1;
};

struct ChristmasServices {
    platform::SettingsStore& settings;
    platform::SoundPlayer& sound;
    QString dataFolder;
    QDate today;
    QSize screenPx;
};

// The Christmas hand-over: in Christmas week, before the main window is shown, plays the song of
// this start and shows the Christmas window until it closes itself; on other days it does nothing.
// The result tells whether the next song could be stored.
platform::Result showChristmasWindowIfDue(const ChristmasServices& services, QWidget* parent = nullptr);

} // namespace corvalen::reminders
