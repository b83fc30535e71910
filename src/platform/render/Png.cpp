// Screenshots.
#include "platform/render/RendererImpl.h"

#ifndef ASH_WEB
#include <png.h>  // PNG screenshots; the browser build has no use for them
#endif

namespace ash {

using namespace render;  // the renderer's own helpers, RendererImpl.h

bool Renderer::SavePng(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "no file name for the screenshot";
    return false;
  }
  RenderAll();
  if (!impl->canvas) {
    error = "nothing was drawn";
    return false;
  }
#ifdef ASH_WEB
  error = "cannot write " + path + ": the browser build takes no screenshots";
  return false;
#else
  // The canvas is ARGB8888: 32-bit words, so its bytes run B, G, R, A on a little-endian machine.
  SDL_Surface* canvas = impl->canvas.get();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(canvas->w);
  image.height = static_cast<png_uint_32>(canvas->h);
  image.format = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  if (png_image_write_to_file(&image, path.c_str(), 0, canvas->pixels, canvas->pitch, nullptr) == 0) {
    error = "cannot write " + path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
#endif
}

}  // namespace ash
