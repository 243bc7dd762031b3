// Choosing and describing the pixel formats of OpenGL contexts.
#include <quorl/platform/egl_context_p.h>

#include <algorithm>
#include <cstring>
#include <tuple>

namespace {

// How far a format is from a request, smaller is better: missing stencil
// bits matter most (regions are masked with them), then missing depth
// bits, then bits beyond the request.
std::tuple<int, int, int, int> distance(const PIXELFORMATDESCRIPTOR& have,
                                        const PIXELFORMATDESCRIPTOR& want) {
  const int depth = (want.dwFlags & PFD_DEPTH_DONTCARE) ? 0 : want.cDepthBits;
  return {std::max(0, want.cStencilBits - have.cStencilBits), std::max(0, depth - have.cDepthBits),
          std::max(0, have.cStencilBits - want.cStencilBits), std::max(0, have.cDepthBits - depth)};
}

}  // namespace

int ChoosePixelFormat(HDC, const PIXELFORMATDESCRIPTOR* ppfd) {
  if (!ppfd || ppfd->iPixelType != PFD_TYPE_RGBA) return 0;
  const auto& formats = quorl::detail::PixelFormats();
  const auto best =
      std::min_element(formats.begin(), formats.end(),
                       [&](const PIXELFORMATDESCRIPTOR& a, const PIXELFORMATDESCRIPTOR& b) {
                         return distance(a, *ppfd) < distance(b, *ppfd);
                       });
  return best == formats.end() ? 0 : static_cast<int>(best - formats.begin()) + 1;
}

int DescribePixelFormat(HDC, int iPixelFormat, UINT nBytes, LPPIXELFORMATDESCRIPTOR ppfd) {
  const auto& formats = quorl::detail::PixelFormats();
  const int count = static_cast<int>(formats.size());
  // Without a descriptor to fill this only counts the formats.
  if (!ppfd) return count;
  if (iPixelFormat < 1 || iPixelFormat > count) return 0;
  if (nBytes >= sizeof(PIXELFORMATDESCRIPTOR)) *ppfd = formats[iPixelFormat - 1];
  return count;
}
