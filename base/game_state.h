// The game-state globals that the frame, the world and the screens share.
#pragma once

#include <cstdint>

#include "base/types.h"
#include "platform/os/mouse.h"

constexpr int GAME_TIMER_COUNT = 20;

// The slots of gameTimers. Loading a level arms them (world/level_load.cpp);
// an endless one (10000 repeats) paces its readers by its reloads. Slots not
// named here are never armed or read.
enum GameTimer : int32_t {
    DOT_GLOW_TIMER = 1,     // 1 s, endless: the glow that runs over the dots
    UNREAD_TIMER = 3,       // 100000 s, armed at load and read by nobody
    musicCheckTimer = 4,    // the music upkeep's check, re-armed with 2 s
    HALF_SECOND_TIMER = 5,  // 0.5 s, endless: the hero's blinking and the monsters' shots
    LEVEL_END_TIMER = 7,    // the level-end delay and the "LEVEL COMPLETE" banner
    TIME_OVER_TIMER = 8,    // the time-over delay and its banner
    PARTICLE_TIMER = 9,     // 0.04 s, endless: enemy bullet trails, glow drops, banner flares
    BLINK_TIMER = 10,       // 0.3 s, endless: blinking HUD icons, the power-up warning, and
                            // the cannons' fire
    GAME_OVER_TIMER = 13,   // the game-over delay and its banner
    BANNER_WAVE_TIMER = 14, // 2 pi s, endless: the wave of the banner letters
    SPARK_TIMER = 15,       // 0.1 s, endless: the sparks of the electric barriers
    BONUS_SPAWN_TIMER = 16, // 2 s, endless: the random bonus chance and the turning cannons
    UNARMED_TIMER = 18,     // advanced in interface frames but never armed, so always 0
};

// The values of currentScreen: the menu screens and dialogs by number.
enum ScreenNumber : int32_t {
    SCREEN_MAIN_MENU = 1,
    SCREEN_SETTINGS = 2,
    SCREEN_HELP_STORY = 4,
    SCREEN_HELP_BONUSES1 = 5,
    SCREEN_HELP_BONUSES2 = 6,
    SCREEN_HELP_ENEMIES = 7,
    SCREEN_HELP_HOW_TO_PLAY = 8,
    SCREEN_HELP_CONTROLS = 9,
    SCREEN_HELP_CREDITS = 10,
    SCREEN_TIP = 11,
    SCREEN_YOU_WIN = 12,
    SCREEN_COMIC_PAGE1 = 14,
    SCREEN_COMIC_PAGE2 = 15,
    SCREEN_COMIC_PAGE3 = 16,
    SCREEN_GAME_SAVED_DIALOG = 19,
    SCREEN_DIFFICULTY_DIALOG = 20,
    SCREEN_HIGH_SCORES = 23,
    SCREEN_OVERWRITE_DIALOG = 30,
    SCREEN_LOAD_GAME = 33,
    SCREEN_SAVE_GAME = 34,
    SCREEN_QUIT_DIALOG = 37,
    SCREEN_ENTER_NAME = 39,
    SCREEN_LEVEL_COMPLETE = 44,
};

extern int32_t menuActive;        // game mode: 0 play, 1 interface
extern int32_t currentScreen;     // screen updated and drawn in interface mode
extern uint8_t gameInProgress;    // a game can be continued from the main menu
extern float inputCooldown;       // seconds until the next key or click action is taken
extern os::MouseState mouseState; // this frame's relative motion and buttons
extern uint8_t mouseHeld;         // left button down in this frame
extern uint8_t mouseReleased;     // left button went up in this frame (interface mode)
extern uint8_t mouseWasHeld;      // mouseHeld of the previous frame
extern Timer gameTimers[GAME_TIMER_COUNT];
extern uint8_t renderSuspended; // while set, nothing is drawn

// Advances all twenty shared timers, index 0 first, as a play frame does.
void tickGameTimers(float dt);
// An endless shared timer reloaded in this frame (the timers advance first).
bool reloadedThisFrame(GameTimer timer);
// What blinks (a protected hero, a burning box) is hidden in this part of
// each half second: its first quarter.
bool blinkHides();

// Puts every global above back to its value at program start (tests use it
// between cases).
void resetGameState();
