// The three commands end to end: the sample rendered to a PNG that shows
// its fabrics where they lie, damaged and missing files named with their
// failing step, several files in one call, usage errors.
#include "cli_fixture.h"

#include "cli_support.h"
#include "commands.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>

namespace clitest {
namespace {

using quorl::cli::kExitFailed;
using quorl::cli::kExitOk;
using quorl::cli::kExitUsage;

class Commands : public SampleTest {
 protected:
  std::string Demo() {
    const std::string path = Path("sample.quorl");
    const Outcome o = RunCommand(quorl::cli::RunDemo, {"-o", path});
    EXPECT_EQ(o.code, kExitOk) << o.err;
    return path;
  }
};

// At one pixel per unit from the drawing's origin, the sample's parts lie
// where it put them.
TEST_F(Commands, RenderShowsTheSamplesFabricsWhereTheyLie) {
  const std::string design = Demo();
  const std::string png = Path("sample.png");
  const Outcome o = RunCommand(quorl::cli::RunRender, {design, "-o", png, "--size", "640x500",
                                                       "--scale", "1", "--origin", "0,0"});
  ASSERT_EQ(o.code, kExitOk) << o.err;
  EXPECT_TRUE(Has(o.out, "640x500")) << o.out;
  Picture p;
  ASSERT_TRUE(p.Load(png));
  EXPECT_EQ(p.width, 640);
  EXPECT_EQ(p.height, 500);
  const COLORREF white = RGB(255, 255, 255);
  EXPECT_TRUE(Near(p.At(200, 160), quorl::cli::kButtonBrown, 3)) << std::hex << p.At(200, 160);
  // The placket: cream, shaded by the fold mask.
  const COLORREF placket = p.At(200, 190);
  EXPECT_GT(GetRValue(placket), GetBValue(placket) + 10) << std::hex << placket;
  EXPECT_GT(GetGValue(placket), GetBValue(placket)) << std::hex << placket;
  // The pocket's relief: lit fully at its raised middle, shaded off it.
  EXPECT_TRUE(Near(p.At(120, 182), quorl::cli::kPocketNavy, 12)) << std::hex << p.At(120, 182);
  int darkest = 255, lightest = 0;
  for (int y = 156; y < 198; y += 2)
    for (int x = 96; x < 146; x += 2) {
      darkest = std::min<int>(darkest, GetBValue(p.At(x, y)));
      lightest = std::max<int>(lightest, GetBValue(p.At(x, y)));
    }
  EXPECT_GT(lightest - darkest, 25) << "the pocket shows no relief";
  EXPECT_EQ(p.At(120, 300), white) << "the eyelet is cut out";
  EXPECT_EQ(p.At(600, 450), white) << "the page";
  EXPECT_EQ(p.At(10, 10), white);
  // The panel and the swatch show the plaid's red, green and yellow.
  for (const auto& [x, y] : {std::pair{300, 250}, std::pair{480, 120}}) {
    int red = 0, green = 0;
    for (int dy = 0; dy < 64; dy += 2)
      for (int dx = 0; dx < 64; dx += 2) {
        const COLORREF c = p.At(x - 32 + dx, y - 32 + dy);
        red += Near(c, RGB(176, 32, 42), 6);
        green += Near(c, RGB(22, 78, 48), 6);
      }
    EXPECT_GT(red, 100) << x << ", " << y;
    EXPECT_GT(green, 100) << x << ", " << y;
  }
  int blue = 0;  // the labels
  for (int y = 200; y < 262; ++y)
    for (int x = 420; x < 620; ++x) blue += Near(p.At(x, y), quorl::cli::kLabelBlue, 40);
  EXPECT_GT(blue, 200);

  const Outcome bare =
      RunCommand(quorl::cli::RunRender, {design, "-o", png, "--size", "640x500", "--scale", "1",
                                         "--origin", "0,0", "--no-regions", "--curves"});
  ASSERT_EQ(bare.code, kExitOk) << bare.err;
  ASSERT_TRUE(p.Load(png));
  EXPECT_EQ(p.At(200, 160), white) << "no regions";
  EXPECT_NE(p.At(40, 100), white) << "the shoulder's corner is on a curve";
}

// A picture wider and taller than a tile is rendered in tiles; its corner
// is the small picture of the same scale and origin, pixel for pixel.
TEST_F(Commands, LargePicturesAreTheSmallOnesExtended) {
  const std::string design = Demo();
  const std::string small = Path("small.png"), large = Path("large.png");
  for (const auto& [png, size] : {std::pair{small, "640x500"}, std::pair{large, "2300x700"}}) {
    const Outcome o = RunCommand(quorl::cli::RunRender, {design, "-o", png, "--size", size,
                                                         "--scale", "1", "--origin", "0,0"});
    ASSERT_EQ(o.code, kExitOk) << o.err;
  }
  Picture a, b;
  ASSERT_TRUE(a.Load(small));
  ASSERT_TRUE(b.Load(large));
  ASSERT_EQ(b.width, 2300);
  ASSERT_EQ(b.height, 700);
  int differing = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) differing += a.At(x, y) != b.At(x, y);
  EXPECT_EQ(differing, 0);
}

TEST_F(Commands, RenderFitsTheDrawingByDefault) {
  const std::string design = Demo();
  // A long option's value attached with '=' reads as the next argument.
  const Outcome o = RunCommand(quorl::cli::RunRender, {design, "--size=300x200"});
  ASSERT_EQ(o.code, kExitOk) << o.err;
  Picture p;
  ASSERT_TRUE(p.Load(Path("sample.png")));  // beside the design
  EXPECT_EQ(p.width, 300);
  EXPECT_EQ(p.height, 200);
  int inked = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) inked += p.At(x, y) != RGB(255, 255, 255);
  EXPECT_GT(inked, 300 * 200 / 5);
  // A margin all round.
  for (int x = 0; x < 300; ++x) EXPECT_EQ(p.At(x, 0), RGB(255, 255, 255)) << x;
}

// Several files: one line per file rendered, each failure named with its
// file and step, exit 1; the good ones are rendered all the same.
TEST_F(Commands, RenderOfSeveralFilesNamesEachFailure) {
  const std::string good = Demo();
  std::vector<BYTE> damaged = m_bytes;
  const std::size_t dye = FindTag("DYE", FindTag("LAYER", 0, 1));
  damaged[dye] = 'X';
  const std::string bad = Write("bad.quorl", damaged);
  const std::string missing = Path("missing.quorl");
  const std::string out = Path("pictures");
  const Outcome o =
      RunCommand(quorl::cli::RunRender, {good, missing, bad, "-o", out, "--size", "120x90"});
  EXPECT_EQ(o.code, kExitFailed);
  EXPECT_TRUE(Has(o.out, good + " -> " + out + "/sample.png")) << o.out;
  EXPECT_TRUE(Has(o.err, missing + ": cannot load it: cannot open it: no such file")) << o.err;
  EXPECT_TRUE(Has(
      o.err, bad + ": cannot load it: layer 1: damaged DYE record at byte " + std::to_string(dye)))
      << o.err;
  EXPECT_TRUE(fs::exists(out + "/sample.png"));
  EXPECT_FALSE(fs::exists(out + "/bad.png"));
}

// A coordinate that is not finite (one flipped bit away from 1.0) makes
// the design damaged: both commands name the record, nothing is drawn.
TEST_F(Commands, CoordinateThatIsNotFiniteIsDamage) {
  std::vector<BYTE> damaged = m_bytes;
  const std::size_t point = FindTag("POINT", 0, 14);  // on the panel's outline
  const double inf = std::numeric_limits<double>::infinity();
  std::memcpy(damaged.data() + point + 16, &inf, sizeof inf);
  const std::string bad = Write("bad.quorl", damaged);
  const std::string named = "layer 1: damaged POINT record at byte " + std::to_string(point);
  const Outcome render = RunCommand(quorl::cli::RunRender, {bad, "--size", "120x90"});
  EXPECT_EQ(render.code, kExitFailed);
  EXPECT_TRUE(Has(render.err, named)) << render.err;
  EXPECT_FALSE(fs::exists(Path("bad.png")));
  const Outcome info = RunCommand(quorl::cli::RunInfo, {bad});
  EXPECT_EQ(info.code, kExitFailed);
  EXPECT_TRUE(Has(info.out, "fault: " + named)) << info.out;
}

// The same value set by a host on the design it holds: the outline
// through the point cannot be cut into triangles, its region is left out
// and the rest of the picture is rendered.
TEST_F(Commands, HostValueThatIsNotFiniteLeavesItsRegionOut) {
  LLayer& front = *m_sample.Layers()[0];
  quorl::cli::RenderOptions options;
  options.width = options.height = 64;
  options.scale = 0.25;
  options.origin = CPoint(0, 0);
  const SIZE tile = quorl::cli::TileFor(options);
  quorl::cli::GlSession session;
  ASSERT_TRUE(session.Open(tile.cx, tile.cy));
  // The first corners of the panel's outline.
  for (int k = 0; k < 4; ++k) {
    LPoint& p = *front.m_aPoints[k];
    const double x = p.x;
    p.x = std::numeric_limits<double>::infinity();
    std::string error;
    EXPECT_TRUE(quorl::cli::RenderToPng(m_sample, options, Path("host.png"), error))
        << k << ": " << error;
    p.x = x;
  }
}

// Every point of the sample moved by (dx, dy), or put at (x, y).
struct FarCase {
  const char* name;
  std::function<void(double& x, double& y)> move;
  std::vector<std::string> options;
};

void PrintTo(const FarCase& c, std::ostream* os) { *os << c.name; }

class FarDrawing : public Commands, public ::testing::WithParamInterface<FarCase> {};

// The picture's place is computed from the drawing's bounds and the scale:
// far out, very large or at a tiny scale it lies beyond the int range, and
// the picture is rendered all the same.
TEST_P(FarDrawing, RendersWithoutOverflow) {
  std::vector<BYTE> moved = m_bytes;
  for (std::size_t at : TagOffsets("POINT")) {
    double xy[2];
    std::memcpy(xy, moved.data() + at + 16, sizeof xy);
    GetParam().move(xy[0], xy[1]);
    std::memcpy(moved.data() + at + 16, xy, sizeof xy);
  }
  std::vector<std::string> args{Write("far.quorl", moved), "--size", "120x90"};
  args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
  const Outcome o = RunCommand(quorl::cli::RunRender, args);
  EXPECT_EQ(o.code, kExitOk) << o.err;
  Picture p;
  EXPECT_TRUE(p.Load(Path("far.png")));
}

INSTANTIATE_TEST_SUITE_P(
    Sample, FarDrawing,
    ::testing::Values(FarCase{"FarOut", [](double& x, double& y) { x += 3e9, y -= 2e9; }, {}},
                      FarCase{"Huge", [](double& x, double& y) { x *= 1e300, y *= -1e300; }, {}},
                      FarCase{"TinyScale", [](double&, double&) {}, {"--scale", "1e-300"}},
                      FarCase{"HugeScale", [](double&, double&) {}, {"--scale", "1e300"}},
                      FarCase{"FarOrigin",
                              [](double&, double&) {},
                              {"--scale", "1e-9", "--origin", "1073741824,-1073741824"}}),
    [](const ::testing::TestParamInfo<FarCase>& info) { return std::string(info.param.name); });

TEST_F(Commands, InfoListsTheRecordStructure) {
  const std::string design = Demo();
  const Outcome o = RunCommand(quorl::cli::RunInfo, {design});
  ASSERT_EQ(o.code, kExitOk) << o.err;
  for (const char* part :
       {"a sound design, 1 mm per drawing unit", "environment: 2 lights", "1 dye\n",
        "sizes S, M, L", "formulas: 2 (front width, hem width)", "background layer \"cut-outs\"",
        "9 regions (4 buttons, 1 texture piece, 1 on surfaces), 2 text blocks",
        "texture 0 \"plaid cotton\"", "dye 1: pattern 64x64, shading mask",
        "dye 0: pattern 32x32, keyed", "surface 0: 3 x 3 knots"})
    EXPECT_TRUE(Has(o.out, part)) << part << " in\n" << o.out;
}

TEST_F(Commands, InfoNamesTheDamagedRecordAndItsOffset) {
  std::vector<BYTE> damaged = m_bytes;
  const std::size_t grad = FindTag("GRAD");
  damaged[grad + 2] = 'x';
  const Outcome o = RunCommand(quorl::cli::RunInfo, {Write("bad.quorl", damaged)});
  EXPECT_EQ(o.code, kExitFailed);
  EXPECT_TRUE(Has(o.out, "fault: layer 1: damaged GRAD record at byte " + std::to_string(grad)))
      << o.out;

  const Outcome missing = RunCommand(quorl::cli::RunInfo, {Path("none.quorl")});
  EXPECT_EQ(missing.code, kExitFailed);
  EXPECT_TRUE(Has(missing.err, "none.quorl: cannot open it: no such file")) << missing.err;
}

struct UsageCase {
  const char* command;
  std::vector<std::string> args;
  const char* says;
};

void PrintTo(const UsageCase& c, std::ostream* os) {
  *os << c.command;
  for (const std::string& a : c.args) *os << " " << a;
}

class Usage : public ::testing::TestWithParam<UsageCase> {};

int (*CommandNamed(const std::string& name))(int, char**) {
  if (name == "demo") return quorl::cli::RunDemo;
  if (name == "render") return quorl::cli::RunRender;
  return quorl::cli::RunInfo;
}

TEST_P(Usage, ExitsWithTwoAndSaysWhy) {
  const Outcome o = RunCommand(CommandNamed(GetParam().command), GetParam().args);
  EXPECT_EQ(o.code, kExitUsage);
  EXPECT_TRUE(Has(o.err, GetParam().says)) << o.err;
  EXPECT_TRUE(Has(o.err, std::string("quorl ") + GetParam().command + " --help")) << o.err;
  EXPECT_EQ(o.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Usage,
    ::testing::Values(
        UsageCase{"render", {}, "name at least one design file"},
        UsageCase{"render", {"a.quorl", "--size", "0x5"}, "--size takes"},
        UsageCase{"render", {"a.quorl", "--size", "640"}, "--size takes"},
        UsageCase{"render", {"a.quorl", "--size", "32769x10"}, "--size takes"},
        UsageCase{"render", {"a.png"}, "the picture a.png would overwrite the design file a.png"},
        UsageCase{"render", {"a.quorl", "--scale", "-1"}, "--scale takes"},
        UsageCase{"render", {"a.quorl", "--origin", "1"}, "--origin takes"},
        UsageCase{"render", {"a.quorl", "--scale"}, "--scale needs a value"},
        UsageCase{"render", {"a.quorl", "--colour"}, "unknown option '--colour'"},
        UsageCase{"render", {"a.quorl", "--size=640"}, "--size takes"},
        UsageCase{"render", {"a.quorl", "--curves=yes"}, "--curves takes no value"},
        UsageCase{"render", {"a.quorl", "--colour=red"}, "unknown option '--colour'"},
        UsageCase{"render", {"a.quorl", "b/a.quorl", "-o", "out"}, "would both write out/a.png"},
        UsageCase{"info", {}, "name a design file"},
        UsageCase{"info", {"a", "b"}, "name one design file"},
        UsageCase{"demo", {"-o"}, "-o needs a file name"},
        UsageCase{"demo", {"extra"}, "unexpected argument 'extra'"}));

TEST(Messages, WhatTheLibraryShowsGoesToStandardErrorInPlainWords) {
  ::testing::internal::CaptureStderr();
  {
    quorl::cli::ConsoleMessages messages;
    EXPECT_EQ(AfxMessageBox("内存不足!", MB_OK), IDOK);
    EXPECT_EQ(MessageBoxA(nullptr, "ChoosePixelFormat failed", "Error", MB_OK), IDOK);
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err,
            "quorl: the library says: 内存不足!\n"
            "quorl: the library says (Error): ChoosePixelFormat failed\n");
}

// The tool itself: its exit codes for help, a missing command and an
// unknown one.
TEST(Tool, ExitCodesOfTheProgram) {
  const auto status = [](const std::string& args) {
    const int s =
        std::system((std::string(QUORL_CLI_PATH) + " " + args + " >/dev/null 2>&1").c_str());
    return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  };
  EXPECT_EQ(status("--help"), kExitOk);
  EXPECT_EQ(status("render --help"), kExitOk);
  EXPECT_EQ(status(""), kExitUsage);
  EXPECT_EQ(status("paint"), kExitUsage);
  EXPECT_EQ(status("info /nonexistent/x.quorl"), kExitFailed);
}

TEST(Tool, VersionNamesTheProgramAndItsVersion) {
  std::FILE* out = popen((std::string(QUORL_CLI_PATH) + " --version").c_str(), "r");
  ASSERT_NE(out, nullptr);
  char line[64] = {};
  const bool read = std::fgets(line, sizeof line, out) != nullptr;
  EXPECT_EQ(pclose(out), 0);
  ASSERT_TRUE(read);
  EXPECT_EQ(std::string(line), std::string("quorl ") + QUORL_VERSION_TEXT + "\n");
}

}  // namespace
}  // namespace clitest
