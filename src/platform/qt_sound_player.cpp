/*
 * Plays sound files, each through a QSoundEffect made on its first play, kept per path and owned
 * by this player.
 */
#include "qt_sound_player.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace corvalen::platform {

QtSoundPlayer::QtSoundPlayer(QObject* parent) : QObject(parent) {}

void QtSoundPlayer::play(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    QSoundEffect*& effect = m_effects[path];
    if (!effect) {
        effect = new QSoundEffect(this);
        effect->setSource(QUrl::fromLocalFile(path));
    }
    // Restarts a sound still playing.
    effect->stop();
    effect->play();
}

} // namespace corvalen::platform

#include "moc_qt_sound_player.cpp"
