// PNG files of a device context's bitmap.
#include <quorl/platform/raster/dc_surface_p.h>
#include <quorl/platform/png.h>

BOOL quorl::SaveDCAsPng(HDC hdc, const char* path) {
  const detail::DcSurface surface = detail::SurfaceOfDC(hdc);
  if (!surface.bits) return FALSE;
  return SavePixelsAsPng(surface.bits, surface.width, surface.height, surface.stride, path);
}
