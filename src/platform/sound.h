#pragma once

#include <QString>
#include <QStringList>

namespace corvalen::platform {

// Plays a sound file by name without waiting; a missing file is silent.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const QString& path) = 0;
};

// Remembers what was asked to play; for tests.
class RecordingSoundPlayer final : public SoundPlayer {
public:
    void play(const QString& path) override { played.append(path); }
    QStringList played;
};

} // namespace corvalen::platform
