// Pattern export read back by readers that are not ours: ezdxf for DXF,
// poppler's pdfinfo and pdftoppm for PDF. The fixture's shapes have areas
// and extents known by hand.
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>
#include <quorl/model/LTextBlock.h>
#include <quorl/pattern_export/pattern_export.h>

#include "cli_support.h"
#include "support/comma_locale.h"
#include "support/graph_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using quorl::ExportFormat;
using quorl::ExportOptions;
using quorl::test::Curve;
using quorl::test::Node;

constexpr double kPi = 3.14159265358979323846;

// The output of a shell command, and its exit status.
struct Ran {
  int status = -1;
  std::string out;
};

Ran run(const std::string& command) {
  Ran r;
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) r.out.append(buffer, n);
  const int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// One layer "Front" with three pieces and two free curves:
//   Front 1: the rectangle (10,10)-(110,60), area 5000, holding the free
//            line (20,20)-(60,20) and a text block;
//   Front 2: the circle of two half-circle arcs about (200,40), radius 20,
//            area 400 pi;
//   Front 3: the chord (10,100)-(110,100) closed by the cubic (110,100),
//            (110,160), (10,160), (10,100): y - 100 = 180 t(1 - t) and
//            dx = -600 t(1 - t) dt, so the area is 108000 / 30 = 3600 and
//            the curve reaches y = 145 at t = 1/2;
//   and a free Bezier from (300,10) to (350,10) bulging down to y = 25.
class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(m_dir.empty()) << "no scratch folder";
    m_layer.m_strName = "Front";
    Closed({Node(m_layer, 10, 10), Node(m_layer, 110, 10), Node(m_layer, 110, 60),
            Node(m_layer, 10, 60)});
    LPoint* west = Node(m_layer, 180, 40);
    LPoint* east = Node(m_layer, 220, 40);
    LCurve* upper = Curve(m_layer, west, east, 1, LSize(20, 0, 0));
    Curve(m_layer, east, west, 1, LSize(20, 0, 0));
    Region(upper);
    LPoint* a = Node(m_layer, 10, 100);
    LPoint* b = Node(m_layer, 110, 100);
    LCurve* chord = Curve(m_layer, a, b);
    Curve(m_layer, b, a, 2, LSize(0, 60, 0), LSize(0, 60, 0));
    Region(chord);
    Curve(m_layer, Node(m_layer, 20, 20), Node(m_layer, 60, 20));
    Curve(m_layer, Node(m_layer, 300, 10), Node(m_layer, 350, 10), 2, LSize(0, 20, 0),
          LSize(0, 20, 0));
    auto* text = new LTextBlock();
    text->m_strText = "Front";
    text->m_lfFont.lfHeight = -8;
    text->m_rcBound = LRect(20, 30, 60, 40);
    m_layer.m_aTextBlocks.Add(text);
  }
  void Closed(const std::vector<LPoint*>& corners) {
    LCurve* first = nullptr;
    for (std::size_t i = 0; i < corners.size(); ++i) {
      LCurve* c = Curve(m_layer, corners[i], corners[(i + 1) % corners.size()]);
      if (!first) first = c;
    }
    Region(first);
  }
  void Region(LCurve* first) {
    auto* r = new LRgn(&m_layer, 0);
    ASSERT_EQ(r->AddBorderLine(first), 1);
    ASSERT_EQ(r->m_dwType, kRgnClosed);
  }

  // Exports into the scratch folder; the path, or empty on failure.
  std::string Export(const ExportOptions& options, const std::string& name) {
    const std::string path = (m_dir / name).string();
    std::string error;
    if (!quorl::ExportLayersToFile({&m_layer}, options, path.c_str(), error)) {
      ADD_FAILURE() << error;
      return {};
    }
    return path;
  }

  std::string WriteText(const std::string& name, const std::string& text) {
    const std::string path = (m_dir / name).string();
    std::ofstream(path) << text;
    return path;
  }

  quorl::cli::ScratchFolder m_scratch{"quorl-export-test"};
  const fs::path& m_dir = m_scratch.path();
  LLayer m_layer;
};

std::vector<std::pair<double, double>> page_sizes_mm(const std::string& pdf);

std::string pieces_json(double k) {
  // area, min x, min y, max x, max y in millimetres, DXF's y axis up.
  std::ostringstream json;
  json.precision(10);
  json << "{\"Front 1\": [" << 5000 * k * k << ", " << 10 * k << ", " << -60 * k << ", " << 110 * k
       << ", " << -10 * k << "], \"Front 2\": [" << 400 * kPi * k * k << ", " << 180 * k << ", "
       << -60 * k << ", " << 220 * k << ", " << -20 * k << "], \"Front 3\": [" << 3600 * k * k
       << ", " << 10 * k << ", " << -145 * k << ", " << 110 * k << ", " << -100 * k << "]}";
  return json.str();
}

TEST_F(ExportTest, DxfPiecesAreClosedBlocksMatchingTheRegionsAtEveryUnit) {
  for (const double mmPerUnit : {1.0, 10.0, 0.5}) {
    for (const double tolerance : {0.1, 1.0}) {
      ExportOptions options;
      options.format = ExportFormat::kDxfPieces;
      options.mmPerUnit = mmPerUnit;
      options.toleranceMm = tolerance;
      const std::string dxf = Export(options, "pieces.dxf");
      const std::string expected = WriteText("pieces.json", pieces_json(mmPerUnit));
      const Ran check = run(std::string(QUORL_PYTHON) + " " + QUORL_CHECK_DXF + " pieces " + dxf +
                            " " + expected + " " + std::to_string(tolerance));
      EXPECT_EQ(check.status, 0) << "unit " << mmPerUnit << " mm, tolerance " << tolerance << ":\n"
                                 << check.out;
    }
  }
}

TEST_F(ExportTest, FilesKeepTheirDecimalPointUnderACommaLocale) {
  quorl::test::CommaDecimalLocale comma;
  if (!comma.Active()) GTEST_SKIP() << quorl::test::CommaDecimalLocale::kMissing;
  ExportOptions options;
  options.format = ExportFormat::kDxfPieces;
  const std::string dxf = Export(options, "pieces.dxf");
  const std::string expected = WriteText("pieces.json", pieces_json(1));
  const Ran check = run(std::string(QUORL_PYTHON) + " " + QUORL_CHECK_DXF + " pieces " + dxf + " " +
                        expected + " 0.1");
  EXPECT_EQ(check.status, 0) << check.out;
  options.format = ExportFormat::kPdf;
  const auto sizes = page_sizes_mm(Export(options, "page.pdf"));
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_NEAR(sizes[0].first, 360, 0.05);
}

TEST_F(ExportTest, DxfPiecesHoldTheirInternalLineAndText) {
  ExportOptions options;
  options.format = ExportFormat::kDxfPieces;
  const std::string dxf = Export(options, "pieces.dxf");
  const std::string script =
      "import ezdxf, sys\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "b = doc.blocks.get('Front 1')\n"
      "print(sorted((e.dxftype(), e.dxf.layer) for e in b))\n"
      "print(sorted(e.dxftype() for e in doc.modelspace() if e.dxftype() != 'INSERT'))\n";
  const Ran r = run(std::string(QUORL_PYTHON) + " -c \"" + script + "\" " + dxf);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out,
            "[('LWPOLYLINE', '1'), ('LWPOLYLINE', '8'), ('TEXT', '1'), ('TEXT', '15')]\n"
            "['LWPOLYLINE']\n");
}

TEST_F(ExportTest, DxfCurvesWriteEveryCurveOnceByItsKind) {
  ExportOptions options;
  options.format = ExportFormat::kDxfCurves;
  const std::string dxf = Export(options, "curves.dxf");
  // Lines: 4 of the rectangle, the chord and the free line; arcs: the two
  // halves of the circle; splines: the Bezier edge and the free Bezier.
  const std::string expected =
      WriteText("curves.json", "{\"LINE\": 6, \"ARC\": 2, \"SPLINE\": 2, \"TEXT\": 1}");
  const Ran check =
      run(std::string(QUORL_PYTHON) + " " + QUORL_CHECK_DXF + " curves " + dxf + " " + expected);
  EXPECT_EQ(check.status, 0) << check.out;
}

// Page width and height in millimetres from pdfinfo's points, read with
// a stream of the classic locale (pdfinfo writes a decimal point whatever
// locale the test has set).
std::vector<std::pair<double, double>> page_sizes_mm(const std::string& pdf) {
  const Ran r = run(std::string(QUORL_PDFINFO) + " -f 1 -l 999 " + pdf);
  std::vector<std::pair<double, double>> sizes;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t at = line.find("size:");
    if (line.rfind("Page", 0) != 0 || at == std::string::npos) continue;
    std::istringstream numbers(line.substr(at + 5));
    double w = 0, h = 0;
    std::string by;
    if (numbers >> w >> by >> h && by == "x") sizes.emplace_back(w * 25.4 / 72, h * 25.4 / 72);
  }
  return sizes;
}

TEST_F(ExportTest, PdfPageIsTheExtentPlusTheMarginInMillimetres) {
  // The extent runs from (10, 10) to (350, 145): the circle, the Bezier
  // piece's lowest point and the free Bezier's end.
  struct Case {
    double mmPerUnit, marginMm, widthMm, heightMm;
  };
  for (const Case& c : {Case{1, 10, 360, 155}, Case{2, 0, 680, 270}, Case{0.1, 5, 44, 23.5}}) {
    ExportOptions options;
    options.format = ExportFormat::kPdf;
    options.mmPerUnit = c.mmPerUnit;
    options.marginMm = c.marginMm;
    const auto sizes = page_sizes_mm(Export(options, "page.pdf"));
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(sizes[0].first, c.widthMm, 0.05) << c.mmPerUnit;
    EXPECT_NEAR(sizes[0].second, c.heightMm, 0.05) << c.mmPerUnit;
  }
}

// A grey picture from pdftoppm: width, height, one byte a pixel.
struct GreyPage {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  bool Dark(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x] < 128; }
};

GreyPage render_page(const std::string& pdf, int page, int dpi, const fs::path& dir) {
  const std::string stem = (dir / "page").string();
  run(std::string(QUORL_PDFTOPPM) + " -gray -singlefile -r " + std::to_string(dpi) + " -f " +
      std::to_string(page) + " -l " + std::to_string(page) + " " + pdf + " " + stem);
  GreyPage g;
  std::ifstream in(stem + ".pgm", std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> g.width >> g.height >> maxval;
  in.get();
  if (magic != "P5" || g.width <= 0 || g.height <= 0) return GreyPage{};
  g.pixels.resize(static_cast<std::size_t>(g.width) * g.height);
  in.read(reinterpret_cast<char*>(g.pixels.data()), static_cast<std::streamsize>(g.pixels.size()));
  return g;
}

TEST_F(ExportTest, TiledPdfHasA4SheetsAndATestSquareOf100Millimetres) {
  ExportOptions options;
  options.format = ExportFormat::kPdf;
  options.tile = quorl::kSheetA4;
  const std::string pdf = Export(options, "tiled.pdf");
  // 340 mm of drawing across sheets printing 190 mm, 180 mm apart: two
  // columns; 135 mm down: one row. The overview comes first.
  const auto sizes = page_sizes_mm(pdf);
  ASSERT_EQ(sizes.size(), 3u);
  for (const auto& [w, h] : sizes) {
    EXPECT_NEAR(w, 210, 0.05);
    EXPECT_NEAR(h, 297, 0.05);
  }
  const Ran text = run(std::string(QUORL_PDFTOTEXT) + " " + pdf + " -");
  EXPECT_NE(text.out.find("Row 1 of 1, column 2 of 2"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Test square 100 mm"), std::string::npos) << text.out;

  // At 254 dpi a millimetre is 10 pixels. Across the square's middle row
  // and down its middle column, its outline's outer edges stand 100 mm
  // apart, plus the line's width; the scan stops short of the labels
  // above and below.
  constexpr int kPxPerMm = 10;
  const GreyPage page = render_page(pdf, 1, 254, m_dir);
  ASSERT_GT(page.width, 0);
  const int cx = static_cast<int>((quorl::kTileMarginMm + 50) * kPxPerMm);
  const int cy = static_cast<int>((quorl::kTileMarginMm + 12 + 50) * kPxPerMm);
  const auto span = [&](int x, int y, int dx, int dy) {
    bool found = false;
    int first = 0, last = 0;
    for (int i = -53 * kPxPerMm; i <= 53 * kPxPerMm; ++i) {
      const int px = x + i * dx, py = y + i * dy;
      if (px < 0 || py < 0 || px >= page.width || py >= page.height || !page.Dark(px, py)) continue;
      if (!found) first = i;
      found = true;
      last = i;
    }
    return static_cast<double>(last - first + 1) / kPxPerMm;
  };
  EXPECT_NEAR(span(cx, cy, 1, 0), 100.3, 0.3);
  EXPECT_NEAR(span(cx, cy, 0, 1), 100.3, 0.3);
}

TEST_F(ExportTest, PdfBookmarksNameEveryLayer) {
  LLayer back;
  back.m_strName = "Back \xe8\x83\x8c";  // UTF-8 for the character of the back
  Curve(back, Node(back, 0, 0), Node(back, 30, 40));
  const std::string pdf = (m_dir / "layers.pdf").string();
  ExportOptions options;
  options.format = ExportFormat::kPdf;
  std::string error;
  ASSERT_TRUE(quorl::ExportLayersToFile({&m_layer, &back}, options, pdf.c_str(), error)) << error;
  const Ran r = run(std::string(QUORL_PDFTOHTML) + " -xml -stdout -i " + pdf);
  EXPECT_NE(r.out.find("<item page=\"1\">Front</item>"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("<item page=\"1\">Back \xe8\x83\x8c</item>"), std::string::npos) << r.out;
}

TEST_F(ExportTest, UnusableOptionsAreRefusedWithAReason) {
  struct Case {
    const char* name;
    ExportOptions options;
    const char* says;
  };
  ExportOptions zeroUnit, nanTolerance, tiledSvg, smallSheet, endlessSheets, endlessPage, hugePdf;
  zeroUnit.mmPerUnit = 0;
  nanTolerance.toleranceMm = std::nan("");
  tiledSvg.tile = quorl::kSheetA4;
  smallSheet.format = ExportFormat::kPdf;
  smallSheet.tile = quorl::SheetSize{100, 100};
  // 340 km of drawing over A4: millions of sheets.
  endlessSheets.format = ExportFormat::kPdf;
  endlessSheets.tile = quorl::kSheetA4;
  endlessSheets.mmPerUnit = 1e6;
  endlessPage.mmPerUnit = 1e308;
  hugePdf.format = ExportFormat::kPdf;
  hugePdf.mmPerUnit = 100;
  const Case cases[] = {{"zero unit", zeroUnit, "unit"},
                        {"tolerance NaN", nanTolerance, "tolerance"},
                        {"tiled SVG", tiledSvg, "only PDF"},
                        {"sheet too small for the square", smallSheet, "test square"},
                        {"a million sheets", endlessSheets, "sheets"},
                        {"a page beyond any number", endlessPage, "larger than any number"},
                        {"a PDF page of 34 m", hugePdf, "tile it"}};
  for (const Case& c : cases) {
    std::vector<BYTE> bytes;
    std::string error;
    EXPECT_FALSE(quorl::ExportLayers({&m_layer}, c.options, bytes, error)) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    EXPECT_TRUE(bytes.empty()) << c.name;
  }
  LLayer empty;
  std::vector<BYTE> bytes;
  std::string error;
  EXPECT_FALSE(quorl::ExportLayers({&empty, nullptr}, ExportOptions{}, bytes, error));
  EXPECT_NE(error.find("nothing to export"), std::string::npos) << error;
}

TEST_F(ExportTest, AFailedExportLeavesTheFileThatWasThere) {
  const std::string path = WriteText("kept.pdf", "what was there");
  ExportOptions options;
  options.format = ExportFormat::kPdf;
  options.mmPerUnit = -1;
  std::string error;
  EXPECT_FALSE(quorl::ExportLayersToFile({&m_layer}, options, path.c_str(), error));
  std::ifstream in(path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "what was there");
  EXPECT_FALSE(fs::exists(path + ".part"));
}

}  // namespace
