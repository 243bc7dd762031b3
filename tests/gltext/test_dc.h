// A device context with a bitmap of its own for the OpenGL tests, and
// access to that bitmap's pixels.
#pragma once

#include "picture.h"

#include <memory>

namespace gltest {

class TestDC {
 public:
  TestDC(int width, int height, Bgr fill = kWhite);
  ~TestDC();
  TestDC(const TestDC&) = delete;
  TestDC& operator=(const TestDC&) = delete;

  HDC hdc() const;
  // The bitmap's pixels, top row first.
  Picture& Pixels();
  // Selects a new bitmap of another size.
  void Resize(int width, int height, Bgr fill = kWhite);

 private:
  struct Impl;
  std::unique_ptr<Impl> m;
};

}  // namespace gltest
