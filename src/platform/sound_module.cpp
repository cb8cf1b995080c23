// The sound system as a module of its own: Qt Multimedia and the audio libraries under it are
// loaded when the first sound plays, not with the program.
#include "qt_sound_player.h"

extern "C" Q_DECL_EXPORT corvalen::platform::SoundPlayer* corvalenMakeSoundPlayer() {
    return new corvalen::platform::QtSoundPlayer;
}
