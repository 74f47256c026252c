// The message loop's view of SDL events: virtual-key codes, close requests, and the
// quit message that comes once nothing else waits.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

using platform::Message;
using platform::MessageKind;

// SDLK_VOLUMEUP has no Windows code, so it maps to 0.
TEST(VirtualKeys, SdlKeysMapToWindowsCodes) {
    const struct {
        int sdl;
        int vk;
    } table[] = {{SDLK_ESCAPE, 27}, {SDLK_RETURN, 13}, {SDLK_SPACE, 32}, {SDLK_a, 'A'},
                 {SDLK_z, 'Z'},     {SDLK_0, '0'},     {SDLK_9, '9'},    {SDLK_F1, 0x70},
                 {SDLK_F12, 0x7B},  {SDLK_LEFT, 0x25}, {SDLK_DOWN, 0x28}, {SDLK_LSHIFT, 0x10},
                 {SDLK_RCTRL, 0x11}, {SDLK_VOLUMEUP, 0}};
    for (const auto& row : table) EXPECT_EQ(platform::virtualKeyForSdlKey(row.sdl), row.vk) << row.sdl;
}

class EventQueue : public testing::Test {
protected:
    // Requires a display. It drains whatever is already queued, so only the events this test
    // pushes are counted.
    void SetUp() override {
        ASSERT_TRUE(platform::initVideo()) << "no display (run under Xvfb)";
        Message message;
        while (platform::peekMessage(message)) {
        }
    }
    // Shuts video down after each test, so the next SetUp starts from scratch.
    void TearDown() override { platform::quitVideo(); }

    // Starts from a zeroed event and fills only the key or window field its type uses.
    static void push(Uint32 type, SDL_Keycode key = 0, Uint8 windowEvent = 0) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_KEYDOWN || type == SDL_KEYUP) event.key.keysym.sym = key;
        if (type == SDL_WINDOWEVENT) event.window.event = windowEvent;
        SDL_PushEvent(&event);
    }

    // Collects messages until peekMessage reports none left.
    static std::vector<Message> drain() {
        std::vector<Message> messages;
        Message message;
        while (platform::peekMessage(message)) messages.push_back(message);
        return messages;
    }
};

// The quit is posted first, yet it must arrive after every pushed event. A key-up maps to Other,
// and both a window close and SDL_QUIT map to Close.
TEST_F(EventQueue, EventsBecomeMessagesAndTheQuitMessageComesLast) {
    platform::postQuitMessage(0);
    push(SDL_KEYDOWN, SDLK_ESCAPE);
    push(SDL_KEYUP, SDLK_ESCAPE);
    push(SDL_WINDOWEVENT, 0, SDL_WINDOWEVENT_CLOSE);
    push(SDL_QUIT);
    push(SDL_KEYDOWN, SDLK_VOLUMEUP);  // a key without a code is just another message
    std::vector<Message> messages = drain();
    const MessageKind kinds[] = {MessageKind::KeyDown, MessageKind::Other, MessageKind::Close,
                                 MessageKind::Close, MessageKind::Other, MessageKind::Quit};
    ASSERT_EQ(messages.size(), std::size(kinds));
    for (std::size_t i = 0; i < messages.size(); ++i) EXPECT_EQ(messages[i].kind, kinds[i]) << i;
    EXPECT_EQ(messages[0].code, 27);
    // The quit message carries the code passed to postQuitMessage.
    EXPECT_EQ(messages.back().code, 0);
    // The quit message is delivered once: a second drain finds nothing.
    EXPECT_TRUE(drain().empty());
}

}  // namespace
