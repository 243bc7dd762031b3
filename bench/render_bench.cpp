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
// Run with --benchmark_repetitions=5 --benchmark_enable_random_interleaving
// so that ours and the references alternate; the summary prints the
// median and spread of the per-repetition ratios: scene / (frame + bare
// fill), (scene - frame) / bare fill for both scenes, and each copy /
// memcpy.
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

#include "render_scene.h"
#include "summary_reporter.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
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

void render_scene(benchmark::State& state, Relief relief) {
  Scene& s = scene(static_cast<int>(state.range(0)), relief);
  RECT rect = screen_rect();
  s.layer.DrawOpenGL(CPoint(0, 0), 1.0, &rect, 2, &host().dc);  // builds what is out of date
  for (auto _ : state) s.layer.DrawOpenGL(CPoint(0, 0), 1.0, &rect, 2, &host().dc);
  state.counters["passes"] = s.passes;
}

void BM_Scene(benchmark::State& state) { render_scene(state, Relief::kSurfaces); }
void BM_SceneFlat(benchmark::State& state) { render_scene(state, Relief::kFlat); }

void BM_Frame(benchmark::State& state) {
  static LLayer empty;
  RECT rect = screen_rect();
  for (auto _ : state) empty.DrawOpenGL(CPoint(0, 0), 1.0, &rect, 2, &host().dc);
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

void BM_BareFill(benchmark::State& state) {
  Scene& s = scene(static_cast<int>(state.range(0)));
  struct Pass {
    const LDye* dye;
    GLuint texture;
    LRect box;
  };
  s.layer.SetOpenGLMemDC();
  std::vector<Pass> passes;
  for (int i = 0; i < s.layer.m_aRgns.GetSize(); ++i) {
    const LTexture& t = *s.layer.m_aRgns[i]->m_pTexture;
    for (int d = 0; d < t.GetSize(); ++d) {
      const auto* dye = static_cast<const LDye*>(t.GetAt(d));
      passes.push_back({dye, resident_texture(*dye), s.layer.m_aRgns[i]->GetBoundBox()});
    }
  }
  glDisable(GL_DEPTH_TEST);
  glLoadIdentity();
  glTranslated(0, kScreenH, -500);
  glEnable(GL_LIGHTING);
  host().environment.OpenEnviroment();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  for (auto _ : state) {
    for (const Pass& p : passes) bare_pass(*p.dye, p.texture, p.box);
    (glFinish)();  // OpenGL's own: the fill done, nothing read back
  }
  glEnable(GL_DEPTH_TEST);
  glBindTexture(GL_TEXTURE_2D, 0);
  for (const Pass& p : passes)
    if (p.texture) glDeleteTextures(1, &p.texture);
  state.counters["passes"] = s.passes;
}

void BM_CopyIn(benchmark::State& state) {
  host();
  static LLayer layer;
  RECT rect = screen_rect();
  layer.DrawOpenGL(CPoint(0, 0), 1.0, &rect, 0, &host().dc);  // the DC takes the memory format
  for (auto _ : state) wglMakeCurrent(host().target, wglGetCurrentContext());
}

void BM_CopyOut(benchmark::State& state) {
  host();
  static LLayer layer;
  RECT rect = screen_rect();
  layer.DrawOpenGL(CPoint(0, 0), 1.0, &rect, 0, &host().dc);  // current on the DC
  for (auto _ : state) glFlush();
}

void BM_Memcpy(benchmark::State& state) {
  static std::vector<BYTE> from(size_t(kScreenW) * kScreenH * 4, 0x5a), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_CopyIn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyOut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scene)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneFlat)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareFill)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);

// Ratios of repetition i of each kind; the kinds ran equally often.
template <class Ratio>
RatioSpread per_repetition(const SummaryReporter& r,
                           const std::vector<std::pair<std::string, int>>& kinds, Ratio ratio) {
  std::vector<std::vector<double>> runs;
  for (const auto& [kind, n] : kinds) runs.push_back(r.Repetitions(kind, n));
  size_t count = runs.empty() ? 0 : runs[0].size();
  for (const auto& run : runs) count = std::min(count, run.size());
  std::vector<double> ratios;
  for (size_t i = 0; i < count; ++i) {
    std::vector<double> at;
    for (const auto& run : runs) at.push_back(run[i]);
    ratios.push_back(ratio(at));
  }
  return SpreadOf(ratios);
}

void print_spread(const char* label, const RatioSpread& s) {
  std::printf("  %-28s %6.2f  (%.2f - %.2f)\n", label, s.median, s.low, s.high);
}

void print_summary(const SummaryReporter& r) {
  const double frame = r.Seconds("Frame", 0);
  std::printf(
      "\nMilliseconds per 1920 x 1080 frame through the memory-DC path (last repetition)\n");
  std::printf("%8s %8s %8s %10s %8s\n", "regions", "frame", "bare", "scene", "flat");
  for (int n : kCounts)
    std::printf("%8d %8.1f %8.1f %10.1f %8.1f\n", n, frame * 1e3, r.Seconds("BareFill", n) * 1e3,
                r.Seconds("Scene", n) * 1e3, r.Seconds("SceneFlat", n) * 1e3);
  std::printf("\nMedian of the per-repetition ratios (spread); floor = frame + bare fill\n");
  for (int n : kCounts) {
    std::printf("%d regions\n", n);
    for (const char* scene : {"Scene", "SceneFlat"}) {
      const std::vector<std::pair<std::string, int>> kinds = {
          {scene, n}, {"Frame", 0}, {"BareFill", n}};
      const std::string name = scene;
      print_spread((name + " / floor").c_str(),
                   per_repetition(r, kinds, [](const std::vector<double>& t) {
                     return t[0] / (t[1] + t[2]);
                   }));
      print_spread(("(" + name + " - frame) / bare fill").c_str(),
                   per_repetition(r, kinds, [](const std::vector<double>& t) {
                     return (t[0] - t[1]) / t[2];
                   }));
    }
  }
  const auto over_memcpy = [](const std::vector<double>& t) { return t[0] / t[1]; };
  std::printf("copies of the frame\n");
  print_spread("copy in / memcpy", per_repetition(r, {{"CopyIn", 0}, {"Memcpy", 0}}, over_memcpy));
  print_spread("copy out / memcpy",
               per_repetition(r, {{"CopyOut", 0}, {"Memcpy", 0}}, over_memcpy));
  std::printf("aim: scene / floor at most 2, each copy at most 2 x memcpy\n");
}

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWithSummary(argc, argv, print_summary); }
