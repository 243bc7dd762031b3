// Device contexts for the OpenGL tests while the software device context
// is not part of the library: a handle names a test picture, and
// SurfaceOfDC finds its pixels.
#include "test_dc.h"

#include <quorl/platform/wgl_p.h>

#include <map>

namespace gltest {

namespace {
std::map<HDC, Picture*>& live_dcs() {
  static std::map<HDC, Picture*> dcs;
  return dcs;
}
}  // namespace

struct TestDC::Impl {
  explicit Impl(int w, int h, Bgr fill) : picture(w, h, fill) {}
  Picture picture;
};

TestDC::TestDC(int width, int height, Bgr fill) : m(std::make_unique<Impl>(width, height, fill)) {
  live_dcs()[hdc()] = &m->picture;
}

TestDC::~TestDC() {
  quorl::detail::ForgetDC(hdc());
  live_dcs().erase(hdc());
}

HDC TestDC::hdc() const { return reinterpret_cast<HDC>(m.get()); }

Picture& TestDC::Pixels() { return m->picture; }

void TestDC::Resize(int width, int height, Bgr fill) { m->picture = Picture(width, height, fill); }

}  // namespace gltest

quorl::detail::DcSurface quorl::detail::SurfaceOfDC(HDC hdc) {
  const auto it = gltest::live_dcs().find(hdc);
  return it == gltest::live_dcs().end() ? DcSurface{} : it->second->Surface();
}
