// Preloaded into a program under measurement (LD_PRELOAD): at its first shown frame (the first
// SDL_RenderPresent, or on the window-surface path the first SDL_UpdateWindowSurface or
// SDL_UpdateWindowSurfaceRects) it writes the wall clock in nanoseconds to the file named by
// FIRST_PRESENT_FILE and ends the process there. Two programs' start-up to their first shown frame
// are so measured the same way, from outside, without either's shutdown and without a change to either.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Renderer SDL_Renderer;
typedef struct SDL_Window SDL_Window;
typedef struct SDL_Rect SDL_Rect;

static void shown(void)
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const char* path = getenv("FIRST_PRESENT_FILE");
    FILE* out = path ? fopen(path, "w") : NULL;
    if (out) {
        fprintf(out, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
        fclose(out);
    }
    _exit(0);
}

void SDL_RenderPresent(SDL_Renderer* renderer)
{
    void (*present)(SDL_Renderer*) = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    if (present) present(renderer);
    shown();
}

int SDL_UpdateWindowSurface(SDL_Window* window)
{
    int (*update)(SDL_Window*) = (int (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    if (update) update(window);
    shown();
    return 0;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count)
{
    int (*update)(SDL_Window*, const SDL_Rect*, int) =
        (int (*)(SDL_Window*, const SDL_Rect*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    if (update) update(window, rects, count);
    shown();
    return 0;
}
