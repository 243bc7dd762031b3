// OpenGL contexts on EGL, for the WGL calls: Mesa's surfaceless platform,
// one framebuffer object per context as its colour, depth and stencil
// buffers, and the copies between a device context's pixels and that
// colour buffer.
#pragma once

#include <quorl/platform/raster/dc_surface_p.h>
#include <quorl/platform/wgl.h>

#include <memory>
#include <vector>

namespace quorl::detail {

// The pixel formats contexts can have; format i (1-based) is entry i - 1.
// Empty when EGL cannot be initialised: then no context can be made.
const std::vector<PIXELFORMATDESCRIPTOR>& PixelFormats();

// One OpenGL context and the frame it draws into (once a pbuffer, hence
// the name). The frame follows the size of the pixels the context is made
// current on.
class GlPbuffer {
 public:
  // A desktop OpenGL compatibility-profile context of the given format;
  // null when EGL, the format or the context cannot be had.
  static std::unique_ptr<GlPbuffer> Create(int format);
  ~GlPbuffer();
  GlPbuffer(const GlPbuffer&) = delete;
  GlPbuffer& operator=(const GlPbuffer&) = delete;

  int Format() const;
  int Width() const;
  int Height() const;

  // Makes the context current on the calling thread over a frame of the
  // surface's size (made anew when the size changed; the context and its
  // display lists stay) and loads the surface's picture into its colour
  // buffer, top row at the top. False, with no context current, when the
  // surface has no pixels or EGL refuses.
  bool MakeCurrent(const DcSurface& surface);
  // Copies the frame into the surface, top row at the top: the B, G and R
  // bytes of each pixel; the X bytes keep their values. Where the sizes
  // differ, the area both have, from their top-left corners. Only while
  // this context is current.
  void ReadBack(const DcSurface& surface);
  // No context current on the calling thread.
  static void ReleaseCurrent();

 private:
  struct State;
  explicit GlPbuffer(std::unique_ptr<State> state);
  std::unique_ptr<State> m;
};

}  // namespace quorl::detail
