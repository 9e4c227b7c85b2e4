// The SDL backend's pure parts: keys, the letterbox, event translation and
// cursor/icon pixels. No display is needed.

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/backends/sdl/letterbox.h"
#include "platform/backends/sdl/sdl_event_translator.h"
#include "platform/backends/sdl/sdl_keys.h"
#include "platform/backends/sdl/sdl_picture.h"

namespace {

using plat::InputEvent;
using plat::Letterbox;
using plat::Point;
using plat::Rect;
using Type = plat::InputEvent::Type;

// One row of the key table: the keycode and modifier mask handed to TranslateSdlKey, and the two
// values it must return. A ch of 0 means the key types no character; a key of 0 means it has no
// code here.
struct KeyCase {
    SDL_Keycode sym;
    uint16_t mod;
    uint32_t key;
    uint32_t ch;
};

TEST(SdlKeysTest, KeysAndTheCharactersTheyType) {
    // A letter's key is the upper-case code whatever the modifiers: SDLK_a is 97 and gives 65.
    // Only ch follows them, and Shift and Caps Lock cancel out, so both together type 'q' again,
    // while Alt leaves the character alone. Digits differ: a shifted 9 keeps its key but has no
    // character.
    const KeyCase cases[] = {
        {SDLK_a, KMOD_NONE, 'A', 'a'},
        {SDLK_z, KMOD_NONE, 'Z', 'z'},
        {SDLK_q, KMOD_LSHIFT, 'Q', 'Q'},
        {SDLK_q, KMOD_RSHIFT, 'Q', 'Q'},
        {SDLK_q, KMOD_CAPS, 'Q', 'Q'},
        {SDLK_q, KMOD_CAPS | KMOD_LSHIFT, 'Q', 'q'},
        {SDLK_q, KMOD_LALT, 'Q', 'q'},
        {SDLK_0, KMOD_NONE, '0', '0'},
        {SDLK_9, KMOD_NONE, '9', '9'},
        {SDLK_9, KMOD_LSHIFT, '9', 0},
        {SDLK_RETURN, KMOD_NONE, 13, 13},
        {SDLK_KP_ENTER, KMOD_NONE, 13, 13},
        {SDLK_SPACE, KMOD_NONE, 32, 32},
        {SDLK_ESCAPE, KMOD_NONE, 27, 27},
        {SDLK_TAB, KMOD_NONE, 9, 9},
        {SDLK_BACKSPACE, KMOD_NONE, 8, 8},
        {SDLK_PAGEUP, KMOD_NONE, 33, 0},
        {SDLK_PAGEDOWN, KMOD_NONE, 34, 0},
        {SDLK_END, KMOD_NONE, 35, 0},
        {SDLK_HOME, KMOD_NONE, 36, 0},
        {SDLK_LEFT, KMOD_NONE, 37, 0},
        {SDLK_UP, KMOD_NONE, 38, 0},
        {SDLK_RIGHT, KMOD_NONE, 39, 0},
        {SDLK_DOWN, KMOD_NONE, 40, 0},
        {SDLK_LSHIFT, KMOD_LSHIFT, 16, 0},
        {SDLK_RALT, KMOD_RALT, 18, 0},
        {SDLK_F1, KMOD_NONE, 0, 0},
        {SDLK_MINUS, KMOD_NONE, 0, 0},
    };
    for (const KeyCase& c : cases) {
        plat::TranslatedKey k = plat::TranslateSdlKey(c.sym, c.mod);
        EXPECT_EQ(k.key, c.key) << SDL_GetKeyName(c.sym) << " mod " << c.mod;
        EXPECT_EQ(k.ch, c.ch) << SDL_GetKeyName(c.sym) << " mod " << c.mod;
    }
}

TEST(LetterboxTest, FrameFillsTheOutputWithItsAspectKept) {
    // Targets are left, top, right, bottom, with right and bottom exclusive. The smaller of the
    // two ratios sets the scale and the rest is split into equal bars. For 1366x768 that is 768 /
    // 600 = 1.28, so the picture is 1024 wide, each bar is (1366 - 1024) / 2 = 171, and the right
    // edge is 171 + 1024 = 1195.
    struct Case {
        int w, h;
        Rect target;
    } cases[] = {
        {800, 600, {0, 0, 800, 600}},       {1000, 600, {100, 0, 900, 600}},   {800, 700, {0, 50, 800, 650}},
        {1600, 1200, {0, 0, 1600, 1200}},   {1920, 1080, {240, 0, 1680, 1080}}, {1366, 768, {171, 0, 1195, 768}},
        {400, 300, {0, 0, 400, 300}},       {1280, 1024, {0, 32, 1280, 992}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Letterbox(800, 600, c.w, c.h).Target(), c.target) << c.w << "x" << c.h;
}

TEST(LetterboxTest, OutputPositionsMapBackToFramePixels) {
    // With equal sizes there is neither scale nor bar, so each position must come back unchanged.
    const Letterbox same(800, 600, 800, 600);
    for (Point p : {Point{0, 0}, Point{100, 200}, Point{799, 599}, Point{400, 1}}) EXPECT_EQ(same.ToFrame(p), p);

    const Letterbox wide(800, 600, 1920, 1080);  // scale 1.8, bars 240 wide
    // Inside the picture the bar comes off first, then the scale: (960 - 240) / 1.8 = 400. Row 500
    // is 277.8 frame rows down and must give 278, so merely cutting off the fraction would fail.
    // Positions on a bar or outside the output are held to the nearest edge: (1919, -5) gives
    // (799, 0).
    struct Case {
        Point output, frame;
    } cases[] = {
        {{240, 0}, {0, 0}},      {{1679, 1079}, {799, 599}}, {{960, 540}, {400, 300}}, {{420, 180}, {100, 100}},
        {{239, 500}, {0, 278}},  {{0, 0}, {0, 0}},           {{1919, -5}, {799, 0}},   {{1680, 2000}, {799, 599}},
        {{-300, 540}, {0, 300}},
    };
    for (const Case& c : cases) EXPECT_EQ(wide.ToFrame(c.output), c.frame) << c.output.x << "," << c.output.y;

    // Enlarged, every frame column is reachable and the mapping never runs backwards.
    int last = -1;
    std::vector<bool> hit(800);
    // These are the 1440 output columns between the bars, 1.8 for each frame column. Starting last
    // at -1 lets the first column map to 0.
    for (int x = 240; x < 1680; ++x) {
        int fx = wide.ToFrame({x, 0}).x;
        EXPECT_GE(fx, last);
        last = fx;
        // The index relies on ToFrame staying within 0 to 799, the range the vector has flags for.
        hit[fx] = true;
    }
    for (int fx = 0; fx < 800; ++fx) EXPECT_TRUE(hit[fx]) << "frame column " << fx;
}

// The default which of 0 stands for a real mouse; SDL_TOUCH_MOUSEID marks a mouse event that SDL
// made from a touch.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, not pixels: 0.5, 0.5 in a 1000x600 window
// is 500, 300, the same spot as the mouse events that accompany it in the touch test.
SDL_Event Finger(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    return e;
}

// Window events share one type; what happened is told by the event field inside.
SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint16 mod, bool repeat) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// The events that came out of feeding events in order, as "type x y" texts.
std::vector<std::string> Feed(plat::SdlEventTranslator& t, const Letterbox& box, const std::vector<SDL_Event>& events) {
    std::vector<std::string> out;
    for (const SDL_Event& e : events) {
        std::optional<InputEvent> ev = t.Translate(e, box);
        // Swallowed events leave no text, so an expected list also proves which inputs must yield
        // nothing. The translator belongs to the caller and keeps its state from one call to the
        // next.
        if (!ev) continue;
        std::string s = ev->type == Type::MouseMove   ? "move"
                        : ev->type == Type::MouseDown ? "down"
                        : ev->type == Type::MouseUp   ? "up"
                                                      : "other";
        out.push_back(s + " " + std::to_string(ev->pos.x) + " " + std::to_string(ev->pos.y));
    }
    return out;
}

// One translator serves all the steps, so each starts from the state the last one left; a press
// not properly ended would spoil the next. The seven touch events must shrink to a single down and
// a single up, and the right button must add nothing.
TEST(SdlEventTranslatorTest, MouseAndTouchGiveOneDownAndOneUpPerPress) {
    plat::SdlEventTranslator t;
    // The scale is 1, so frame x is output x - 100: 150 gives 50. The release at 960, 650 lies
    // outside the picture and is still reported, held to 799 599.
    const Letterbox box(800, 600, 1000, 600);  // bars 100 wide on each side

    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 150;
    move.motion.y = 300;
    EXPECT_EQ(Feed(t, box, {move}), std::vector<std::string>{"move 50 300"});

    // A mouse click, with the right button pressed in between.
    EXPECT_EQ(Feed(t, box,
                   {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 150, 300), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5),
                    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 5, 5), Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 960, 650)}),
              (std::vector<std::string>{"down 50 300", "up 799 599"}));

    // A touch: the finger events, SDL's mouse events made from them, and the
    // same press once more as an emulated mouse click.
    EXPECT_EQ(Feed(t, box,
                   {Finger(SDL_FINGERDOWN), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 500, 300, SDL_TOUCH_MOUSEID),
                    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 500, 300), Finger(SDL_FINGERMOTION),
                    Finger(SDL_FINGERUP), Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 500, 300, SDL_TOUCH_MOUSEID),
                    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 500, 300)}),
              (std::vector<std::string>{"down 400 300", "up 400 300"}));

    // The next press counts again.
    EXPECT_EQ(Feed(t, box,
                   {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 0, SDL_TOUCH_MOUSEID),
                    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 0, SDL_TOUCH_MOUSEID)}),
              (std::vector<std::string>{"down 0 0", "up 0 0"}));
}

TEST(SdlEventTranslatorTest, KeysCarryAltRepeatAndTheirCharacterOnlyWhenDown) {
    plat::SdlEventTranslator t;
    const Letterbox box(800, 600, 800, 600);

    std::optional<InputEvent> down = t.Translate(Key(SDL_KEYDOWN, SDLK_x, KMOD_LALT, true), box);
    // Stops the test here if there is no event, since the lines below read through the optional.
    ASSERT_TRUE(down);
    EXPECT_EQ(down->type, Type::KeyDown);
    EXPECT_EQ(down->key, 'X');
    EXPECT_EQ(down->ch, 'x');
    EXPECT_TRUE(down->alt);
    EXPECT_TRUE(down->repeat);

    // Alt comes from this event's own modifiers: the key went down with Alt, but the release
    // carries KMOD_NONE and must report none.
    std::optional<InputEvent> up = t.Translate(Key(SDL_KEYUP, SDLK_x, KMOD_NONE, false), box);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->type, Type::KeyUp);
    EXPECT_EQ(up->key, 'X');
    // The key is still named on release, but a character here would make one press type twice.
    EXPECT_EQ(up->ch, 0u);
    EXPECT_FALSE(up->alt);

    std::optional<InputEvent> plain = t.Translate(Key(SDL_KEYDOWN, SDLK_PAGEDOWN, KMOD_NONE, false), box);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->key, 34u);
    EXPECT_FALSE(plain->repeat);
    EXPECT_FALSE(plain->alt);

    // A key with no code gives no event at all, rather than one whose key is 0.
    EXPECT_FALSE(t.Translate(Key(SDL_KEYDOWN, SDLK_F5, KMOD_NONE, false), box));
}

TEST(SdlEventTranslatorTest, WindowEvents) {
    plat::SdlEventTranslator t;
    const Letterbox box(800, 600, 800, 600);
    struct Case {
        SDL_Event e;
        // Empty means the translator must swallow the event.
        std::optional<Type> type;
    } cases[] = {
        {Window(SDL_WINDOWEVENT_FOCUS_GAINED), Type::FocusGained},
        {Window(SDL_WINDOWEVENT_FOCUS_LOST), Type::FocusLost},
        {Window(SDL_WINDOWEVENT_CLOSE), Type::CloseRequested},
        {Window(SDL_WINDOWEVENT_EXPOSED), Type::Exposed},
        {Window(SDL_WINDOWEVENT_SIZE_CHANGED), Type::Exposed},
        {Window(SDL_WINDOWEVENT_MOVED), std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<InputEvent> ev = t.Translate(c.e, box);
        // Must be an ASSERT: once both sides agree, a present ev guarantees that c.type can be
        // read below.
        ASSERT_EQ(ev.has_value(), c.type.has_value()) << int(c.e.window.event);
        if (ev) {
            EXPECT_EQ(ev->type, *c.type) << int(c.e.window.event);
        }
    }
    // Quitting the application arrives as its own SDL event type, yet must look the same as
    // closing the window.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    std::optional<InputEvent> ev = t.Translate(quit, box);
    ASSERT_TRUE(ev);
    EXPECT_EQ(ev->type, Type::CloseRequested);
}

// Each colour channel is divided by alpha again, as channel * 255 / alpha, rounded to nearest:
// 0x40 under alpha 0x80 is 64 * 255 / 128 = 127.5, giving 0x80. Opaque pixels stay as they are,
// and alpha 0 must not lead to a division by zero.
TEST(SdlPictureTest, PremultipliedPixelsBecomeStraightAlpha) {
    EXPECT_EQ(plat::StraightAlpha(0xFF123456u), 0xFF123456u);
    EXPECT_EQ(plat::StraightAlpha(0x00000000u), 0x00000000u);
    EXPECT_EQ(plat::StraightAlpha(0x80404000u), 0x80808000u);
    EXPECT_EQ(plat::StraightAlpha(0x80800000u), 0x80FF0000u);

    const uint32_t pixels[2] = {0xFF0000FFu, 0x40202020u};
    auto surface = plat::MakeSdlPicture(pixels, 2, 1);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->w, 2);
    EXPECT_EQ(surface->format->format, SDL_PIXELFORMAT_ARGB8888);
    // The picture is one row high, so both pixels can be read without using the surface's pitch.
    auto* row = static_cast<const uint32_t*>(surface->pixels);
    EXPECT_EQ(row[0], 0xFF0000FFu);
    EXPECT_EQ(row[1], 0x40808080u);
}

// What the child sees is what the child hits: a click or a touch on any
// device pixel that a logical pixel is drawn on reaches that logical pixel, at
// every scale, whole or not, full screen or in an odd window size.
TEST(SdlEventTranslatorTest, ClicksAndTouchesHitTheLogicalPixelDrawnThereAtEveryScale) {
    // The sizes cover scale 1, fractional enlargements, one barely above 1 (803x601) and one below
    // it (437x311, about 0.52).
    const struct {
        int w, h;
    } outputs[] = {{800, 600}, {1920, 1080}, {3840, 2160}, {1366, 768}, {2560, 1600}, {1001, 767},
                   {437, 311}, {1280, 1024}, {803, 601}};
    const Point points[] = {{0, 0}, {799, 599}, {799, 0}, {0, 599}, {400, 300}, {22, 22}, {377, 561}, {731, 69},
                            {70, 70}, {729, 529}, {123, 456}};
    for (const auto& o : outputs) {
        const Letterbox box(800, 600, o.w, o.h);
        const plat::DeviceScale scale = box.Scale();
        plat::SdlEventTranslator t;
        for (const Point p : points) {
            // ToDevice counts from the picture's corner, so the bars are added afterwards: at
            // 1920x1080 frame column 400 starts at 400 * 1.8 = 720, which is output column 960. If
            // the rectangle comes out empty, the loops below simply do not run.
            const Rect d = scale.ToDevice({p.x, p.y, p.x + 1, p.y + 1}).Offset(box.Target().left, box.Target().top);
            for (int y = d.top; y < d.bottom; ++y)
                for (int x = d.left; x < d.right; ++x)
                    for (Uint32 which : {Uint32{0}, Uint32{SDL_TOUCH_MOUSEID}}) {
                        std::optional<InputEvent> down = t.Translate(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y, which), box);
                        // The release follows at once, so the next press starts with nothing held
                        // down.
                        std::optional<InputEvent> up = t.Translate(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y, which), box);
                        ASSERT_TRUE(down && up);
                        EXPECT_EQ(down->pos, p) << o.w << "x" << o.h << " at " << x << "," << y;
                        EXPECT_EQ(up->pos, p) << o.w << "x" << o.h << " at " << x << "," << y;
                    }
        }
        // Below 1, some logical pixels get no device pixel; every device
        // pixel still lands on the one drawn on it.
        for (int x = box.Target().left; x < box.Target().right; x += 7) {
            // The reverse check: from an output column to its frame column, then back to the
            // columns that one is drawn on, which must include the start. Only x matters, so the
            // rectangle's rows are arbitrary.
            const int fx = box.ToFrame({x, box.Target().top}).x;
            const Rect d = scale.ToDevice({fx, 0, fx + 1, 1});
            // The bar is taken off x because d, unlike the rectangle above, was not shifted by it.
            EXPECT_TRUE(x - box.Target().left >= d.left && x - box.Target().left < d.right) << o.w << "x" << o.h << " " << x;
        }
    }
}

}  // namespace
