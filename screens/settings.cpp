// The settings screen: music and sound switches, the three sliders, the
// resolution arrows, "Save" and "Cancel".
#include <cmath>
#include <string>

#include "audio/music_player.h"
#include "base/app_context.h"
#include "base/game_state.h"
#include "data/user_files.h"
#include "gfx/bitmap_font.h"
#include "platform/os/message_box.h"
#include "screens/app_link.h"
#include "screens/game_flow_screens.h"
#include "screens/screens.h"

// Builds the settings screen from the current options and lets the switches and sliders change
// those options at once, so a new volume or brightness takes hold before it is kept. showSettings
// ends by copying the options to a snapshot. cancelSettings copies it back, saveSettings keeps the
// new values, and both write the options file. Resolution works differently: the arrows move only
// a number, and the device is reset on saving. The slider handlers find their slider by its
// position in the list, so they depend on the order in which showSettings adds them.
constinit AppLink appLink;
constinit GameOptions optionsSnapshot;
// Both numbers count from 1, so the table is read at the number minus 1. resolutionChoice is what
// the arrows point at, appliedResolution what the device runs at; saving resets the device only
// when they differ.
constinit int32_t resolutionChoice = 1;
constinit int32_t appliedResolution = 1;

const Resolution RESOLUTIONS[4] = {
    {"640 x 480", 640, 480},
    {"800 x 600", 800, 600},
    {"1024 x 768", 1024, 768},
    {"1280 x 1024", 1280, 1024},
};

namespace {

constexpr float KNOB_MIN_X = 570, KNOB_MAX_X = 805;
// These turn a stored byte into a slider value of 0 to 1: music 0..100, sound 50..100, brightness
// 100..255. The handlers do the reverse with 100, 50 and 155, so a factor and its scale must
// change together.
constexpr float MUSIC_FACTOR = 0.01f, SOUND_FACTOR = 0.02f, BRIGHTNESS_FACTOR = 1.0f / 155.0f;

void addYellowLabel(UiScreen& screen, const char* text, float x, float y, int32_t alignment) {
    screen.addLabel(text, x, y, 0.f, 30.f, 30.f, 255.f, 255.f, 0.f, 255.f, alignment, mainFont);
}

UiElement& addCheckBox(UiScreen& screen, int32_t option, int32_t y, UiAction handler) {
    UiElement& box = screen.addElement();
    box.loadInterface(option ? "check_full.int" : "check_free.int", UI_BLEND_ALPHA,
                      UI_KIND_CHECK_BOX, 2, 2, 2);
    box.place({.x = 400, .y = y, .width = 40, .height = 40, .depth = 0.5f});
    if (option) box.checked = 1;
    box.setClickHandler(handler);
    return box;
}

void addSlider(UiScreen& screen, int32_t y, float knobGrey, float value, UiAction handler) {
    UiSlider& slider = screen.addSlider();
    slider.loadInterface("pimpochka.int", UI_BLEND_ALPHA, UI_KIND_SLIDER_KNOB, 2, 2, 2);
    slider.place({.x = 700,
                  .y = y,
                  .width = 25,
                  .height = 30,
                  .depth = 0.5f,
                  .colour = {knobGrey, knobGrey, knobGrey, 255}});
    slider.setRange(KNOB_MIN_X, KNOB_MAX_X, value);
    slider.setValue(value);
    slider.setClickHandler(handler);
    slider.track.loadInterface("slider.int", UI_BLEND_ALPHA, UI_KIND_PICTURE, 2, 2, 2);
    slider.track.place({.x = 547, .y = y + 5, .width = 280, .height = 17, .depth = 0.6f});
}

// The value of the slider at `index` in the list, or -1 when it is not built.
float sliderValue(size_t index) {
    if (index >= settingsScreen.sliders.size()) return -1;
    return settingsScreen.sliders[index]->value;
}

// A slider's value on a scale, rounded: the knob stands where the value put
// it, up to the float error of the placement, so a value that was not moved
// comes back as it was.
int32_t scaled(float value, float scale, float offset) {
    // Rounding matters for brightness 200: (200 - 100) / 155 is about 0.645, and scaling back may
    // give 199.99999, which a plain cast would cut to 199.
    return static_cast<int32_t>(std::lround(value * scale + offset));
}

void setMusicVolumeFromByte() {
    if (musicPlayer.stream)
        musicPlayer.stream->setVolume(static_cast<float>(appContext().musicVolumeByte) * 0.01f);
}

// Reads options.musicOn, so cancelSettings has to restore the options first. The check box itself
// only mutes the stream; the track is stopped here, on leaving the screen.
void stopMusicWhenOff() {
    if (options.musicOn == 0 && musicPlayer.isPlaying()) musicPlayer.stop();
}

// Takes the last label of the screen for the caption, so showSettings must add the resolution
// label after the others.
void showResolutionCaption() {
    if (!settingsScreen.labels.empty())
        settingsScreen.labels.back()->text = RESOLUTIONS[resolutionChoice - 1].caption;
}

void setBackBufferSize(const Resolution& r) {
    appLink.backBufferSize(static_cast<UINT>(r.width), static_cast<UINT>(r.height));
}

// Resets the device at the chosen resolution. When the device cannot take
// it, the resolution in effect is put back and reset again, the player is
// told, and the options keep the size that works.
void applyResolutionChoice() {
    // Both references are bound to table rows, not to the numbers, so `wanted` still names the
    // refused size in the message after resolutionChoice is set back.
    const Resolution& wanted = RESOLUTIONS[resolutionChoice - 1];
    const Resolution& before = RESOLUTIONS[appliedResolution - 1];
    setBackBufferSize(wanted);
    if (SUCCEEDED(appLink.reset())) {
        options.resolutionWidth = wanted.width;
        options.resolutionHeight = wanted.height;
        appliedResolution = resolutionChoice;
        return;
    }
    setBackBufferSize(before);
    appLink.reset();
    resolutionChoice = appliedResolution;
    showResolutionCaption();
    const std::string message = std::string("The screen could not be set to ") + wanted.caption +
                                "; it stays at " + before.caption + ".";
    os::showMessageBox(appContext().windowTitle, message.c_str(), os::MessageIcon::Warning);
}

} // namespace

// Looks at the width alone. 640 and widths not in the table, such as 1600, give 1, so the result
// is a valid number for RESOLUTIONS.
int32_t resolutionIndexOfWidth(int32_t width) {
    switch (width) {
    case 800:
        return 2;
    case 1024:
        return 3;
    case 1280:
        return 4;
    default:
        return 1;
    }
}

std::string optionsFilePath() {
    return userFilePathForWriting("options.dat");
}

void showSettings() {
    UiScreen& screen = settingsScreen;
    beginMenuScreen(screen, SCREEN_SETTINGS);
    addPicture(screen, "win_settings.int", UI_BLEND_ALPHA, 0, 0, 1000, 750);
    addMenuButton(screen, 200, 650, 300, 70, "Cancel", cancelSettings);
    // The lambda drops the bool that saveSettings returns, which leaves a handler without a result
    // like the others here.
    UiScreen::giveFocus(addMenuButton(screen, 520, 650, 300, 70, "Save", [] { saveSettings(); }));

    addYellowLabel(screen, "Music on", 190, 210, UI_ALIGN_LEFT);
    addCheckBox(screen, options.musicOn, 205, toggleMusic);
    addYellowLabel(screen, "Music volume", 680, 190, UI_ALIGN_CENTRE);
    // This must stay the first slider added: onMusicVolumeSlider reads index 0, the sound handler
    // 1 and the brightness handler 2.
    addSlider(screen, 245, 255, static_cast<float>(appContext().musicVolumeByte) * MUSIC_FACTOR,
              onMusicVolumeSlider);

    addYellowLabel(screen, "Sound on", 190, 350, UI_ALIGN_LEFT);
    addCheckBox(screen, options.soundOn, 345, toggleSound);
    addYellowLabel(screen, "Sound volume", 680, 330, UI_ALIGN_CENTRE);
    addSlider(screen, 385, 255,
              static_cast<float>(static_cast<int32_t>(appContext().soundVolumeByte) - 50) *
                  SOUND_FACTOR,
              onSoundVolumeSlider);

    addYellowLabel(screen, "Brightness", 680, 505, UI_ALIGN_CENTRE);
    addSlider(screen, 560, 230,
              static_cast<float>(static_cast<int32_t>(appContext().brightnessByte) - 100) *
                  BRIGHTNESS_FACTOR,
              onBrightnessSlider);

    addYellowLabel(screen, "Resolution", 330, 495, UI_ALIGN_CENTRE);
    // Starting both numbers equal means that a save without a net change of the arrows leaves the
    // device alone, even after four clicks that come round to the same size.
    resolutionChoice = resolutionIndexOfWidth(options.resolutionWidth);
    appliedResolution = resolutionChoice;

    UiElement& prev = screen.addElement();
    prev.loadInterface("prev.int", UI_BLEND_ALPHA, UI_KIND_BUTTON, 2, 2, 2);
    prev.place({.x = 180, .y = 540, .width = 35, .height = 70, .depth = 0.5f});
    prev.setClickHandler(prevResolution);
    UiElement& next = screen.addElement();
    next.loadInterface("next.int", UI_BLEND_ALPHA, UI_KIND_BUTTON, 2, 2, 2);
    next.place({.x = 440, .y = 540, .width = 35, .height = 70, .depth = 0.5f});
    next.setClickHandler(nextResolution);

    screen.addLabel(RESOLUTIONS[resolutionChoice - 1].caption, 330.f, 560.f, 0.f, 30.f, 30.f, 0.f,
                    235.f, 255.f, 255.f, UI_ALIGN_CENTRE, mainFont);

    optionsSnapshot = options;
    screen.setFrameHandler(driftBackgroundPanels);
}

void toggleMusic() {
    options.musicOn = options.musicOn == 0 ? 1 : 0;
    if (options.musicOn == 0) {
        // Muting keeps the track running, so switching the music on again while it still plays
        // only restores the volume instead of starting another track.
        if (musicPlayer.stream) musicPlayer.stream->setVolume(0.0f);
        return;
    }
    if (!musicPlayer.stream || !musicPlayer.isPlaying()) {
        // A play list of one entry has only the menu track to offer.
        musicPlayer.playTrack(musicPlayer.randomPlayTrack());
        musicPlayer.start(false);
    }
    setMusicVolumeFromByte();
}

void toggleSound() {
    options.soundOn = options.soundOn == 0 ? 1 : 0;
}

void onMusicVolumeSlider() {
    const float v = sliderValue(0);
    if (v < 0) return;
    const int32_t m = scaled(v, 100.0f, 0.0f);
    appContext().musicVolumeByte = static_cast<BYTE>(m);
    options.musicVolume = m;
    // With the music off the new volume is still stored but the stream is left alone, or moving
    // the knob would make a muted track audible. toggleMusic picks up the stored byte later.
    if (options.musicOn != 0 && musicPlayer.stream)
        musicPlayer.stream->setVolume(static_cast<float>(m) * 0.01f);
}

void onSoundVolumeSlider() {
    const float v = sliderValue(1);
    if (v < 0) return;
    // The sound byte has a floor of 50: a value of 0 gives 50, 0.5 gives 75 and 1 gives 100.
    const int32_t s = 50 + scaled(v, 50.0f, 0.0f);
    appContext().soundVolumeByte = static_cast<BYTE>(s);
    options.soundVolume = s;
}

void onBrightnessSlider() {
    const float v = sliderValue(2);
    if (v < 0) return;
    appLink.brightness(static_cast<BYTE>(scaled(v, 155.0f, 100.0f)));
    // The option is read back from the context, so it has to come after the brightness call.
    options.brightness = appContext().brightnessByte;
}

void prevResolution() {
    // Wraps from 1 to 4, as nextResolution wraps from 4 to 1, which keeps the table index within
    // 0..3.
    if (--resolutionChoice < 1) resolutionChoice = 4;
    showResolutionCaption();
}

void nextResolution() {
    if (++resolutionChoice > 4) resolutionChoice = 1;
    showResolutionCaption();
}

bool saveSettings() {
    // The resolution comes before the write because a refused size leaves the options at the old
    // one, and the file then gets a size the device accepted.
    if (resolutionChoice != appliedResolution) applyResolutionChoice();
    const bool written = saveUserOptions();
    showMainMenu();
    stopMusicWhenOff();
    return written;
}

void cancelSettings() {
    // The restore comes first because the lines below all read from the options. If the music was
    // off and the player switched it on here, musicOn is 0 again and the new track is stopped.
    options = optionsSnapshot;
    stopMusicWhenOff();
    appLink.brightness(static_cast<BYTE>(options.brightness & 0xff));
    appContext().soundVolumeByte = static_cast<BYTE>(options.soundVolume & 0xff);
    appContext().musicVolumeByte = static_cast<BYTE>(options.musicVolume & 0xff);
    saveUserOptions();
    // Building the screen anew sets the controls from the restored values and resolutionChoice
    // from the options' width, so arrow clicks that were not saved are forgotten. The bytes above
    // must be back by then, since the sliders are built from them.
    showSettings();
    showMainMenu();
}
