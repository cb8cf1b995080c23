#include "lazy_sound_player.h"

#include "platform/program_module.h"

#include <QFileInfo>
#include <QLoggingCategory>

namespace corvalen::platform {

namespace {
Q_LOGGING_CATEGORY(lcSound, "qtx.sound")
} // namespace

LazySoundPlayer::LazySoundPlayer(QStringList moduleFiles) : m_moduleFiles(std::move(moduleFiles)) {}

LazySoundPlayer::~LazySoundPlayer() = default;

std::unique_ptr<SoundPlayer> LazySoundPlayer::loadModule(const QStringList& moduleFiles, QString* error) {
    SoundPart* part = loadPart<SoundPart>(moduleFiles, error);
    return part ? part->makePlayer() : nullptr;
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
