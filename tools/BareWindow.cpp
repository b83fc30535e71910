// The yardstick for the game's cold start: a bare SDL2 window that opens, draws one line of
// text with the same font and presents one frame, then exits. Like the game with
// ASH_REPORT_FIRST_PRESENT set, it prints when that frame was presented and its peak resident
// memory to then.
//   ash_bare_window [--surface] [font]
// --surface presents through the window's own pixels (no GL), as the game does by default;
// without it, through SDL's default renderer.
#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  bool surface = false;
  const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--surface") == 0) {
      surface = true;
    } else {
      font = argv[i];
    }
  }
  if (surface) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 2;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 540, 960, 0);
  TTF_Font* ttf = TTF_OpenFont(font, 36);
  if (!window || !ttf) return 2;
  SDL_Surface* text = TTF_RenderUTF8_Blended(ttf, "Ashwalker", SDL_Color{240, 191, 107, 255});
  SDL_Rect where{20, 20, text->w, text->h};
  SDL_Renderer* renderer = nullptr;
  if (surface) {
    SDL_Surface* out = SDL_GetWindowSurface(window);
    if (!out) return 2;
    SDL_FillRect(out, nullptr, 0);
    SDL_BlitSurface(text, nullptr, out, &where);
    SDL_UpdateWindowSurface(window);
  } else {
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) return 2;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, text);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &where);
    SDL_RenderPresent(renderer);
    SDL_DestroyTexture(texture);
  }
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  std::printf("first present %lld\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
  if (std::FILE* status = std::fopen("/proc/self/status", "r")) {  // the peak so far, as the game reports it
    char line[128];
    while (std::fgets(line, sizeof line, status))
      if (std::strncmp(line, "VmHWM:", 6) == 0) std::printf("peak at first present %s", line + 6);
    std::fclose(status);
  }
  std::fflush(stdout);
  SDL_FreeSurface(text);
  TTF_CloseFont(ttf);
  if (renderer) SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
