// Screenshots.
#include "platform/render/RendererImpl.h"

#ifndef ASH_WEB
#include <SDL_image.h>  // PNG screenshots; the browser build has no use for them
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
  if (IMG_SavePNG(impl->canvas.get(), path.c_str()) != 0) {
    error = "cannot write " + path + ": " + IMG_GetError();
    return false;
  }
  return true;
#endif
}

}  // namespace ash
