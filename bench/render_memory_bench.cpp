// How much memory does `quorl render` take beyond its base, per output
// pixel? Each picture is rendered by the tool in a child process of its
// own, and the child's peak resident size (getrusage's ru_maxrss, read by
// wait4) is compared with that of a 64 x 64 rendering of the same design:
// the base of loading the library, Mesa and the design. The design is the
// tool's own sample (`quorl demo`). Pictures at screen sizes are held to
// 12 bytes a pixel; a 20,000 x 15,000 picture, rendered in tiles, to 1 GB.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Run {
  bool ok = false;
  long peakKiB = 0;
  double seconds = 0;
};

// Runs the tool with args, its output discarded.
Run run_tool(const std::vector<std::string>& args) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, STDOUT_FILENO);
    dup2(devnull, STDERR_FILENO);
    std::vector<char*> argv;
    std::string tool = QUORL_TOOL;
    argv.push_back(tool.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(tool.c_str(), argv.data());
    _exit(127);
  }
  Run r;
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return r;
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  r.peakKiB = usage.ru_maxrss;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return r;
}

Run render(const fs::path& dir, int w, int h) {
  const std::string size = std::to_string(w) + "x" + std::to_string(h);
  return run_tool({"render", (dir / "sample.quorl").string(), "-o",
                   (dir / ("picture-" + size + ".png")).string(), "--size", size});
}

}  // namespace

int main() {
  char pattern[] = "/tmp/quorl-memory-XXXXXX";
  if (!mkdtemp(pattern)) return std::perror("mkdtemp"), 1;
  const fs::path dir = pattern;
  if (!run_tool({"demo", "-o", (dir / "sample.quorl").string()}).ok) {
    std::fprintf(stderr, "quorl demo failed\n");
    return 1;
  }
  constexpr int kRepetitions = 3;
  struct Case {
    int w, h;
    int repetitions;
    double limitBytesPerPixel;  // 0: none
    double limitBytes;          // 0: none
  };
  const Case cases[] = {{1920, 1080, kRepetitions, 12, 0},
                        {4000, 3000, kRepetitions, 12, 0},
                        {20000, 15000, 1, 0, 1e9}};
  std::vector<long> bases;
  for (int i = 0; i < kRepetitions; ++i) bases.push_back(render(dir, 64, 64).peakKiB);
  const long base = *std::min_element(bases.begin(), bases.end());
  std::printf("base (64 x 64): %.1f MB peak resident\n", base / 1024.0);
  std::printf("%14s %12s %12s %14s %10s  %s\n", "picture", "above base", "bytes/pixel",
              "(lowest-most)", "seconds", "aim");
  int failed = 0;
  for (const Case& c : cases) {
    std::vector<double> perPixel;
    double mb = 0, seconds = 0;
    bool ok = true;
    for (int i = 0; i < c.repetitions; ++i) {
      const Run r = render(dir, c.w, c.h);
      ok = ok && r.ok;
      const double above = static_cast<double>(r.peakKiB - base) * 1024;
      perPixel.push_back(above / (static_cast<double>(c.w) * c.h));
      mb = std::max(mb, above / 1e6);
      seconds = r.seconds;
      fs::remove(dir / ("picture-" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png"));
    }
    std::sort(perPixel.begin(), perPixel.end());
    const double median = perPixel[perPixel.size() / 2];
    const bool met = ok && (c.limitBytesPerPixel == 0 || perPixel.back() <= c.limitBytesPerPixel) &&
                     (c.limitBytes == 0 || mb * 1e6 <= c.limitBytes);
    failed += !met;
    char aim[64];
    if (c.limitBytesPerPixel > 0)
      std::snprintf(aim, sizeof aim, "<= %.0f B/px: %s", c.limitBytesPerPixel,
                    met ? "met" : "NOT met");
    else
      std::snprintf(aim, sizeof aim, "< %.0f MB: %s", c.limitBytes / 1e6, met ? "met" : "NOT met");
    std::printf("%7d x %-6d %9.1f MB %12.2f %6.2f-%-6.2f %10.1f  %s%s\n", c.w, c.h, mb, median,
                perPixel.front(), perPixel.back(), seconds, aim, ok ? "" : " (the render failed)");
  }
  fs::remove_all(dir);
  return failed ? 1 : 0;
}
