// The sample design built once per test in a scratch folder, with the
// OpenGL contexts its pattern dyes and renderings need.
#pragma once

#include "renderer.h"
#include "sample.h"

#include <quorl/design/Design.h>

#include "cli_support.h"

#include <quorl/fill/bitmap.h>
#include <quorl/platform/memory.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace clitest {

namespace fs = std::filesystem;

class SampleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(m_dir.empty()) << "no scratch folder";
    ASSERT_TRUE(m_gl.Open(64, 64)) << "no OpenGL: is Mesa's EGL installed?";
    std::vector<std::string> made;
    std::string error;
    ASSERT_TRUE(quorl::cli::BuildSample(m_sample, m_dir.string(), made, error)) << error;
    ASSERT_TRUE(m_sample.Save(m_bytes, &error)) << error;
  }

  std::string Path(const std::string& name) const { return (m_dir / name).string(); }

  std::string Write(const std::string& name, const std::vector<BYTE>& bytes) const {
    const std::string path = Path(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  // The offset of the n-th occurrence (from 0) of a record tag, padded
  // with zeros to 8 bytes, at or after `from`.
  std::size_t FindTag(const char* tag, std::size_t from = 0, int n = 0) const {
    for (std::size_t i : TagOffsets(tag, from))
      if (n-- == 0) return i;
    ADD_FAILURE() << "no " << tag << " record";
    return 0;
  }

  // Where every record with the tag starts, from `from` on.
  std::vector<std::size_t> TagOffsets(const char* tag, std::size_t from = 0) const {
    std::string padded(tag);
    padded.resize(8, '\0');
    std::vector<std::size_t> offsets;
    for (std::size_t i = from; i + 8 <= m_bytes.size(); ++i)
      if (std::equal(padded.begin(), padded.end(),
                     m_bytes.begin() + static_cast<std::ptrdiff_t>(i)))
        offsets.push_back(i);
    return offsets;
  }

  quorl::cli::ScratchFolder m_scratch{"quorl-cli-test"};
  const fs::path& m_dir = m_scratch.path();
  quorl::cli::GlSession m_gl;
  quorl::Design m_sample;
  std::vector<BYTE> m_bytes;  // the sample's design file
};

// A PNG read back through the library's image loader.
struct Picture {
  int width = 0, height = 0;
  std::vector<BYTE> rows;  // 24-bit, bottom row first

  bool Load(const std::string& path) {
    void* image = nullptr;
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    if (!AfxLoadImgToMem(name.data(), image)) return false;
    void* bits = nullptr;
    tagSIZE size{};
    const int ok = AfxGetBmpBitsEx(image, bits, size);
    GlobalFree(image);
    if (!ok) return false;
    width = size.cx, height = size.cy;
    const auto* p = static_cast<const BYTE*>(GlobalLock(bits));
    rows.assign(p, p + static_cast<std::size_t>(AfxScanLineWidth(width)) * height);
    GlobalUnlock(bits);
    GlobalFree(bits);
    return true;
  }

  // (r, g, b) at column x, row y from the top.
  COLORREF At(int x, int y) const {
    const BYTE* px =
        rows.data() + static_cast<std::size_t>(height - 1 - y) * AfxScanLineWidth(width) + 3 * x;
    return RGB(px[2], px[1], px[0]);
  }
};

struct Outcome {
  int code;
  std::string out, err;
};

// Runs a command in this process with the arguments after its name.
inline Outcome RunCommand(int (*command)(int, char**), std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const int code = command(static_cast<int>(args.size()), argv.data());
  std::fflush(stdout);
  std::fflush(stderr);
  Outcome o{code, ::testing::internal::GetCapturedStdout(),
            ::testing::internal::GetCapturedStderr()};
  return o;
}

inline bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

inline bool Near(COLORREF a, COLORREF b, int tol) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tol &&
         std::abs(GetGValue(a) - GetGValue(b)) <= tol &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tol;
}

}  // namespace clitest
