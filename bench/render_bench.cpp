// What does shaded rendering of a whole screen cost beyond filling its
// pixels? A 1920 x 1080 layer of 50, 200 and 800 regions (six-sided
// outlines of straight and Bezier curves on a jittered grid covering the
// screen; half with a plain colour dye, half with a 64 x 64 pattern dye; a
// quarter over a 3 x 3 surface with a raised middle) rendered through the
// memory-DC path into a screen-sized DC. Side by side in one run:
//   Scene      LLayer::DrawOpenGL of the regions into the DC: the copies
//              in and out, the stencil from each outline through the
//              tessellator, one pass per dye, flat or over the surface;
//   SceneFlat  the same regions without their surfaces, every pass a flat
//              quad: what the surfaces' evaluated meshes cost;
//   Frame      the same call for an empty layer: the path's fixed cost
//              (copies, loading the picture into the context, read-back);
//   BareFill   the floor's fill: for every dye pass of the scene one
//              textured (or lit colour) quad over the region's bounding
//              box, no stencil, no tessellation, in the memory context,
//              the patterns already resident in texture objects;
//   CopyIn     making the memory context current on the screen-sized DC:
//              its picture loaded into the colour buffer;
//   CopyOut    glFlush with nothing drawn: the frame read back into it;
//   Memcpy     memcpy of the same 1920 x 1080 x 4 bytes, the copies'
//              reference.
// Google Benchmark times each kind on its own; the closing summary then
// runs ours and its reference in turn (paired_runs.h) and prints, as
// "summary|" rows, the median and spread of the per-pair ratios: scene /
// floor (frame + bare fill) and scene / bare fill for both scenes, and
// each copy / memcpy.
#include <quorl/fill/LDye.h>
#include <quorl/fill/LTexture.h>
#include <quorl/fill/bitmap.h>
#include <quorl/geometry/LRect.h>
#include <quorl/gl/opengl.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>
#include <quorl/module/module.h>
#include <quorl/platform/CDC.h>
#include <quorl/platform/gdi.h>
#include <quorl/platform/gl.h>
#include <quorl/platform/window.h>
#include <quorl/surface/LEnviroment.h>
#include <quorl/surface/LSurface.h>

#include <benchmark/benchmark.h>

#include "paired_runs.h"
#include "render_scene.h"
#include "summary_reporter.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kScreenW = 1920, kScreenH = 1080;
constexpr int kCounts[] = {50, 200, 800};

// The module's contexts on a small window, and the screen-sized DC the
// layers are rendered into.
struct Host {
  Host() {
    quorl::SetScreenSize(kScreenW, kScreenH);
    window = quorl::CreateOffscreenWindow(64, 64);
    if (OpenGLInit(window, GetDC(window)) != 1) std::fprintf(stderr, "no OpenGL\n");
    AfxTellDllEnviroment(&environment);
    target = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(target, kScreenW, kScreenH);
    SelectObject(target, bitmap);
    PatBlt(target, 0, 0, kScreenW, kScreenH, WHITENESS);
    dc.Attach(target);
  }
  HWND window = nullptr;
  HDC target = nullptr;
  HBITMAP bitmap = nullptr;
  CDC dc;
  LEnviroment environment;
};

Host& host() {
  static Host* h = new Host;  // lives to the end of the process
  return *h;
}

struct Scene {
  LLayer layer;
  int passes = 0;
};

enum class Relief { kSurfaces, kFlat };

Scene& scene(int n, Relief relief = Relief::kSurfaces) {
  static std::map<std::pair<int, Relief>, std::unique_ptr<Scene>> scenes;
  std::unique_ptr<Scene>& s = scenes[{n, relief}];
  if (s) return *s;
  host();
  s = std::make_unique<Scene>();
  s->passes = renderbench::FillLayer(s->layer, n, kScreenW, kScreenH, relief == Relief::kSurfaces);
  return *s;
}

RECT screen_rect() { return RECT{0, 0, kScreenW, kScreenH}; }

// One frame of the scene through the memory-DC path.
void draw_layer(LLayer& layer) {
  RECT rect = screen_rect();
  layer.DrawOpenGL(CPoint(0, 0), 1.0, &rect, 2, &host().dc);
}

LLayer& empty_layer() {
  static LLayer* empty = new LLayer;  // lives to the end of the process
  return *empty;
}

// One pass of the floor: the dye's texture (resident, made beforehand) or
// lit colour on a quad over the box, as region rendering sets them up.
void bare_pass(const LDye& dye, GLuint texture, const LRect& b) {
  if (dye.m_bPattern) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    const GLfloat white[4] = {1, 1, 1, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
  } else {
    glDisable(GL_TEXTURE_2D);
    const GLfloat colour[4] = {GetRValue(dye.m_crColor) / 255.0f, GetGValue(dye.m_crColor) / 255.0f,
                               GetBValue(dye.m_crColor) / 255.0f, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, colour);
  }
  glBegin(GL_QUADS);
  glTexCoord2d(0, 0);
  glVertex2d(b.left, -b.top);
  glTexCoord2d(b.Width() / renderbench::kPattern, 0);
  glVertex2d(b.right, -b.top);
  glTexCoord2d(b.Width() / renderbench::kPattern, -b.Height() / renderbench::kPattern);
  glVertex2d(b.right, -b.bottom);
  glTexCoord2d(0, -b.Height() / renderbench::kPattern);
  glVertex2d(b.left, -b.bottom);
  glEnd();
}

// A texture object holding the dye's image, tiled with linear filtering.
GLuint resident_texture(const LDye& dye) {
  if (!dye.m_bPattern) return 0;
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  const void* pixels = GlobalLock(dye.m_hTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, 4, dye.m_szTexture.cx, dye.m_szTexture.cy, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, pixels);
  GlobalUnlock(dye.m_hTexture);
  return name;
}

// The floor's fill of the scene's passes, in the memory context with the
// lights on and the patterns resident; the state is set up when it is
// made and put back when it goes, so that it can alternate with frames.
class BareFill {
 public:
  explicit BareFill(Scene& s) {
    s.layer.SetOpenGLMemDC();
    for (int i = 0; i < s.layer.m_aRgns.GetSize(); ++i) {
      const LTexture& t = *s.layer.m_aRgns[i]->m_pTexture;
      for (int d = 0; d < t.GetSize(); ++d) {
        const auto* dye = static_cast<const LDye*>(t.GetAt(d));
        m_passes.push_back({dye, resident_texture(*dye), s.layer.m_aRgns[i]->GetBoundBox()});
      }
    }
    glDisable(GL_DEPTH_TEST);
    glLoadIdentity();
    glTranslated(0, kScreenH, -500);
    glEnable(GL_LIGHTING);
    host().environment.OpenEnviroment();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  ~BareFill() {
    glEnable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D, 0);
    for (const Pass& p : m_passes)
      if (p.texture) glDeleteTextures(1, &p.texture);
  }
  BareFill(const BareFill&) = delete;
  BareFill& operator=(const BareFill&) = delete;

  void operator()() const {
    for (const Pass& p : m_passes) bare_pass(*p.dye, p.texture, p.box);
    (glFinish)();  // OpenGL's own: the fill done, nothing read back
  }

 private:
  struct Pass {
    const LDye* dye;
    GLuint texture;
    LRect box;
  };
  std::vector<Pass> m_passes;
};

// Makes the memory context current on the screen-sized DC: its picture
// loaded into the colour buffer.
void copy_in() { wglMakeCurrent(host().target, wglGetCurrentContext()); }

// Renders nothing into the DC, so that the memory context is current on
// it (and the DC has taken the memory context's pixel format).
void current_on_target() {
  RECT rect = screen_rect();
  empty_layer().DrawOpenGL(CPoint(0, 0), 1.0, &rect, 0, &host().dc);
}

struct FrameBytes {
  std::vector<BYTE> from = std::vector<BYTE>(size_t(kScreenW) * kScreenH * 4, 0x5a);
  std::vector<BYTE> to = std::vector<BYTE>(from.size());
};

void copy_frame_bytes() {
  static FrameBytes* bytes = new FrameBytes;  // lives to the end of the process
  std::memcpy(bytes->to.data(), bytes->from.data(), bytes->from.size());
  benchmark::DoNotOptimize(bytes->to.data());
  benchmark::ClobberMemory();
}

void render_scene(benchmark::State& state, Relief relief) {
  Scene& s = scene(static_cast<int>(state.range(0)), relief);
  draw_layer(s.layer);  // builds what is out of date
  for (auto _ : state) draw_layer(s.layer);
  state.counters["passes"] = s.passes;
}

void BM_Scene(benchmark::State& state) { render_scene(state, Relief::kSurfaces); }
void BM_SceneFlat(benchmark::State& state) { render_scene(state, Relief::kFlat); }

void BM_Frame(benchmark::State& state) {
  for (auto _ : state) draw_layer(empty_layer());
}

void BM_BareFill(benchmark::State& state) {
  Scene& s = scene(static_cast<int>(state.range(0)));
  const BareFill fill(s);
  for (auto _ : state) fill();
  state.counters["passes"] = s.passes;
}

void BM_CopyIn(benchmark::State& state) {
  current_on_target();
  for (auto _ : state) copy_in();
}

void BM_CopyOut(benchmark::State& state) {
  current_on_target();
  for (auto _ : state) glFlush();
}

void BM_Memcpy(benchmark::State& state) {
  for (auto _ : state) copy_frame_bytes();
}

BENCHMARK(BM_CopyIn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyOut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scene)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneFlat)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareFill)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);

using quorl::bench::MeasurePairs;
using quorl::bench::PrintSummary;
using quorl::bench::seconds_per_call;

constexpr double kTrialSeconds = 0.2;  // each trial fills at least this long

// Trials for the paired runs; each sets up what its work needs first.
double scene_trial(int n, Relief relief) {
  Scene& s = scene(n, relief);
  draw_layer(s.layer);  // builds what is out of date
  auto work = [&s] { draw_layer(s.layer); };
  return seconds_per_call(work, kTrialSeconds);
}

double frame_trial() {
  auto work = [] { draw_layer(empty_layer()); };
  return seconds_per_call(work, kTrialSeconds);
}

double bare_fill_trial(int n) {
  const BareFill fill(scene(n));
  auto work = [&fill] { fill(); };
  return seconds_per_call(work, kTrialSeconds);
}

template <class Copy>
double copy_trial(Copy copy) {
  current_on_target();
  return seconds_per_call(copy, kTrialSeconds);
}

// Pairs for the kinds of work that ran, so that a filtered run measures
// only what it names.
void print_summary(const SummaryReporter& r) {
  std::printf(
      "\nPaired runs of 1920 x 1080 frames through the memory-DC path (%d pairs, ours and the "
      "reference in turn); floor = frame + bare fill\n",
      quorl::bench::kPairs);
  for (int n : kCounts) {
    if (r.Seconds("Scene", n) == 0 || r.Seconds("BareFill", n) == 0) continue;
    const std::string at = ", " + std::to_string(n) + " regions";
    for (Relief relief : {Relief::kSurfaces, Relief::kFlat}) {
      const std::string name = relief == Relief::kSurfaces ? "scene" : "flat scene";
      const auto scene = [n, relief] { return scene_trial(n, relief); };
      const auto floor = [n] { return frame_trial() + bare_fill_trial(n); };
      const auto bare = [n] { return bare_fill_trial(n); };
      const quorl::bench::RatioSpread overFloor = MeasurePairs(scene, floor);
      std::printf("%s%s: %.1f ms, floor %.1f ms\n", name.c_str(), at.c_str(),
                  overFloor.oursSeconds * 1e3, overFloor.refSeconds * 1e3);
      PrintSummary(name + " / floor" + at, overFloor, "<= 2");
      PrintSummary(name + " / bare fill" + at, MeasurePairs(scene, bare), "-");
    }
  }
  if (r.Seconds("CopyIn") == 0 || r.Seconds("Memcpy") == 0) return;
  const auto memcpy_trial = [] { return seconds_per_call(copy_frame_bytes, kTrialSeconds); };
  PrintSummary("copy in (frame into the context) / memcpy",
               MeasurePairs([] { return copy_trial(copy_in); }, memcpy_trial), "<= 2");
  PrintSummary("copy out (frame back into the DC) / memcpy",
               MeasurePairs([] { return copy_trial([] { glFlush(); }); }, memcpy_trial), "<= 2");
}

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWithSummary(argc, argv, print_summary); }
