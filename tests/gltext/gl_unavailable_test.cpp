// Without an EGL driver OpenGL cannot be had, and every entry point says
// so instead of crashing. The driver is hidden by pointing the EGL loader
// at a vendor file that does not exist, before anything loads a driver.
#include <quorl/platform/egl_context_p.h>

#include "test_dc.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const bool kDriverHidden =
    setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/quorl-test-egl-vendor.json", 1) == 0;

TEST(GlUnavailable, NoPixelFormatAndNoContext) {
  ASSERT_TRUE(kDriverHidden);
  EXPECT_TRUE(quorl::detail::PixelFormats().empty());
  PIXELFORMATDESCRIPTOR pfd = gltest::MemoryRequest();
  EXPECT_EQ(ChoosePixelFormat(nullptr, &pfd), 0);
  EXPECT_EQ(DescribePixelFormat(nullptr, 1, sizeof pfd, &pfd), 0);
  EXPECT_EQ(quorl::detail::GlPbuffer::Create(1), nullptr);
  quorl::detail::GlPbuffer::ReleaseCurrent();  // nothing to release, no crash
}

TEST(GlUnavailable, WglRefusesCleanly) {
  ASSERT_TRUE(kDriverHidden);
  gltest::TestDC dc(4, 4);
  const PIXELFORMATDESCRIPTOR pfd = gltest::MemoryRequest();
  EXPECT_FALSE(SetPixelFormat(dc.hdc(), 1, &pfd));
  EXPECT_EQ(wglCreateContext(dc.hdc()), nullptr);
  EXPECT_FALSE(wglMakeCurrent(dc.hdc(), reinterpret_cast<HGLRC>(&dc)));
  EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
}

}  // namespace
