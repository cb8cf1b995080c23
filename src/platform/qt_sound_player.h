#pragma once

#include "sound.h"

#include <QHash>
#include <QObject>

class QSoundEffect;

namespace corvalen::platform {

// Plays WAV files through Qt Multimedia; each file is loaded once and kept for the run.
class QtSoundPlayer final : public QObject, public SoundPlayer {
    Q_OBJECT
public:
    explicit QtSoundPlayer(QObject* parent = nullptr);
    void play(const QString& path) override;

private:
    QHash<QString, QSoundEffect*> m_effects;
};

} // namespace corvalen::platform
