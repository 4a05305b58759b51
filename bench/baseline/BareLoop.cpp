// The yardstick for the window's steady cost: the least an SDL2 + SDL2_ttf program does to keep
// one line of text on the screen, presenting a frame every vsync until it is closed (or SIGTERM).
// It makes its renderer as the client does, so SDL_RENDER_DRIVER picks the same driver for both.
//
//   bare_loop [WxH] [FONT.ttf]

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>

int main(int argc, char** argv)
{
    int w = 720, h = 1280;
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &w, &h) != 2) {
        std::fprintf(stderr, "bare_loop: the size is WxH, not %s\n", argv[1]);
        return 2;
    }
    const char* font = argc > 2 ? argv[2] : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "bare_loop: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    TTF_Font* face = TTF_OpenFont(font, 40);
    if (!renderer || !face) {
        std::fprintf(stderr, "bare_loop: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* line = TTF_RenderUTF8_Blended(face, "Welcome to Murkhollow!", SDL_Color{255, 255, 255, 255});
    SDL_Texture* text = line ? SDL_CreateTextureFromSurface(renderer, line) : nullptr;
    if (!text) {
        std::fprintf(stderr, "bare_loop: %s\n", SDL_GetError());
        return 1;
    }
    const SDL_Rect where{(w - line->w) / 2, (h - line->h) / 2, line->w, line->h};

    // Vsync paces the loop; where the driver has none, a 16 ms wait stands in for it.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    for (bool running = true; running;) {
        const Uint64 start = SDL_GetTicks64();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) running = false;
        SDL_SetRenderDrawColor(renderer, 20, 16, 24, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, text, nullptr, &where);
        SDL_RenderPresent(renderer);
        const Uint64 spent = SDL_GetTicks64() - start;
        if (!vsync && spent < 16) SDL_Delay(static_cast<Uint32>(16 - spent));
    }

    SDL_DestroyTexture(text);
    SDL_FreeSurface(line);
    TTF_CloseFont(face);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
