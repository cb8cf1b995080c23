#pragma once

#include "sound.h"

#include <memory>
#include <QObject>
#include <QStringList>

namespace corvalen::platform {

// What the sound part's root object implements.
class SoundPart {
public:
    virtual ~SoundPart() = default;
    virtual std::unique_ptr<SoundPlayer> makePlayer() = 0;
};

// Plays through the sound module (Qt Multimedia and the audio libraries), loaded when the first
// sound is to play, so a start that plays none never loads them. Without the module every sound
// is silent, as a missing file is; the first failure to load it is logged.
class LazySoundPlayer final : public SoundPlayer {
public:
    // The module's possible files, tried in order.
    explicit LazySoundPlayer(QStringList moduleFiles);
    ~LazySoundPlayer() override;
    void play(const QString& path) override;

    // The module's player from the first of `moduleFiles` that loads; null when none does (the
    // reason in `error`).
    static std::unique_ptr<SoundPlayer> loadModule(const QStringList& moduleFiles, QString* error = nullptr);

private:
    QStringList m_moduleFiles;
    bool m_tried = false;
    std::unique_ptr<SoundPlayer> m_player;
};

} // namespace corvalen::platform

#define CORVALEN_SOUND_PART_IID "org.corvalen.Qtx.SoundPart/1"
Q_DECLARE_INTERFACE(corvalen::platform::SoundPart, CORVALEN_SOUND_PART_IID)
