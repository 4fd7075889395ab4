#include <algorithm>
#include <vector>

#include "audio/sound_bank.h"
#include "tests/gameflow/game_flow_test.h"
#include "tests/support/app_context_guard.h"
#include "tests/support/headless_device.h"
#include "tests/support/wave_files.h"

namespace {

// Elements of the settings screen after the backdrop (1 + 15 panels) and picture.
constexpr size_t MUSIC_BOX = 19, SOUND_BOX = 20, PREV_ARROW = 21, NEXT_ARROW = 22;

// Carries the reset log and the one setting that steers fakeReset(). SetUp() clears it, so a
// refusal asked for by one test does not reach the next. A failingWidth of 0 refuses none of the
// sizes used here.
struct ResetRecord {
    int calls = 0;
    std::vector<UINT> widths; // the back-buffer width asked for at each reset
    UINT failingWidth = 0;    // a reset at this width fails
};
ResetRecord resets;

// The application's reset on the test screen's device: the device itself is
// reset to the size asked for (windowed, as the test screen is) and the
// application's back-buffer size read from it.
HRESULT fakeReset() {
    // Logged before anything can fail, so refused attempts appear in calls and widths too.
    resets.calls += 1;
    const UINT w = gameApp.presentParams.BackBufferWidth,
               h = gameApp.presentParams.BackBufferHeight;
    resets.widths.push_back(w);
    // Returns before the device is touched, so the back buffer and backBufferDesc keep the old
    // size.
    if (w == resets.failingWidth) return D3DERR_INVALIDCALL;
    HeadlessDevice& screen = testScreen();
    if (!screen.device) return D3DERR_INVALIDCALL;
    D3DPRESENT_PARAMETERS p = HeadlessDevice::windowedParams(screen.window, w, h);
    const HRESULT result = screen.device->Reset(&p);
    IDirect3DSurface8* back = nullptr;
    if (SUCCEEDED(result) && screen.device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back) == 0) {
        back->GetDesc(&gameApp.backBufferDesc);
        // GetBackBuffer() adds a reference. If it were kept, the next Reset() of the device would
        // fail.
        back->Release();
    }
    return result;
}

// loadOptions() overwrites the global options, so they are set aside and put back. A test can thus
// compare file and memory without disturbing the open screen.
GameOptions storedOptions() {
    const GameOptions inMemory = options;
    loadOptions("options.dat");
    const GameOptions stored = options;
    options = inMemory;
    return stored;
}

class SettingsTest : public GameFlowTest {
  protected:
    void SetUp() override {
        GameFlowTest::SetUp();
        resets = {};
        appLink.resetDevice = fakeReset;
        gameApp.presentParams.BackBufferWidth = 800;
        gameApp.presentParams.BackBufferHeight = 600;
    }
    void TearDown() override {
        if (testScreen().device) testScreen().resetAndClear(0);
        GameFlowTest::TearDown();
    }
    static UiElement& element(size_t index) { return *settingsScreen.elements.at(index); }
    static UiSlider& slider(size_t index) { return *settingsScreen.sliders.at(index); }
    static std::string resolutionCaption() { return settingsScreen.labels.back()->text; }
    // Opens the screen with these bytes (and options equal to them).
    static void open(BYTE music, BYTE sound, BYTE brightness) {
        gameApp.musicVolumeByte = music;
        gameApp.soundVolumeByte = sound;
        gameApp.brightnessByte = brightness;
        options.musicVolume = music;
        options.soundVolume = sound;
        options.brightness = brightness;
        showSettings();
        frame(); // the skipped first update
    }
};

TEST_F(SettingsTest, OpensWithTheStoredOptionsAndEachControlChangesItsOwn) {
    options.musicOn = 0;
    options.resolutionWidth = 1024;
    options.resolutionHeight = 768;
    open(40, 70, 180);
    EXPECT_EQ(currentScreen, SCREEN_SETTINGS);
    EXPECT_EQ(focusCaptions(settingsScreen), (std::vector<std::string>{"Cancel", "Save"}));
    EXPECT_EQ(focusedCaption(settingsScreen), "Save");
    EXPECT_EQ(element(MUSIC_BOX).checked, 0);
    EXPECT_EQ(element(SOUND_BOX).checked, 1);
    // Each slider maps its own range to 0..1: music 40 / 100 = 0.4, sound (70 - 50) / 50 = 0.4,
    // brightness (180 - 100) / 155, about 0.516.
    EXPECT_FLOAT_EQ(slider(0).value, 0.4f);
    EXPECT_FLOAT_EQ(slider(1).value, 0.4f);
    EXPECT_NEAR(slider(2).value, 80.0f / 155.0f, 1e-6);
    // The knob's centre runs along a track that starts at x = 570 and is 235 long: 570 + 235 x 0.4
    // = 664.
    EXPECT_FLOAT_EQ(slider(0).left + slider(0).width / 2, 570 + 235 * 0.4f);
    EXPECT_EQ(resolutionCaption(), "1024 x 768");

    clickElement(element(SOUND_BOX));
    EXPECT_EQ(options.soundOn, 0);
    clickElement(element(MUSIC_BOX));
    EXPECT_EQ(options.musicOn, 1);

    // The arrows step with wrap and only change the caption.
    const std::pair<size_t, const char*> steps[] = {
        {NEXT_ARROW, "1280 x 1024"}, {NEXT_ARROW, "640 x 480"}, {PREV_ARROW, "1280 x 1024"},
        {PREV_ARROW, "1024 x 768"},  {PREV_ARROW, "800 x 600"}, {PREV_ARROW, "640 x 480"},
    };
    // The order is 640, 800, 1024, 1280 by width. From 1024 "next" gives 1280, then wraps to 640,
    // and "previous" wraps back to 1280.
    for (const auto& [arrow, caption] : steps) {
        clickElement(element(arrow));
        EXPECT_EQ(resolutionCaption(), caption);
    }
    // The options keep the old width and no reset happens until the screen is saved.
    EXPECT_EQ(options.resolutionWidth, 1024);
    EXPECT_EQ(resets.calls, 0);

    // The knobs act at once: byte and option follow.
    drag(slider(0), 900);
    // x = 900 is beyond the track's end at 805, so the value stops at 1 and the volume at 100.
    EXPECT_EQ(gameApp.musicVolumeByte, 100);
    EXPECT_EQ(options.musicVolume, 100);
    drag(slider(1), 500);
    // x = 500 is left of the track, so the value is 0, which for sound means 50.
    EXPECT_EQ(gameApp.soundVolumeByte, 50) << "never below 50";
    EXPECT_EQ(options.soundVolume, 50);
    drag(slider(2), 570 + 235 / 2);
    // 235 / 2 is 117 in whole numbers; 117 / 235 x 155 + 100 is about 177.2, stored as 177.
    EXPECT_EQ(gameApp.brightnessByte, 177);
    EXPECT_EQ(options.brightness, 177);
}

TEST_F(SettingsTest, BrightnessSetsTheGammaRampBeforeSave) {
    if (!testScreen().device) GTEST_SKIP() << "no device";
    // Must live until the end of the test, since gameApp.device is used below.
    AppContextGuard context(testScreen());
    open(100, 100, 255);
    drag(slider(2), 500);
    D3DGAMMARAMP ramp{};
    gameApp.device->GetGammaRamp(&ramp);
    EXPECT_EQ(gameApp.brightnessByte, 100);
    // Entry i of the ramp is i times the brightness: 2 x 100 = 200 and 255 x 100 = 25500.
    EXPECT_EQ(ramp.red[2], 200);
    EXPECT_EQ(ramp.blue[255], 25500);
    EXPECT_EQ(currentScreen, SCREEN_SETTINGS);
}

TEST_F(SettingsTest, SaveWritesTheOptionsAndResetsOnlyForAnotherResolution) {
    if (!testScreen().device) GTEST_SKIP() << "no device";
    AppContextGuard context(testScreen());
    // Each case gives the stored size, the arrows clicked, and the resets and size expected after
    // "Save". What counts is where the arrows end: two steps up and two back cause no reset, while
    // two steps up from 1024 wrap round to 640 and cause one.
    struct Case {
        const char* name;
        int32_t storedWidth, storedHeight;
        std::vector<size_t> arrows;
        int resets;
        int32_t width, height;
    } cases[] = {
        {"untouched", 800, 600, {}, 0, 800, 600},
        {"an odd stored width shows 640 x 480 and is kept", 720, 400, {}, 0, 720, 400},
        {"away and back", 800, 600, {NEXT_ARROW, NEXT_ARROW, PREV_ARROW, PREV_ARROW}, 0, 800, 600},
        {"one up", 800, 600, {NEXT_ARROW}, 1, 1024, 768},
        {"round to the smallest", 1024, 768, {NEXT_ARROW, NEXT_ARROW}, 1, 640, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log starts afresh for each case but the device does not: the last case begins at the
        // 1024 x 768 that the one before it left.
        resets = {};
        options.resolutionWidth = c.storedWidth;
        options.resolutionHeight = c.storedHeight;
        open(100, 100, 255);
        for (size_t arrow : c.arrows)
            clickElement(element(arrow));
        click(*button(settingsScreen, "Save"));
        EXPECT_EQ(currentScreen, SCREEN_MAIN_MENU);
        EXPECT_EQ(resets.calls, c.resets);
        EXPECT_EQ(options.resolutionWidth, c.width);
        EXPECT_EQ(options.resolutionHeight, c.height);
        // options.dat offers only the table's sizes: an odd one reads back as 800 x 600.
        if (c.storedWidth != 720) {
            EXPECT_EQ(storedOptions(), options);
        }
        if (c.resets) {
            // fakeReset() read this size from the real back buffer, so it proves more than the
            // size asked for.
            EXPECT_EQ(gameApp.backBufferDesc.Width, UINT(c.width)) << "the back buffer took it";
            EXPECT_EQ(gameApp.backBufferDesc.Height, UINT(c.height));
        }
    }
}

TEST_F(SettingsTest, AResolutionTheDeviceRefusesIsUndoneShownAndNotStored) {
    // Just this width is refused, so the second reset, back to 800, can succeed.
    resets.failingWidth = 1280;
    open(100, 100, 255);
    clickElement(element(PREV_ARROW)); // 640 x 480
    clickElement(element(PREV_ARROW)); // 1280 x 1024
    ::testing::internal::CaptureStderr();
    // Called directly to see its answer, which is about the options file: it is true although the
    // device refused the size.
    EXPECT_TRUE(saveSettings());
    const std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(resets.widths, (std::vector<UINT>{1280, 800})) << "the old size reset again";
    EXPECT_EQ(gameApp.presentParams.BackBufferWidth, 800u);
    EXPECT_EQ(gameApp.presentParams.BackBufferHeight, 600u);
    EXPECT_NE(shown.find("1280 x 1024"), std::string::npos) << shown;
    EXPECT_EQ(options.resolutionWidth, 800);
    // The refused size must not reach the file, or the next start would ask for it again.
    EXPECT_EQ(storedOptions().resolutionWidth, 800);
    EXPECT_EQ(currentScreen, SCREEN_MAIN_MENU) << "the game goes on";
}

TEST_F(SettingsTest, SaveAnswersWhetherTheOptionsFileWasWritten) {
    open(100, 100, 255);
    EXPECT_TRUE(saveSettings());
    EXPECT_TRUE(exists("options.dat"));
    std::filesystem::remove("options.dat");
    std::filesystem::create_directory("options.dat"); // cannot be replaced
    open(100, 100, 255);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(saveSettings());
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("the settings could not be kept: options.dat could not be written"),
              std::string::npos)
        << told;
    EXPECT_EQ(currentScreen, SCREEN_MAIN_MENU);
}

TEST_F(SettingsTest, CancelPutsBackTheOptionsOfTheOpeningAndWritesThem) {
    options.soundOn = 1;
    open(60, 80, 200);
    // Taken after open(), which itself sets volumes and brightness. This is the state that
    // "Cancel" has to restore.
    const GameOptions opening = options;
    clickElement(element(SOUND_BOX));
    clickElement(element(NEXT_ARROW));
    drag(slider(0), 900);
    drag(slider(1), 500);
    drag(slider(2), 900);
    // Makes sure the controls changed something; otherwise the comparison after "Cancel" would
    // prove nothing.
    ASSERT_NE(options, opening);
    const UiElement* oldPicture = settingsScreen.elements[16].get();

    click(*button(settingsScreen, "Cancel"));
    EXPECT_EQ(options, opening);
    EXPECT_EQ(gameApp.musicVolumeByte, 60);
    EXPECT_EQ(gameApp.soundVolumeByte, 80);
    EXPECT_EQ(gameApp.brightnessByte, 200);
    EXPECT_EQ(storedOptions(), opening);
    EXPECT_EQ(currentScreen, SCREEN_MAIN_MENU);
    // The arrow had changed no more than the caption, so there is no device size to undo.
    EXPECT_EQ(resets.calls, 0);
    EXPECT_NE(settingsScreen.elements[16].get(), oldPicture) << "rebuilt from the restored options";
    EXPECT_EQ(optionsSnapshot, opening);
}

TEST_F(SettingsTest, SliderValuesComeBackUnchangedAfterOpeningAndSavingAtEveryStep) {
    // i covers the 156 brightness steps from 100 to 255, while music and sound stop at their
    // maximum of 100. For i = 120 the values are 100, 100 and 220. A byte that lost one by
    // rounding on its way through the slider's float would fail here.
    for (int i = 0; i <= 155; ++i) {
        const BYTE music = BYTE(std::min(i, 100)), sound = BYTE(50 + std::min(i, 50)),
                   brightness = BYTE(100 + i);
        open(music, sound, brightness);
        // Further frames give the sliders a chance to write their values back, which must not make
        // them drift.
        frame();
        frame();
        ASSERT_TRUE(saveSettings());
        const GameOptions stored = storedOptions();
        ASSERT_EQ(stored.musicVolume, music) << i;
        ASSERT_EQ(stored.soundVolume, sound) << i;
        ASSERT_EQ(stored.brightness, brightness) << i;
        ASSERT_EQ(gameApp.brightnessByte, brightness) << i;
    }
}

// Music switching needs the audio device and real tracks.
class SettingsMusicTest : public SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // The skip leaves SetUp() and the test body is not run, but TearDown() still is, so it
        // also has to work when the player was never opened.
        if (FAILED(soundBank.init(nullptr))) GTEST_SKIP() << "no audio device";
        musicPlayer.openDevice();
        programFolder = folder.path();
        std::filesystem::create_directories("music");
        for (const char* name : {"menu.wav", "play1.wav", "play2.wav"}) {
            // 88200 bytes of 16-bit mono at 22050 samples a second last two seconds, so a track is
            // still playing when the checks run.
            wav::Bytes samples(22050 * 4, 0x10);
            wav::writeFile("music/" + std::string(name), wav::pcmFile(1, 22050, 16, samples));
        }
    }
    void TearDown() override {
        // The player is closed before the sound bank it was opened after, the reverse of SetUp().
        musicPlayer.close();
        soundBank.shutdown();
        audioAvailable = 0;
        programFolder.clear();
        SettingsTest::TearDown();
    }
};

TEST_F(SettingsMusicTest, OffMutesTheTrackAndSaveStopsIt) {
    musicPlayer.playList = {"menu.wav", "play1.wav", "play2.wav"};
    musicPlayer.playTrack(1);
    musicPlayer.start(true);
    open(70, 100, 255);
    clickElement(element(MUSIC_BOX));
    EXPECT_EQ(options.musicOn, 0);
    // Fatal on purpose, as the stream is used through this pointer below.
    ASSERT_TRUE(musicPlayer.stream);
    EXPECT_TRUE(musicPlayer.isPlaying()) << "the track plays on, silent";
    EXPECT_EQ(musicPlayer.stream->volume(), 0.0f);

    // On again while it still plays: only its volume comes back.
    const auto playing = musicPlayer.stream;
    clickElement(element(MUSIC_BOX));
    // The same stream object shows that the track was not started again.
    EXPECT_EQ(musicPlayer.stream, playing);
    // The music byte of 70 becomes 70 / 100 = 0.7.
    EXPECT_FLOAT_EQ(musicPlayer.stream->volume(), 0.7f);

    clickElement(element(MUSIC_BOX));
    // Switching off just mutes; saving with music off is what ends the track.
    saveSettings();
    EXPECT_FALSE(musicPlayer.isPlaying());
}

TEST_F(SettingsMusicTest, OnWithNothingPlayingStartsAPlayTrackOnceEvenWithOneEntry) {
    options.musicOn = 0;
    // Each play list comes with the track indexes that may start. Entry 0 is passed over while
    // there are others, but a list of one has nothing else to play.
    const std::pair<std::vector<std::string>, std::vector<int>> lists[] = {
        {{"menu.wav", "play1.wav", "play2.wav"}, {1, 2}},
        {{"menu.wav"}, {0}},
    };
    for (const auto& [list, allowed] : lists) {
        SCOPED_TRACE(list.size());
        // Ends what is playing, so that the click has to start a track rather than turn its volume
        // up.
        musicPlayer.stop();
        musicPlayer.playList = list;
        options.musicOn = 0;
        open(50, 100, 255);
        clickElement(element(MUSIC_BOX));
        EXPECT_EQ(options.musicOn, 1);
        ASSERT_TRUE(musicPlayer.stream);
        EXPECT_TRUE(musicPlayer.isPlaying());
        // The track is to play once, not loop.
        EXPECT_FALSE(musicPlayer.stream->repeat());
        EXPECT_FLOAT_EQ(musicPlayer.stream->volume(), 0.5f);
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), musicPlayer.currentTrack),
                  allowed.end());
        // "Cancel" (music was off at the opening) stops what was started.
        click(*button(settingsScreen, "Cancel"));
        EXPECT_FALSE(musicPlayer.isPlaying());
    }
}

} // namespace
