// The smallest SDL program that shows something: one 800 x 600 window, one
// frame of a plain colour presented, then it waits to be ended. The start-up
// benchmark measures the program against it.
//
// With --fullscreen it makes its window full-screen the way the program does
// (hidden, renderer, texture, full-screen desktop, then shown), so that what
// SDL and the X server take for that is counted on both sides.

#include <SDL.h>

#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    const bool fullscreen = argc > 1 && std::strcmp(argv[1], "--fullscreen") == 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        fullscreen ? SDL_CreateWindow("Empty SDL window", 0, 0, 800, 600, SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN)
                   : SDL_CreateWindow("Empty SDL window", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 800, 600,
                                      SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) return 1;
    SDL_Texture* texture = nullptr;
    if (fullscreen) {
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 800, 600);
        if (!texture) return 1;
        std::vector<Uint32> pixels(800 * 600, 0xFF2080C0u);
        SDL_UpdateTexture(texture, nullptr, pixels.data(), 800 * sizeof(Uint32));
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(0, &bounds) == 0) {
            SDL_SetWindowPosition(window, bounds.x, bounds.y);
            SDL_SetWindowSize(window, bounds.w, bounds.h);
        }
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_ShowWindow(window);
    }
    auto draw = [&] {
        SDL_SetRenderDrawColor(renderer, 0x20, 0x80, 0xC0, 0xFF);
        SDL_RenderClear(renderer);
        if (texture) SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    };
    draw();
    for (SDL_Event e; SDL_WaitEvent(&e) && e.type != SDL_QUIT;) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) draw();
    }
    if (texture) SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
