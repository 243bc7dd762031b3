// Does the model's work grow linearly with the layer? Each row times the
// same work at n and at n / 10 regions in turn (the smaller size is the
// reference) and prints the spread of the per-pair ratios; linear work
// gives about 10, and the aim is at most 12.
//
//   create   squares of four nodes and four straight curves, each closed by
//            AddBorderLine into a region wearing its own fresh texture;
//   delete   deleting that layer (every region lets go of its texture);
//   release  LLayer::Release of every region, the last made first;
//   first hit after one edit: IsOnRgn after a region is added, and after
//            one is released, at 100,000 regions, against the index build
//            of the same layer (the aim is at most 0.01 of the build);
//   save     LLayer::SaveToFileEx of a lattice layer (five nodes and seven
//            and a half curves per region, 64 shared textures);
//   load     LLayer::LoadFromFileEx of that file into an empty layer.
#include "paired_runs.h"

#include <quorl/geometry/LPoint.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>
#include <quorl/platform/file.h>

#include <support/lattice_layer.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

using quorl::bench::MeasurePairs;
using quorl::bench::PrintSummary;
using Clock = std::chrono::steady_clock;

constexpr double kSpacing = 40.0;
constexpr double kSide = 24.0;
constexpr const char* kStreamPath = "/tmp/quorl_scaling_bench.lay";
constexpr int kSizes[] = {1000, 10000, 100000};

double since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

LRgn* add_square(LLayer& layer, int i, int perRow) {
  const double x = (i % perRow) * kSpacing, y = (i / perRow) * kSpacing;
  LPoint* p[4] = {new LPoint(&layer, x, y), new LPoint(&layer, x + kSide, y),
                  new LPoint(&layer, x + kSide, y + kSide), new LPoint(&layer, x, y + kSide)};
  LCurve* first = nullptr;
  for (int k = 0; k < 4; ++k) {
    auto* c = new LCurve(&layer, 0);
    c->SetStartPoint(p[k]);
    c->SetEndPoint(p[(k + 1) % 4]);
    if (!first) first = c;
  }
  auto* r = new LRgn(&layer, 0);
  r->AddBorderLine(first);
  return r;
}

int per_row(int n) { return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))); }

std::unique_ptr<LLayer> make_squares(int n) {
  auto layer = std::make_unique<LLayer>();
  layer->m_bActive = 1;
  for (int i = 0; i < n; ++i) add_square(*layer, i, per_row(n));
  return layer;
}

enum class Phase { kCreate, kDelete, kRelease };

// One trial: makes a layer of n squares and takes it apart, timing the
// phase asked for.
double square_trial(int n, Phase phase) {
  Clock::time_point start = Clock::now();
  std::unique_ptr<LLayer> layer = make_squares(n);
  const double create = since(start);
  if (phase == Phase::kRelease) {
    start = Clock::now();
    while (layer->m_aRgns.GetSize() > 0)
      layer->Release(layer->m_aRgns.GetAt(layer->m_aRgns.GetSize() - 1));
    const double release = since(start);
    layer.reset();
    return release;
  }
  start = Clock::now();
  layer.reset();
  const double remove = since(start);
  return phase == Phase::kCreate ? create : remove;
}

LLayer* lattice(int regions) {
  // Five nodes and seven and a half curves per region, as in the record
  // benchmark's layer, on rows of about twice as many nodes as there are rows.
  const int points = regions * 5;
  const int columns = std::max(20, static_cast<int>(std::sqrt(points * 2.0)));
  return quorl::test::MakeLatticeLayer({points, regions * 15 / 2, regions, 64}, columns);
}

int save_to(LLayer& layer, const char* path) {
  HANDLE h =
      CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 0;
  const int saved = layer.SaveToFileEx(h, 1, 1);
  return CloseHandle(h) && saved;
}

double save_trial(LLayer& layer, const std::string& path) {
  const Clock::time_point start = Clock::now();
  if (!save_to(layer, path.c_str())) std::fprintf(stderr, "save failed\n");
  return since(start);
}

double load_trial(const std::string& path, int expected) {
  auto layer = std::make_unique<LLayer>();
  const Clock::time_point start = Clock::now();
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  const int loaded = layer->LoadFromFileEx(h);
  CloseHandle(h);
  const double seconds = since(start);
  if (!loaded || layer->m_aRgns.GetSize() != expected) std::fprintf(stderr, "load failed\n");
  return seconds;
}

// Rows whose work name holds this text run; all when it is empty.
std::string g_only;
bool wanted(const std::string& work) { return work.find(g_only) != std::string::npos; }

void scale_row(const char* work, int n, double (*trial)(int)) {
  if (!wanted(work)) return;
  const auto spread = MeasurePairs([&] { return trial(n); }, [&] { return trial(n / 10); });
  std::printf("%-8s %7d regions: %9.2f ms, %7d: %9.2f ms, ratio %.2f (%.2f-%.2f)\n", work, n,
              spread.oursSeconds * 1e3, n / 10, spread.refSeconds * 1e3, spread.median, spread.low,
              spread.high);
  PrintSummary(
      std::string(work) + " " + std::to_string(n) + " / " + std::to_string(n / 10) + " regions",
      spread, "<= 12");
}

// The first IsOnRgn after one edit of a layer of n squares, against a
// first IsOnRgn that must build the index of the same layer.
void first_hit_after_edit(int n) {
  std::unique_ptr<LLayer> layer = make_squares(n);
  const LPoint cursor(kSpacing * 3 + 5, kSpacing * 2 + 5);
  layer->IsOnRgn(cursor, 1);
  int made = n;
  const auto after_add = [&] {
    add_square(*layer, made++, per_row(n));
    const Clock::time_point start = Clock::now();
    layer->IsOnRgn(cursor, 1);
    return since(start);
  };
  const auto after_release = [&] {
    layer->Release(layer->m_aRgns.GetAt(layer->m_aRgns.GetSize() / 2));
    const Clock::time_point start = Clock::now();
    layer->IsOnRgn(cursor, 1);
    return since(start);
  };
  const auto build = [&] {
    // A copy of the layer's list is a list the index has not seen.
    LLayer copy;
    copy = *layer;
    copy.m_bActive = 1;
    const Clock::time_point start = Clock::now();
    copy.IsOnRgn(cursor, 1);
    const double seconds = since(start);
    copy.m_aPoints.RemoveAll();
    copy.m_aCurves.RemoveAll();
    copy.m_aRgns.RemoveAll();
    return seconds;
  };
  for (auto [name, edit] :
       {std::pair<const char*, std::function<double()>>{"add", after_add},
        std::pair<const char*, std::function<double()>>{"release", after_release}}) {
    const auto spread = MeasurePairs(edit, build);
    std::printf(
        "first IsOnRgn after %s, %d regions: %.3f ms; index build %.2f ms; ratio %.4f "
        "(%.4f-%.4f)\n",
        name, n, spread.oursSeconds * 1e3, spread.refSeconds * 1e3, spread.median, spread.low,
        spread.high);
    PrintSummary(std::string("first IsOnRgn after one ") + name + ", 100k regions / index build",
                 spread, "<= 0.01");
  }
}

// Save and load rows: the streams of every size are saved once, then the
// rows alternate sizes.
void save_and_load_rows() {
  std::map<int, std::unique_ptr<LLayer>> layers;
  for (int n : kSizes) layers[n].reset(lattice(n));
  const auto path = [](int n) { return std::string(kStreamPath) + "." + std::to_string(n); };
  for (int n : kSizes) save_to(*layers[n], path(n).c_str());
  for (int n : kSizes) {
    if (n < 10000) continue;
    const auto save = MeasurePairs([&] { return save_trial(*layers[n], path(n)); },
                                   [&] { return save_trial(*layers[n / 10], path(n / 10)); });
    std::printf("save     %7d regions: %9.2f ms, %7d: %9.2f ms, ratio %.2f (%.2f-%.2f)\n", n,
                save.oursSeconds * 1e3, n / 10, save.refSeconds * 1e3, save.median, save.low,
                save.high);
    PrintSummary("save " + std::to_string(n) + " / " + std::to_string(n / 10) + " regions", save,
                 "<= 12");
    const auto load = MeasurePairs([&] { return load_trial(path(n), n); },
                                   [&] { return load_trial(path(n / 10), n / 10); });
    std::printf("load     %7d regions: %9.2f ms, %7d: %9.2f ms, ratio %.2f (%.2f-%.2f)\n", n,
                load.oursSeconds * 1e3, n / 10, load.refSeconds * 1e3, load.median, load.low,
                load.high);
    PrintSummary("load " + std::to_string(n) + " / " + std::to_string(n / 10) + " regions", load,
                 "<= 12");
  }
  for (int n : kSizes) std::remove(path(n).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  // A first argument that is not an option names the rows to run.
  if (argc > 1 && argv[1][0] != '-') g_only = argv[1];
  for (int n : kSizes) {
    if (n < 10000) continue;
    scale_row("create", n, [](int m) { return square_trial(m, Phase::kCreate); });
    scale_row("delete", n, [](int m) { return square_trial(m, Phase::kDelete); });
    scale_row("release", n, [](int m) { return square_trial(m, Phase::kRelease); });
  }
  if (wanted("save") || wanted("load")) save_and_load_rows();
  if (wanted("first")) first_hit_after_edit(100000);
  return 0;
}
