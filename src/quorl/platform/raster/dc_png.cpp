// PNG files of a device context's bitmap.
#include <quorl/platform/png.h>
#include <quorl/platform/raster/dc_surface_p.h>

// Hands the pixels, size and signed stride behind a DC to the PNG writer, or reports in why that
// there are none.
BOOL quorl::SaveDCAsPng(HDC hdc, const char* path, std::string* why) {
  const detail::DcSurface surface = detail::SurfaceOfDC(hdc);
  if (!surface.bits) {
    if (why) *why = "the device context has no picture";
    return FALSE;
  }
  return SavePixelsAsPng(surface.bits, surface.width, surface.height, surface.stride, path, why);
}
