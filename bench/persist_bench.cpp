// How close do the extended layer stream's save and load come to the
// machine's own file throughput?
//
// One layer of 100,000 nodes, 150,000 curves (Beziers joined smoothly along
// the rows, straight lines and arcs down the columns) and 20,000 square
// regions wearing 64 shared textures, saved to and loaded from a file in
// /tmp through the library's file handles. Side by side in one run:
//   SaveEx     LLayer::SaveToFileEx into a new file, closed;
//   LoadEx     LLayer::LoadFromFileEx of that file into an empty layer
//              (making every object, resolving the links and building the
//              regions; deleting the layer afterwards is not timed);
//   RawWrite   one write() of the same number of bytes into a new file;
//   RawRead    one read() of that many bytes from a file;
//   LoadPlain  LLayer::LoadFromFile of the same layer's plain stream, which
//              makes the same objects but leaves the regions to be built
//              (and takes its textures from the registry): the share of
//              the extended load that rebuilding the regions takes.
// The summary prints MB/s for each and the ratios save / write and
// load / read; then save and write, and load and read, run in turn seven
// times and the median and spread of the per-pair throughput ratios are
// the summary rows (aims: save at least 0.6, load at least 0.25).
//
// What bounds the load: the program records the sizes of the blocks one
// extended load allocates (this file replaces the global operator new to
// see them) and times allocating the same blocks in the same order, writing
// every byte of each once, against the raw read (freeing them afterwards is
// not timed, as deleting the loaded layer is not): the throughput a load
// could reach if making its objects cost nothing but their memory.
#include <quorl/model/LLayer.h>
#include <quorl/platform/file.h>

#include <support/lattice_layer.h>

#include "paired_runs.h"
#include "summary_reporter.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// The sizes of the blocks allocated through operator new while recording
// is on, up to the capacity reserved before.
bool g_recordAllocations = false;
std::vector<std::size_t> g_allocationSizes;

void* allocate(std::size_t n) {
  if (g_recordAllocations && g_allocationSizes.size() < g_allocationSizes.capacity())
    g_allocationSizes.push_back(n);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr const char* kStreamPath = "/tmp/quorl_persist_bench.lay";
constexpr const char* kRawPath = "/tmp/quorl_persist_bench.raw";
constexpr const char* kPlainPath = "/tmp/quorl_persist_bench_plain.lay";

LLayer& sample_layer() {
  static std::unique_ptr<LLayer> layer(
      quorl::test::MakeLatticeLayer({100000, 150000, 20000, 64}, 400));
  return *layer;
}

enum class Form { kPlain, kExtended };

int save_stream(LLayer& layer, Form form = Form::kExtended) {
  const char* path = form == Form::kPlain ? kPlainPath : kStreamPath;
  HANDLE h =
      CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 0;
  const int saved = form == Form::kPlain ? layer.SaveToFile(h, 1, 1) : layer.SaveToFileEx(h, 1, 1);
  return CloseHandle(h) && saved;
}

long long file_bytes(const char* path) {
  HANDLE h =
      CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD high = 0;
  const DWORD low = GetFileSize(h, &high);
  CloseHandle(h);
  return static_cast<long long>((static_cast<unsigned long long>(high) << 32) | low);
}

// The extended stream's size, saved once.
long long stream_bytes() {
  static const long long bytes = save_stream(sample_layer()) ? file_bytes(kStreamPath) : 0;
  return bytes;
}

long long plain_bytes() {
  static const long long bytes =
      save_stream(sample_layer(), Form::kPlain) ? file_bytes(kPlainPath) : 0;
  return bytes;
}

bool raw_write(const std::vector<char>& bytes) {
  const int fd = open(kRawPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const bool ok =
      fd >= 0 && write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  if (fd >= 0) close(fd);
  return ok;
}

bool raw_read(std::vector<char>& bytes) {
  const int fd = open(kStreamPath, O_RDONLY);
  const bool ok =
      fd >= 0 && read(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  if (fd >= 0) close(fd);
  return ok;
}

// One extended load into a new layer; the layer is deleted afterwards.
bool load_once() {
  auto layer = std::make_unique<LLayer>();
  HANDLE h = CreateFileA(kStreamPath, GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  const int loaded = layer->LoadFromFileEx(h);
  CloseHandle(h);
  return loaded && layer->m_aRgns.GetSize() == 20000;
}

// The sizes of the blocks one extended load allocates, in order (deleting
// the layer allocates nothing).
std::vector<std::size_t> load_allocation_sizes() {
  constexpr std::size_t kMostBlocks = 4 << 20;
  g_allocationSizes.clear();
  g_allocationSizes.reserve(kMostBlocks);
  g_recordAllocations = true;
  load_once();
  g_recordAllocations = false;
  return g_allocationSizes;
}

// Seconds to allocate blocks of these sizes, writing each once; the blocks
// are freed afterwards, untimed.
double allocate_and_write(const std::vector<std::size_t>& sizes, std::vector<void*>& blocks) {
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    blocks[i] = std::malloc(sizes[i]);
    std::memset(blocks[i], 0, sizes[i]);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (void* b : blocks) std::free(b);
  return seconds;
}

template <class Load>
void time_loads(benchmark::State& state, const char* path, Load&& load) {
  for (auto _ : state) {
    auto* layer = new LLayer();
    HANDLE h =
        CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const int loaded = load(*layer, h);
    CloseHandle(h);
    state.PauseTiming();
    if (!loaded || layer->m_aRgns.GetSize() != 20000) state.SkipWithError("load failed");
    delete layer;  // the regions let go of the textures the stream made
    state.ResumeTiming();
  }
}

void BM_SaveEx(benchmark::State& state) {
  LLayer& layer = sample_layer();
  for (auto _ : state)
    if (!save_stream(layer)) state.SkipWithError("save failed");
  state.SetBytesProcessed(state.iterations() * stream_bytes());
}

void BM_LoadEx(benchmark::State& state) {
  stream_bytes();
  time_loads(state, kStreamPath, [](LLayer& layer, HANDLE h) { return layer.LoadFromFileEx(h); });
  state.SetBytesProcessed(state.iterations() * stream_bytes());
}

void BM_LoadPlain(benchmark::State& state) {
  plain_bytes();
  time_loads(state, kPlainPath, [](LLayer& layer, HANDLE h) { return layer.LoadFromFile(h); });
  state.SetBytesProcessed(state.iterations() * plain_bytes());
}

void BM_RawWrite(benchmark::State& state) {
  std::vector<char> bytes(static_cast<size_t>(stream_bytes()), 'q');
  for (auto _ : state)
    if (!raw_write(bytes)) state.SkipWithError("write failed");
  state.SetBytesProcessed(state.iterations() * stream_bytes());
}

void BM_RawRead(benchmark::State& state) {
  std::vector<char> bytes(static_cast<size_t>(stream_bytes()));
  for (auto _ : state) {
    if (!raw_read(bytes)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(state.iterations() * stream_bytes());
}

BENCHMARK(BM_SaveEx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadEx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPlain)->Unit(benchmark::kMillisecond);

void print_summary(const SummaryReporter& r) {
  const double mb = static_cast<double>(stream_bytes()) / 1e6;
  auto rate = [&](const char* kind) {
    const double s = r.Seconds(kind, 0);
    return s > 0 ? mb / s : 0.0;
  };
  const double save = rate("SaveEx"), write = rate("RawWrite"), load = rate("LoadEx"),
               read = rate("RawRead");
  std::printf(
      "\nExtended layer stream of %.1f MB (100,000 points, 150,000 curves, 20,000 regions)\n", mb);
  std::printf("%10s %12s %12s %10s\n", "", "stream MB/s", "raw MB/s", "ratio");
  std::printf("%10s %12.0f %12.0f %10.2f\n", "save", save, write, write > 0 ? save / write : 0.0);
  std::printf("%10s %12.0f %12.0f %10.2f\n", "load", load, read, read > 0 ? load / read : 0.0);
  const double plainSeconds = r.Seconds("LoadPlain", 0), loadSeconds = r.Seconds("LoadEx", 0);
  if (plainSeconds > 0 && loadSeconds > 0)
    std::printf(
        "plain load without rebuilding the regions: %.0f ms, %.0f%% of the extended load's %.0f "
        "ms\n",
        plainSeconds * 1e3, 100 * plainSeconds / loadSeconds, loadSeconds * 1e3);

  // The raw transfer is the "ours" of each pair, so the ratio is the
  // stream's throughput over the raw throughput.
  using quorl::bench::MeasurePairs;
  using quorl::bench::PrintSummary;
  using quorl::bench::Timed;
  std::vector<char> bytes(static_cast<size_t>(stream_bytes()), 'q');
  const auto saves = MeasurePairs(Timed([&] { raw_write(bytes); }, 0.2),
                                  Timed([&] { save_stream(sample_layer()); }, 0.2));
  std::printf("save / raw write throughput: %.3f (%.3f-%.3f)\n", saves.median, saves.low,
              saves.high);
  PrintSummary("extended save / raw write, 27.8 MB layer", saves, ">= 0.6");
  save_stream(sample_layer());
  const auto loads =
      MeasurePairs(Timed([&] { raw_read(bytes); }, 0.2), Timed([&] { load_once(); }, 0.2));
  std::printf("load / raw read throughput: %.3f (%.3f-%.3f)\n", loads.median, loads.low,
              loads.high);
  PrintSummary("extended load / raw read, 27.8 MB layer", loads, ">= 0.25");

  const std::vector<std::size_t> sizes = load_allocation_sizes();
  std::size_t total = 0;
  for (std::size_t n : sizes) total += n;
  std::vector<void*> blocks(sizes.size());
  const auto floor = MeasurePairs(Timed([&] { raw_read(bytes); }, 0.2),
                                  [&] { return allocate_and_write(sizes, blocks); });
  const double floorSeconds = allocate_and_write(sizes, blocks);
  std::printf(
      "the load allocates %zu blocks, %.1f MB; allocating and writing them alone takes %.0f ms, "
      "%.0f%% of the extended load; / raw read throughput: %.3f (%.3f-%.3f)\n",
      sizes.size(), static_cast<double>(total) / 1e6, floorSeconds * 1e3,
      loadSeconds > 0 ? 100 * floorSeconds / loadSeconds : 0.0, floor.median, floor.low,
      floor.high);
  PrintSummary("the load's blocks alone, allocated and written / raw read", floor, "bound");
}

}  // namespace

int main(int argc, char** argv) {
  const int rc = RunBenchmarksWithSummary(argc, argv, print_summary);
  std::remove(kStreamPath);
  std::remove(kRawPath);
  std::remove(kPlainPath);
  return rc;
}
