// `quorl export` on the sample design: its SVG and PDF pages, drawn by
// rsvg-convert and pdftoppm at one pixel per millimetre, show what
// `quorl render` shows at one pixel per drawing unit; its refusals.
#include "cli_fixture.h"
#include "cli_support.h"
#include "commands.h"

#include <quorl/fill/LDye.h>
#include <quorl/fill/LTexture.h>
#include <quorl/model/LRgn.h>
#include <quorl/platform/whole_file.h>

#include "fill/fill_fixtures.h"
#include "support/graph_support.h"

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

// The colour a pixel shows most of: 'r', 'g', 'b', 'y' (red and green), or
// '?' when no channel leads.
char Hue(COLORREF c) {
  const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  constexpr int kLead = 40;
  if (r > b + kLead && g > b + kLead) return 'y';
  if (r > g + kLead && r > b + kLead) return 'r';
  if (g > r + kLead && g > b + kLead) return 'g';
  if (b > r + kLead && b > g + kLead) return 'b';
  return '?';
}

TEST_F(ExportCommand, PatternFillLiesWhereRenderingLaysThePattern) {
  // A 100 x 40 rectangle from the origin in a pattern of 2 x 2 pixels, red
  // and blue over green and yellow, ten units a pixel: tiles of 20 x 20
  // from the region's centre (50, 20), so that a pattern turned over in x
  // or in y would show other colours at the points below.
  quorl::Design d;
  d.Layers().push_back(std::make_unique<LLayer>());
  LLayer& layer = *d.Layers().back();
  using quorl::test::Curve;
  using quorl::test::Node;
  LPoint* corners[] = {Node(layer, 0, 0), Node(layer, 100, 0), Node(layer, 100, 40),
                       Node(layer, 0, 40)};
  LCurve* first = Curve(layer, corners[0], corners[1]);
  for (int i = 1; i < 4; ++i) Curve(layer, corners[i], corners[(i + 1) % 4]);
  auto* region = new LRgn(&layer, 0);
  ASSERT_EQ(region->AddBorderLine(first), 1);
  auto* dye = static_cast<LDye*>(region->m_pTexture->GetAt(0));
  filltest::SetPattern(*dye, 2, 2, [](int x, int y) {
    const Rgb top[2] = {{230, 20, 20}, {20, 20, 230}}, bottom[2] = {{20, 230, 20}, {230, 230, 20}};
    return y == 0 ? top[x] : bottom[x];
  });
  dye->m_dZoomX = dye->m_dZoomY = 10;
  ASSERT_EQ(dye->PrepareOpenGLPattern(), 1);
  std::vector<BYTE> bytes;
  std::string error;
  ASSERT_TRUE(d.Save(bytes, &error)) << error;
  const std::string design = Write("pattern.quorl", bytes);

  const std::string rendered = Path("pattern.png"), pdf = Path("pattern.pdf");
  ASSERT_EQ(RunCommand(quorl::cli::RunRender, {design, "-o", rendered, "--size", "100x40",
                                               "--scale", "1", "--origin", "0,0"})
                .code,
            kExitOk);
  ASSERT_EQ(RunCommand(quorl::cli::RunExport,
                       {design, "-o", pdf, "--format", "pdf", "--fill", "pattern", "--margin", "0"})
                .code,
            kExitOk);
  ASSERT_TRUE(
      Shell(std::string(QUORL_PDFTOPPM) + " -png -singlefile -r 25.4 " + pdf + " " + Path("pdf")));
  Picture want, got;
  ASSERT_TRUE(want.Load(rendered));
  ASSERT_TRUE(got.Load(Path("pdf.png")));
  // Points inside tiles, away from their edges, on both sides of the
  // region's centre.
  const std::pair<int, int> points[] = {{55, 15}, {65, 15}, {55, 25}, {65, 25},
                                        {45, 15}, {35, 35}, {85, 5}};
  std::string wantHues, gotHues;
  for (const auto& [x, y] : points) {
    wantHues += Hue(want.At(x, y));
    gotHues += Hue(got.At(x, y));
  }
  EXPECT_EQ(wantHues, "rbgybry");
  EXPECT_EQ(gotHues, wantHues);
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
