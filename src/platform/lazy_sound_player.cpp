#include "lazy_sound_player.h"

#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>

namespace corvalen::platform {

namespace {
Q_LOGGING_CATEGORY(lcSound, "qtx.sound")
using MakeSoundPlayer = SoundPlayer* (*)();
} // namespace

LazySoundPlayer::LazySoundPlayer(QStringList moduleFiles) : m_moduleFiles(std::move(moduleFiles)) {}

LazySoundPlayer::~LazySoundPlayer() = default;

std::unique_ptr<SoundPlayer> LazySoundPlayer::loadModule(const QStringList& moduleFiles, QString* error) {
    QStringList reasons;
    for (const QString& file : moduleFiles) {
        QLibrary module(file);
        // Never unloaded: the player's code lives in it until the program ends.
        if (const auto make = reinterpret_cast<MakeSoundPlayer>(module.resolve("corvalenMakeSoundPlayer")))
            return std::unique_ptr<SoundPlayer>(make());
        reasons.append(module.errorString());
    }
    if (error)
        *error = reasons.join(QStringLiteral("; "));
    return nullptr;
}

void LazySoundPlayer::play(const QString& path) {
    // A missing file is silent without loading anything.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    if (!m_tried) {
        m_tried = true;
        QString error;
        m_player = loadModule(m_moduleFiles, &error);
        if (!m_player)
            qCWarning(lcSound).noquote() << "no sound module, sounds are silent:" << error;
    }
    if (m_player)
        m_player->play(path);
}

} // namespace corvalen::platform
