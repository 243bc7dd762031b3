// Device contexts with bitmaps for the OpenGL tests: a memory DC on a
// top-down DIB section, or the DC of an off-screen window, and a view of
// the pixels behind either.
#pragma once

#include "picture.h"

#include <quorl/platform/gdi.h>
#include <quorl/platform/window.h>

namespace gltest {

enum class DcKind { kMemory, kWindow };

class TestDC {
 public:
  TestDC(int width, int height, Bgr fill = kWhite, DcKind kind = DcKind::kMemory);
  ~TestDC();
  TestDC(const TestDC&) = delete;
  TestDC& operator=(const TestDC&) = delete;

  HDC hdc() const { return m_dc; }
  HWND window() const { return m_window; }
  // The pixels of the bitmap selected now.
  PixelView Pixels() const;
  // Gives the DC a bitmap of another size (a new DIB section, or a resized
  // window), filled with fill.
  void Resize(int width, int height, Bgr fill = kWhite);

 private:
  void select_new_bitmap(int width, int height);

  HWND m_window = nullptr;
  HDC m_dc = nullptr;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_original = nullptr;
};

}  // namespace gltest
