// The WGL calls on device contexts: pixel formats per device context,
// contexts by handle, the current context per thread, and the picture
// travelling between the bitmap and OpenGL at wglMakeCurrent and glFlush.
#include <quorl/platform/gl.h>

#include "test_dc.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace gltest;

namespace {

// A format other than the one ChoosePixelFormat picks, or 0 when there is
// only one.
int OtherFormat(int format) {
  const int count = DescribePixelFormat(nullptr, 1, 0, nullptr);
  return count > 1 ? (format == 1 ? 2 : 1) : 0;
}

class Wgl : public ::testing::Test {
 protected:
  void TearDown() override { wglMakeCurrent(nullptr, nullptr); }

  // Sets the memory format on dc and makes a context for it.
  HGLRC ContextFor(const TestDC& dc) {
    const PIXELFORMATDESCRIPTOR pfd = MemoryRequest();
    const int format = ChoosePixelFormat(dc.hdc(), &pfd);
    EXPECT_GT(format, 0);
    EXPECT_TRUE(SetPixelFormat(dc.hdc(), format, &pfd));
    const HGLRC rc = wglCreateContext(dc.hdc());
    EXPECT_NE(rc, nullptr);
    return rc;
  }
};

TEST_F(Wgl, GlDrawsOverTheBitmapAndFlushShowsIt) {
  using Routed = void (*)();
  // glFlush and glFinish of the platform header both carry the frame back.
  const std::pair<const char*, Routed> finishers[] = {
      {"glFlush", [] { glFlush(); }},
      {"glFinish", [] { glFinish(); }},
  };
  for (const auto& [name, finish] : finishers) {
    TestDC dc(20, 10, kBlue);
    const HGLRC rc = ContextFor(dc);
    ASSERT_TRUE(wglMakeCurrent(dc.hdc(), rc)) << name;
    EXPECT_EQ(wglGetCurrentContext(), rc);
    EXPECT_EQ(wglGetCurrentDC(), dc.hdc());
    PixelProjection(20, 10);
    FillQuad(0, 5, 8, 10, kRed);  // OpenGL's top-left corner
    EXPECT_EQ(dc.Pixels().At(0, 0), kBlue) << name << ": nothing shows before the flush";
    finish();
    EXPECT_EQ(dc.Pixels().At(0, 0), kRed) << name;
    EXPECT_EQ(dc.Pixels().At(7, 4), kRed) << name;
    EXPECT_EQ(dc.Pixels().At(8, 0), kBlue) << name << ": the picture around the quad stays";
    EXPECT_EQ(dc.Pixels().At(0, 5), kBlue) << name;
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_EQ(wglGetCurrentDC(), nullptr);
    EXPECT_TRUE(wglDeleteContext(rc));
  }
}

TEST_F(Wgl, MakingCurrentLoadsWhatGdiDrewSinceTheLastFlush) {
  TestDC dc(8, 8, kWhite);
  const HGLRC rc = ContextFor(dc);
  ASSERT_TRUE(wglMakeCurrent(dc.hdc(), rc));
  glFlush();
  dc.Pixels().FillRows(0, 4, kGreen);  // "GDI" draws after the flush
  // Releasing copies nothing back, so the GDI drawing survives...
  ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
  EXPECT_EQ(dc.Pixels().At(0, 0), kGreen);
  // ...and the next make-current puts it under OpenGL.
  ASSERT_TRUE(wglMakeCurrent(dc.hdc(), rc));
  EXPECT_EQ(ReadGlPixel(0, 7), kGreen);
  EXPECT_EQ(ReadGlPixel(0, 0), kWhite);
  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(rc);
}

TEST_F(Wgl, ColourBufferFollowsANewBitmap) {
  TestDC dc(6, 4, kWhite);
  const HGLRC rc = ContextFor(dc);
  ASSERT_TRUE(wglMakeCurrent(dc.hdc(), rc));
  dc.Resize(12, 9, kBlue);
  ASSERT_TRUE(wglMakeCurrent(dc.hdc(), rc));
  PixelProjection(12, 9);
  FillQuad(10, 0, 12, 2, kRed);
  glFlush();
  EXPECT_EQ(dc.Pixels().At(11, 8), kRed);
  EXPECT_EQ(dc.Pixels().At(0, 0), kBlue);
  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(rc);
}

TEST_F(Wgl, EachContextFlushesIntoItsOwnDeviceContext) {
  TestDC window(10, 10, kWhite, DcKind::kWindow);
  TestDC memory(16, 12, kWhite);
  const HGLRC windowRc = ContextFor(window);
  const HGLRC memoryRc = ContextFor(memory);
  ASSERT_TRUE(wglMakeCurrent(window.hdc(), windowRc));
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  FillQuad(0, 0, 100, 100, kRed);
  glEndList();

  ASSERT_TRUE(wglMakeCurrent(memory.hdc(), memoryRc));
  EXPECT_EQ(wglGetCurrentDC(), memory.hdc());
  PixelProjection(16, 12);
  glCallList(list);  // the window's list does not exist here
  FillQuad(0, 0, 4, 4, kGreen);
  glFlush();
  EXPECT_EQ(memory.Pixels().At(0, 11), kGreen);
  EXPECT_EQ(memory.Pixels().At(8, 2), kWhite);
  EXPECT_EQ(window.Pixels().At(0, 9), kWhite);

  ASSERT_TRUE(wglMakeCurrent(window.hdc(), windowRc));
  PixelProjection(10, 10);
  glCallList(list);
  glFlush();
  EXPECT_EQ(window.Pixels().At(5, 5), kRed);
  EXPECT_EQ(memory.Pixels().At(8, 2), kWhite);
  wglMakeCurrent(nullptr, nullptr);
  EXPECT_TRUE(wglDeleteContext(windowRc));
  EXPECT_TRUE(wglDeleteContext(memoryRc));
}

TEST_F(Wgl, WindowFormatHoldsForEveryDcOfTheWindow) {
  TestDC first(8, 6, kBlue, DcKind::kWindow);
  const HGLRC rc = ContextFor(first);
  // Another DC of the same window, as a host gets one for each paint.
  const HDC second = GetDC(first.window());
  EXPECT_EQ(GetPixelFormat(second), GetPixelFormat(first.hdc()));
  ASSERT_TRUE(wglMakeCurrent(second, rc));
  EXPECT_EQ(wglGetCurrentDC(), second);
  PixelProjection(8, 6);
  FillQuad(0, 0, 8, 6, kRed);
  glFlush();
  EXPECT_EQ(first.Pixels().At(4, 3), kRed) << "both DCs show the window's pixels";
  wglMakeCurrent(nullptr, nullptr);
  ReleaseDC(first.window(), second);
  EXPECT_GT(GetPixelFormat(first.hdc()), 0) << "releasing a DC leaves the window's format";
  wglDeleteContext(rc);
}

TEST_F(Wgl, PixelFormatIsSetOncePerDeviceContext) {
  TestDC dc(4, 4);
  const PIXELFORMATDESCRIPTOR pfd = MemoryRequest();
  const int format = ChoosePixelFormat(dc.hdc(), &pfd);
  ASSERT_GT(format, 0);
  EXPECT_EQ(GetPixelFormat(dc.hdc()), 0);
  EXPECT_EQ(wglCreateContext(dc.hdc()), nullptr) << "no format yet";
  EXPECT_FALSE(SetPixelFormat(nullptr, format, &pfd));
  EXPECT_FALSE(SetPixelFormat(dc.hdc(), 0, &pfd));
  EXPECT_FALSE(SetPixelFormat(dc.hdc(), DescribePixelFormat(nullptr, 1, 0, nullptr) + 1, &pfd));
  ASSERT_TRUE(SetPixelFormat(dc.hdc(), format, &pfd));
  EXPECT_EQ(GetPixelFormat(dc.hdc()), format);
  EXPECT_TRUE(SetPixelFormat(dc.hdc(), format, &pfd)) << "the same format again";
  if (const int other = OtherFormat(format)) {
    EXPECT_FALSE(SetPixelFormat(dc.hdc(), other, &pfd));
    EXPECT_EQ(GetPixelFormat(dc.hdc()), format);
  }
}

TEST_F(Wgl, MakeCurrentRefusesWhatDoesNotFitAndReleases) {
  TestDC dc(4, 4);
  const HGLRC rc = ContextFor(dc);
  ASSERT_TRUE(wglMakeCurrent(dc.hdc(), rc));

  // Not a context: refused, and the thread's context is let go.
  EXPECT_FALSE(wglMakeCurrent(dc.hdc(), reinterpret_cast<HGLRC>(&dc)));
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
  EXPECT_EQ(glGetString(GL_VERSION), nullptr);

  // A device context without a pixel format, or without a bitmap.
  TestDC unformatted(4, 4);
  EXPECT_FALSE(wglMakeCurrent(unformatted.hdc(), rc));
  HDC gone = nullptr;
  {
    TestDC temporary(4, 4);
    const PIXELFORMATDESCRIPTOR pfd = MemoryRequest();
    ASSERT_TRUE(SetPixelFormat(temporary.hdc(), GetPixelFormat(dc.hdc()), &pfd));
    gone = temporary.hdc();
  }
  EXPECT_FALSE(wglMakeCurrent(gone, rc));
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
  EXPECT_EQ(GetPixelFormat(gone), 0) << "a deleted device context's format is forgotten";

  // A device context of another format.
  if (const int other = OtherFormat(GetPixelFormat(dc.hdc()))) {
    TestDC different(4, 4);
    const PIXELFORMATDESCRIPTOR pfd = MemoryRequest();
    ASSERT_TRUE(SetPixelFormat(different.hdc(), other, &pfd));
    EXPECT_FALSE(wglMakeCurrent(different.hdc(), rc));
  }
  EXPECT_TRUE(wglMakeCurrent(dc.hdc(), rc)) << "the context itself is still good";
  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(rc);
}

TEST_F(Wgl, DeletingTheDeviceContextReleasesItsCurrentContext) {
  auto dc = std::make_unique<TestDC>(4, 4);
  const HGLRC rc = ContextFor(*dc);
  ASSERT_TRUE(wglMakeCurrent(dc->hdc(), rc));
  dc.reset();
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
  EXPECT_EQ(wglGetCurrentDC(), nullptr);
  glFlush();  // nothing current: nothing is written anywhere
  EXPECT_TRUE(wglDeleteContext(rc));
}

TEST_F(Wgl, DeletingTheCurrentContextReleasesIt) {
  TestDC dc(4, 4);
  const HGLRC rc = ContextFor(dc);
  ASSERT_TRUE(wglMakeCurrent(dc.hdc(), rc));
  EXPECT_TRUE(wglDeleteContext(rc));
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
  EXPECT_EQ(wglGetCurrentDC(), nullptr);
  EXPECT_FALSE(wglDeleteContext(rc)) << "already deleted";
  EXPECT_FALSE(wglMakeCurrent(dc.hdc(), rc));
  EXPECT_FALSE(wglDeleteContext(nullptr));
  glFlush();  // no context: nothing to read back, nothing breaks
}

TEST_F(Wgl, ContextCurrentOnAnotherThreadIsOffLimits) {
  TestDC dc(4, 4);
  const HGLRC rc = ContextFor(dc);
  std::mutex mutex;
  std::condition_variable changed;
  int stage = 0;  // 1: the other thread holds the context; 2: it may let go
  bool madeCurrentThere = false;
  std::thread other([&] {
    madeCurrentThere = wglMakeCurrent(dc.hdc(), rc);
    {
      std::lock_guard<std::mutex> lock(mutex);
      stage = 1;
    }
    changed.notify_all();
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return stage == 2; });
    wglMakeCurrent(nullptr, nullptr);
  });
  {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return stage == 1; });
  }
  ASSERT_TRUE(madeCurrentThere);
  EXPECT_EQ(wglGetCurrentContext(), nullptr) << "current contexts are per thread";
  EXPECT_FALSE(wglMakeCurrent(dc.hdc(), rc));
  EXPECT_FALSE(wglDeleteContext(rc));
  {
    std::lock_guard<std::mutex> lock(mutex);
    stage = 2;
  }
  changed.notify_all();
  other.join();
  EXPECT_TRUE(wglMakeCurrent(dc.hdc(), rc));
  wglMakeCurrent(nullptr, nullptr);
  EXPECT_TRUE(wglDeleteContext(rc));
}

}  // namespace
