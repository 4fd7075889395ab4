#include "audio/sound_bank.h"

// Effects stay on until the options record decides.
bool soundEffectsOn() {
    return true;
}
