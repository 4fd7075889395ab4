// The window's messages, the mouse and message boxes, on SDL's headless driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/os/message_box.h"
#include "platform/os/mouse.h"
#include "platform/os/mouse_internal.h"
#include "platform/os/window.h"

// Queues a window event in SDL's event queue, for the next pumpMessages to translate. The tests
// pass 1 as the window ID, so they rely on the fixture's window having that ID.
static void pushWindowEvent(Uint32 windowId, Uint8 event, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId;
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    SDL_PushEvent(&e);
}

// A state as the previous frame may have left it.
static os::MouseState garbled() {
    // Each field gets a value other than zero, so a test can tell a read that clears the state
    // from one that leaves it as it was. 0x85 has low bits set beside 0x80, so clearing only the
    // held bit would show too.
    os::MouseState state;
    state.x = state.y = state.wheel = 55;
    for (uint8_t& b : state.buttons)
        b = 0x85;
    return state;
}

class HeadlessWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The driver has to be chosen before this call, because SDL reads the variable when its
        // video part starts.
        window = os::createWindow("Tobrik", 400, 300, false);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        // Opening a window can queue events of its own. They are drained here so that each test
        // starts with an empty queue.
        std::vector<os::Message> ignored;
        os::pumpMessages(ignored);
    }
    void TearDown() override {
        // The window goes while SDL's video part is still running.
        os::destroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    HWND window = nullptr;
};

TEST_F(HeadlessWindow, EventsBecomeMessages) {
    std::vector<os::Message> messages;
    EXPECT_FALSE(os::pumpMessages(messages));
    EXPECT_TRUE(messages.empty());

    pushWindowEvent(1, SDL_WINDOWEVENT_MINIMIZED);
    pushWindowEvent(1, SDL_WINDOWEVENT_RESTORED);
    pushWindowEvent(1, SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindowEvent(1, SDL_WINDOWEVENT_FOCUS_GAINED);
    pushWindowEvent(1, SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480);
    pushWindowEvent(1, SDL_WINDOWEVENT_MOVED, 5, 5); // not a message
    pushWindowEvent(1, SDL_WINDOWEVENT_CLOSE);
    // Eight events are queued but six messages are expected: the move and this quit add none, so
    // closing the window is reported once.
    SDL_Event quit{};
    quit.type = SDL_QUIT; // follows the close of the last window
    SDL_PushEvent(&quit);

    EXPECT_TRUE(os::pumpMessages(messages));
    using K = os::MessageKind;
    std::vector<K> expected = {K::Minimise, K::Restore, K::Deactivate,
                               K::Activate, K::Size,    K::Close};
    // Stops the test on a wrong count, since the loop below indexes messages by the expected
    // length.
    ASSERT_EQ(messages.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(messages[i].kind, expected[i]) << i;
    // Index 4 is the Size message, the one whose data fields are checked.
    EXPECT_EQ(messages[4].width, 640);
    EXPECT_EQ(messages[4].height, 480);
    EXPECT_FALSE(os::pumpMessages(messages));
}

TEST_F(HeadlessWindow, MouseWithoutInputReadsNothing) {
    os::MouseState state;
    state = garbled();
    // A failed read still clears the state, so a caller that ignores the result sees no stale
    // buttons or movement.
    EXPECT_FALSE(os::readMouse(state)); // not acquired yet
    EXPECT_EQ(state.x, 0);
    EXPECT_EQ(state.buttons[0], 0);

    EXPECT_TRUE(os::acquireMouse(window));
    EXPECT_TRUE(os::acquireMouse(window)); // again: safe
    state = garbled();
    os::readMouse(state);
    // Comparing against a default state covers all fields at once, including the eight buttons.
    os::MouseState zero;
    EXPECT_EQ(std::memcmp(&state, &zero, sizeof state), 0);

    // The second call has nothing to release and must do no harm. Reads then fail as they did
    // before the mouse was acquired.
    os::unacquireMouse();
    os::unacquireMouse();
    EXPECT_FALSE(os::readMouse(state));
}

TEST(Mouse, NoWindowNoMouse) {
    EXPECT_FALSE(os::acquireMouse(nullptr));
    os::MouseState state;
    state.x = 7;
    state.buttons[0] = os::MOUSE_BUTTON_HELD;
    EXPECT_FALSE(os::readMouse(state));
    EXPECT_EQ(state.x, 0);
    EXPECT_EQ(state.buttons[0], 0);
}

TEST(Mouse, ButtonsComeInTheSystemMouseOrder) {
    os::MouseState state;
    // SDL numbers the buttons left, middle, right, while the state holds left, right, middle and
    // then the two extra ones. The masks for left, middle and X2 therefore land in entries 0, 2
    // and 4.
    os::fillMouseState(state, -3, 4, 240, SDL_BUTTON_LMASK | SDL_BUTTON_MMASK | SDL_BUTTON_X2MASK);
    EXPECT_EQ(state.x, -3);
    EXPECT_EQ(state.y, 4);
    EXPECT_EQ(state.wheel, 240);
    const uint8_t expected[8] = {0x80, 0, 0x80, 0, 0x80, 0, 0, 0};
    EXPECT_EQ(std::memcmp(state.buttons, expected, 8), 0);

    // The state is reused on purpose: entry 0 still holds 0x80 from the call above and must be
    // cleared, not merged with the right button.
    os::fillMouseState(state, 0, 0, 0, SDL_BUTTON_RMASK);
    EXPECT_EQ(state.buttons[0], 0);
    EXPECT_EQ(state.buttons[1], os::MOUSE_BUTTON_HELD);
}

TEST(MessageBox, HeadlessRunsWriteToStandardError) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The offscreen driver counts as no display even if the machine has one, which sends the boxes
    // below to standard error.
    EXPECT_FALSE(os::hasDisplay());
    ::testing::internal::CaptureStderr();
    os::showMessageBox("Tobrik", "Could not find a device.\n\nThis sample will now exit.",
                       os::MessageIcon::Error);
    os::showMessageBox("Tobrik", "Switching.", os::MessageIcon::Warning);
    std::string written = ::testing::internal::GetCapturedStderr();
    // Each box becomes the title, the severity in brackets and the text with one line break added.
    // The blank line inside the text is kept.
    EXPECT_EQ(written, "Tobrik (error): Could not find a device.\n\nThis sample will now exit.\n"
                       "Tobrik (warning): Switching.\n");
}

TEST(MessageBox, NoDisplayWithoutADriverOrDisplayVariable) {
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    EXPECT_FALSE(os::hasDisplay());
    ::setenv("SDL_VIDEODRIVER", "DUMMY", 1);
    ::setenv("DISPLAY", ":0", 1);
    // The driver's name is matched without regard to case, and it outweighs a DISPLAY that is set.
    // These variables stay changed for the whole process, which is why the window fixture sets its
    // driver in every SetUp.
    EXPECT_FALSE(os::hasDisplay());
}

// Full screen covers the display even where no window manager acts on the
// request; leaving it gives back the windowed size.
TEST_F(HeadlessWindow, FullScreenCoversTheDisplayAndLeavingItRestoresTheWindow) {
    SDL_Rect bounds;
    // bounds has no initial value, so the test must stop if the call fails.
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0) << SDL_GetError();
    os::setFullScreen(window, true);
    EXPECT_TRUE(os::isFullScreen(window));
    int w = 0, h = 0;
    os::getClientSize(window, w, h);
    EXPECT_EQ(w, bounds.w);
    EXPECT_EQ(h, bounds.h);

    os::setFullScreen(window, false);
    EXPECT_FALSE(os::isFullScreen(window));
    os::getClientSize(window, w, h);
    // The size that SetUp asked for, not that of the display.
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 300);
}

static void pushButton(Uint32 type) {
    // Queues a left button event whose state field agrees with its type. The position and window
    // ID stay zero.
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

// A click whose press and release both come before the next read (a tap on
// a touch pad) reads as held once, then as let go.
TEST_F(HeadlessWindow, ClickBetweenTwoReadsReadsAsHeldOnce) {
    ASSERT_TRUE(os::acquireMouse(window));
    // The focus message is pumped before the first read, which gives the button's resting value
    // for the checks that follow.
    pushWindowEvent(1, SDL_WINDOWEVENT_FOCUS_GAINED);
    std::vector<os::Message> messages;
    os::pumpMessages(messages);
    os::MouseState state;
    ASSERT_TRUE(os::readMouse(state));
    EXPECT_EQ(state.buttons[0], 0);

    // SDL_PushEvent only queues an event and leaves SDL's own button state alone, so the press
    // seen by readMouse has to come from what pumpMessages noted.
    pushButton(SDL_MOUSEBUTTONDOWN);
    pushButton(SDL_MOUSEBUTTONUP);
    os::pumpMessages(messages);
    ASSERT_TRUE(os::readMouse(state));
    EXPECT_EQ(state.buttons[0], os::MOUSE_BUTTON_HELD);
    ASSERT_TRUE(os::readMouse(state));
    EXPECT_EQ(state.buttons[0], 0);

    pushButton(SDL_MOUSEBUTTONDOWN); // held over two reads
    os::pumpMessages(messages);
    // This read would use up a press that was remembered for one read only. The next must still
    // report the button, as no release has come.
    os::readMouse(state);
    ASSERT_TRUE(os::readMouse(state));
    EXPECT_EQ(state.buttons[0], os::MOUSE_BUTTON_HELD);
    os::unacquireMouse();
}
