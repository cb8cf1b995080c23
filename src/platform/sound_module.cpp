// The sound system as a part of its own: Qt Multimedia and the audio libraries under it are
// loaded when the first sound plays, not with the program.
#include "lazy_sound_player.h"
#include "qt_sound_player.h"

namespace corvalen::platform {

class QtSoundPart final : public QObject, public SoundPart {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID CORVALEN_SOUND_PART_IID)
    Q_INTERFACES(corvalen::platform::SoundPart)

public:
    std::unique_ptr<SoundPlayer> makePlayer() override { return std::make_unique<QtSoundPlayer>(); }
};

} // namespace corvalen::platform

#include "sound_module.moc"
