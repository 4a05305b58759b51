// The yardstick for the client's start-up and memory: the least an SDL2 + SDL2_ttf program does to
// show one line of text. It opens a window, makes a renderer as the client does (SDL's software
// renderer drawing into the window's surface, unless SDL_RENDER_DRIVER names another), opens DejaVu
// Sans, draws one line, presents the frame and quits.
//
//   bare_window [WxH] [FONT.ttf]

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    int w = 720, h = 1280;
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &w, &h) != 2) {
        std::fprintf(stderr, "bare_window: the size is WxH, not %s\n", argv[1]);
        return 2;
    }
    const char* font = argc > 2 ? argv[2] : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool onSurface = !driver || std::strcmp(driver, "software") == 0;
    if (onSurface) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* surface = window && onSurface ? SDL_GetWindowSurface(window) : nullptr;
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (window && !renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    TTF_Font* face = TTF_OpenFont(font, 40);
    if (!renderer || !face) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }

    SDL_Surface* line = TTF_RenderUTF8_Blended(face, "Welcome to Murkhollow!", SDL_Color{255, 255, 255, 255});
    SDL_Texture* text = line ? SDL_CreateTextureFromSurface(renderer, line) : nullptr;
    if (!text) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 20, 16, 24, 255);
    SDL_RenderClear(renderer);
    SDL_Rect where{(w - line->w) / 2, (h - line->h) / 2, line->w, line->h};
    SDL_RenderCopy(renderer, text, nullptr, &where);
    if (surface) SDL_UpdateWindowSurface(window);
    else SDL_RenderPresent(renderer);

    SDL_DestroyTexture(text);
    SDL_FreeSurface(line);
    TTF_CloseFont(face);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
