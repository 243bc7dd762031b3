// `quorl export` on the sample design: its SVG and PDF pages, drawn by
// rsvg-convert and pdftoppm at one pixel per millimetre, show what
// `quorl render` shows at one pixel per drawing unit; its refusals.
#include "cli_fixture.h"
#include "cli_support.h"
#include "commands.h"

#include <quorl/platform/whole_file.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace clitest {
namespace {

using quorl::cli::kExitFailed;
using quorl::cli::kExitOk;
using quorl::cli::kExitUsage;

// Where a picture is inked (not white), and the box of its ink.
struct Ink {
  int width = 0, height = 0;
  std::vector<bool> at;
  int left = 0, top = 0, right = -1, bottom = -1;

  explicit Ink(const Picture& p)
      : width(p.width), height(p.height), at(static_cast<std::size_t>(p.width) * p.height) {
    left = width, top = height;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        if (Near(p.At(x, y), RGB(255, 255, 255), kWhiteTolerance)) continue;
        at[static_cast<std::size_t>(y) * width + x] = true;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  }
  bool Inked(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height &&
           at[static_cast<std::size_t>(y) * width + x];
  }
  static constexpr int kWhiteTolerance = 24;
};

// The share of a's ink, its box laid on b's, with no ink of b within
// `reach` pixels.
double UnmatchedShare(const Ink& a, const Ink& b, int reach) {
  long inked = 0, unmatched = 0;
  for (int y = a.top; y <= a.bottom; ++y)
    for (int x = a.left; x <= a.right; ++x) {
      if (!a.Inked(x, y)) continue;
      ++inked;
      const int bx = x - a.left + b.left, by = y - a.top + b.top;
      bool near = false;
      for (int dy = -reach; dy <= reach && !near; ++dy)
        for (int dx = -reach; dx <= reach && !near; ++dx) near = b.Inked(bx + dx, by + dy);
      unmatched += !near;
    }
  return inked ? static_cast<double>(unmatched) / inked : 1.0;
}

bool Shell(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

class ExportCommand : public SampleTest {
 protected:
  void SetUp() override {
    SampleTest::SetUp();
    m_design = Write("sample.quorl", m_bytes);
  }
  std::string m_design;
};

TEST_F(ExportCommand, SvgAndPdfPagesShowWhatRenderShowsAtTheSameScale) {
  // One pixel per drawing unit, and per millimetre at one millimetre a unit.
  const std::string rendered = Path("render.png");
  const Outcome r = RunCommand(quorl::cli::RunRender,
                               {m_design, "-o", rendered, "--size", "760x520", "--scale", "1"});
  ASSERT_EQ(r.code, kExitOk) << r.err;
  const std::string svg = Path("page.svg"), pdf = Path("page.pdf");
  for (const std::string& out : {svg, pdf}) {
    const Outcome e = RunCommand(quorl::cli::RunExport,
                                 {m_design, "-o", out, "--format", out.substr(out.size() - 3),
                                  "--fill", "colour", "--unit", "mm"});
    ASSERT_EQ(e.code, kExitOk) << e.err;
    EXPECT_EQ(e.out.rfind(m_design + " -> " + out, 0), 0u) << e.out;
    EXPECT_EQ(std::count(e.out.begin(), e.out.end(), '\n'), 1) << e.out;
  }
  ASSERT_TRUE(Shell(std::string(QUORL_RSVG_CONVERT) + " -b white -d 25.4 -p 25.4 -o " +
                    Path("svg.png") + " " + svg));
  ASSERT_TRUE(
      Shell(std::string(QUORL_PDFTOPPM) + " -png -singlefile -r 25.4 " + pdf + " " + Path("pdf")));

  Picture reference;
  ASSERT_TRUE(reference.Load(rendered));
  const Ink want(reference);
  for (const std::string& drawn : {Path("svg.png"), Path("pdf.png")}) {
    Picture p;
    ASSERT_TRUE(p.Load(drawn)) << drawn;
    const Ink got(p);
    // The same extent of ink within a few pixels: the same scale. The
    // rightmost ink is a label's last letter, and the library's own text
    // engine advances by whole pixels, so a line of some 40 letters may
    // end a few pixels apart.
    EXPECT_NEAR(got.right - got.left, want.right - want.left, 5) << drawn;
    EXPECT_NEAR(got.bottom - got.top, want.bottom - want.top, 3) << drawn;
    // The same shapes: next to no ink of one without ink of the other
    // within three pixels (the eyelet the background layer cuts, which
    // only rendering cuts, and text rasterised twice account for the rest).
    EXPECT_LT(UnmatchedShare(got, want, 3), 0.01) << drawn;
    EXPECT_LT(UnmatchedShare(want, got, 3), 0.01) << drawn;
  }
}

TEST_F(ExportCommand, RefusesToWriteOverItsInputAndNamesWhatFailed) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int code;
    const char* says;
  };
  const std::string missing = Path("missing.quorl");
  const std::vector<Case> cases{
      {"output is the input",
       {m_design, "-o", m_design, "--format", "svg"},
       kExitUsage,
       "would overwrite the design file"},
      {"no format", {m_design, "-o", Path("a.svg")}, kExitUsage, "--format"},
      {"unknown format", {m_design, "--format", "png"}, kExitUsage, "svg, pdf or dxf"},
      {"tiled svg", {m_design, "--format", "svg", "--tile", "a4"}, kExitUsage, "--tile"},
      {"bad sheet", {m_design, "--format", "pdf", "--tile", "a3x"}, kExitUsage, "WIDTHxHEIGHTmm"},
      {"bad unit", {m_design, "--format", "pdf", "--unit", "furlong"}, kExitUsage, "--unit"},
      {"missing design", {missing, "--format", "dxf"}, kExitFailed, "cannot load it"},
  };
  for (const Case& c : cases) {
    const Outcome o = RunCommand(quorl::cli::RunExport, c.args);
    EXPECT_EQ(o.code, c.code) << c.name << "\n" << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << c.name << "\n" << o.err;
  }
  // Rendering shares the rule.
  EXPECT_EQ(RunCommand(quorl::cli::RunRender, {m_design, "-o", m_design}).code, kExitUsage);
  std::vector<BYTE> after;
  ASSERT_TRUE(quorl::ReadWholeFile(m_design.c_str(), m_bytes.size() + 1, after));
  EXPECT_EQ(after, m_bytes);
}

// The first page's width and height in millimetres, as pdfinfo reads them.
std::pair<double, double> PageSizeMm(const std::string& pdf) {
  std::FILE* pipe = popen((std::string(QUORL_PDFINFO) + " " + pdf + " 2>/dev/null").c_str(), "r");
  double w = 0, h = 0;
  char line[512];
  while (pipe && std::fgets(line, sizeof line, pipe))
    if (std::sscanf(line, "Page size: %lf x %lf", &w, &h) == 2) break;
  if (pipe) pclose(pipe);
  return {w * 25.4 / 72, h * 25.4 / 72};
}

TEST_F(ExportCommand, PagesTakeTheDesignsUnitUnlessToldAnother) {
  // A design of 2.5 mm a unit: the sample's 638 units make 1595 mm, which
  // one PDF page still holds.
  constexpr double kUnit = 2.5;
  const std::string inMm = Path("mm.pdf"), inCm = Path("scaled.pdf"), told = Path("told.pdf");
  ASSERT_EQ(RunCommand(quorl::cli::RunExport, {m_design, "-o", inMm, "--format", "pdf"}).code,
            kExitOk);
  ASSERT_TRUE(m_sample.SetMillimetresPerUnit(kUnit));
  std::vector<BYTE> bytes;
  std::string error;
  ASSERT_TRUE(m_sample.Save(bytes, &error)) << error;
  const std::string cm = Write("scaled.quorl", bytes);
  ASSERT_EQ(RunCommand(quorl::cli::RunExport, {cm, "-o", inCm, "--format", "pdf"}).code, kExitOk);
  ASSERT_EQ(
      RunCommand(quorl::cli::RunExport, {cm, "-o", told, "--format", "pdf", "--unit", "mm"}).code,
      kExitOk);
  // The drawing grows by the unit inside the same 10 mm margins.
  constexpr double kMargins = 20;
  const auto [mmW, mmH] = PageSizeMm(inMm);
  const auto [cmW, cmH] = PageSizeMm(inCm);
  ASSERT_GT(mmW, kMargins);
  EXPECT_NEAR(cmW - kMargins, kUnit * (mmW - kMargins), 0.1);
  EXPECT_NEAR(cmH - kMargins, kUnit * (mmH - kMargins), 0.1);
  EXPECT_NEAR(PageSizeMm(told).first, mmW, 0.05);
}

TEST_F(ExportCommand, SeveralDesignsGoIntoTheFolderOneLineEach) {
  const std::string second = Write("second.quorl", m_bytes);
  const std::string folder = Path("out");
  const Outcome o = RunCommand(quorl::cli::RunExport, {m_design, second, "-o", folder, "--format",
                                                       "pdf", "--tile", "letter"});
  ASSERT_EQ(o.code, kExitOk) << o.err;
  EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 2) << o.out;
  EXPECT_TRUE(fs::exists(fs::path(folder) / "sample.pdf"));
  EXPECT_TRUE(fs::exists(fs::path(folder) / "second.pdf"));
}

}  // namespace
}  // namespace clitest
