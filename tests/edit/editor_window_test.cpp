// The real editor under an X server of its own (Xvfb), driven by xdotool as
// a user drives it: a point dragged, a handle dragged, one undo, a save; the
// saved design is then read with the library, and the server's framebuffer
// shows the moved outline.
#include "editor_canvas.h"
#include "editor_view.h"
#include "memory_canvas.h"
#include "renderer.h"

#include <quorl/design/Design.h>
#include <quorl/geometry/LPoint.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>
#include <quorl/persist/load_fault.h>
#include <quorl/platform/gdi.h>
#include <quorl/platform/png.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kPictureWidth = 800, kPictureHeight = 600;
// Generous: a loaded CI machine may take long to start a server or a window.
constexpr auto kPatience = std::chrono::seconds(60);
constexpr auto kPollStep = std::chrono::milliseconds(50);
constexpr int kPointDragPixels = 40;  // downwards
constexpr int kHandleDragX = 24, kHandleDragY = 12;

bool OnPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  size_t start = 0;
  while (start <= dirs.size()) {
    const size_t end = std::min(dirs.find(':', start), dirs.size());
    if (access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Waits for condition, checking it every kPollStep, at most kPatience.
bool WaitFor(const std::function<bool()>& condition) {
  const auto deadline = Clock::now() + kPatience;
  while (Clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(kPollStep);
  }
  return condition();
}

// A child process started by the test, ended by its id when the test ends.
class Child {
 public:
  // environment: extra NAME=VALUE entries; output goes to logPath. The
  // child inherits the test's descriptors (a pipe's end, say).
  bool Start(const std::vector<std::string>& args, const std::vector<std::string>& environment,
             const std::string& logPath) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envStrings(environment);
    for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int rc = posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) m_pid = -1;
    return m_pid > 0;
  }
  bool Running() const { return m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0; }
  // The exit code once the child has ended by itself, within kPatience.
  std::optional<int> Wait() {
    int status = 0;
    const bool ended = WaitFor([&] { return waitpid(m_pid, &status, WNOHANG) == m_pid; });
    if (!ended) return std::nullopt;
    m_pid = -1;
    return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::optional<int>(-1);
  }
  ~Child() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
  }

 private:
  pid_t m_pid = -1;
};

// The screen of an Xvfb server, read from the file it keeps its
// framebuffer in (an XWD image: a big-endian header, then the rows).
class Framebuffer {
 public:
  explicit Framebuffer(std::string path) : m_path(std::move(path)) {}
  bool Read() {
    std::ifstream in(m_path, std::ios::binary);
    m_bytes.assign(std::istreambuf_iterator<char>(in), {});
    if (m_bytes.size() < 100) return false;
    m_headerSize = Word(0);
    m_bitsPerPixel = Word(44);
    m_bytesPerLine = Word(48);
    m_width = Word(16);
    m_height = Word(20);
    const std::uint32_t colours = Word(76);
    m_pixelsAt = m_headerSize + colours * 12;
    return m_bitsPerPixel == 32 && m_pixelsAt + size_t{m_bytesPerLine} * m_height <= m_bytes.size();
  }
  COLORREF At(int x, int y) const {
    const size_t at = m_pixelsAt + size_t(y) * m_bytesPerLine + size_t(x) * 4;
    return RGB(m_bytes[at + 2], m_bytes[at + 1], m_bytes[at]);
  }

 private:
  std::uint32_t Word(size_t at) const {
    return std::uint32_t(m_bytes[at]) << 24 | std::uint32_t(m_bytes[at + 1]) << 16 |
           std::uint32_t(m_bytes[at + 2]) << 8 | m_bytes[at + 3];
  }
  std::string m_path;
  std::vector<unsigned char> m_bytes;
  std::uint32_t m_headerSize = 0, m_bitsPerPixel = 0, m_bytesPerLine = 0, m_width = 0, m_height = 0;
  size_t m_pixelsAt = 0;
};

std::vector<unsigned char> FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

std::unique_ptr<quorl::Design> Load(const fs::path& path) {
  auto design = std::make_unique<quorl::Design>();
  if (design->Load(path.c_str())) return design;
  ADD_FAILURE() << path << ": " << quorl::LastLoadFault()->Describe();
  return nullptr;
}

int FindPoint(const LLayer& layer, double x, double y) {
  for (int i = 0; i < layer.m_aPoints.GetSize(); ++i)
    if (layer.m_aPoints[i]->x == x && layer.m_aPoints[i]->y == y) return i;
  return -1;
}

int FindBezierFrom(const LLayer& layer, const LPoint* start) {
  for (int i = 0; i < layer.m_aCurves.GetSize(); ++i)
    if (layer.m_aCurves[i]->m_pStart == start && layer.m_aCurves[i]->m_nStyle == 2) return i;
  return -1;
}

bool InsideAnyRegion(LLayer& layer, const LPoint& p) {
  for (int i = 0; i < layer.m_aRgns.GetSize(); ++i)
    if (layer.m_aRgns[i]->PtInRgn(p)) return true;
  return false;
}

bool IsPaper(COLORREF c) { return c == RGB(255, 255, 255); }

class EditorWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("Xvfb") || !OnPath("xdotool"))
      GTEST_SKIP() << "Xvfb and xdotool are not installed (scripts/setup-deps.sh installs them)";
    std::string pattern = (fs::temp_directory_path() / "quorl-editor-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    m_original = m_dir / "original.quorl";
    m_edited = m_dir / "edited.quorl";
    ASSERT_EQ(
        Shell(std::string(QUORL_CLI_PATH) + " demo -o " + m_original.string() + " >/dev/null"), 0);
    fs::copy_file(m_original, m_edited);
    ASSERT_TRUE(StartServer());
    m_screen = Framebuffer((m_dir / "Xvfb_screen0").string());
  }
  void TearDown() override {
    m_editor.reset();
    m_server.reset();
    std::error_code ignored;
    if (!m_dir.empty() && !HasFailure()) fs::remove_all(m_dir, ignored);
    if (HasFailure())
      std::fprintf(stderr, "the editor's files and logs stay in %s\n", m_dir.c_str());
  }

  // Xvfb picks a free display itself and writes its number on a pipe.
  bool StartServer() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    m_server = std::make_unique<Child>();
    const bool started =
        m_server->Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                         "1280x1024x24", "-fbdir", m_dir.string(), "-nolisten", "tcp"},
                        {}, (m_dir / "xvfb.log").string());
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (started && poll(&p, 1, static_cast<int>(kPatience.count() * 1000)) > 0) {
      char c;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (number.empty())
      return ADD_FAILURE() << "Xvfb did not start; see " << m_dir / "xvfb.log", false;
    m_display = ":" + number;
    return true;
  }

  int Shell(const std::string& command) const {
    const std::string line = "DISPLAY=" + m_display + " " + command;
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // xdotool's output of one run, within kPatience.
  std::string Xdotool(const std::string& args) const {
    const std::string line = "DISPLAY=" + m_display + " timeout " +
                             std::to_string(kPatience.count()) + " xdotool " + args + " 2>>" +
                             (m_dir / "xdotool.log").string();
    std::string out;
    if (FILE* pipe = popen(line.c_str(), "r")) {
      char buffer[256];
      while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
      pclose(pipe);
    }
    return out;
  }

  bool StartEditor() {
    m_editor = std::make_unique<Child>();
    if (!m_editor->Start({QUORL_CLI_PATH, "edit", m_edited.string(), "--size",
                          std::to_string(kPictureWidth) + "x" + std::to_string(kPictureHeight)},
                         {"DISPLAY=" + m_display, std::string("LSAN_OPTIONS=suppressions=") +
                                                      QUORL_EDITOR_LSAN_SUPPRESSIONS},
                         (m_dir / "editor.log").string()))
      return false;
    m_window = Xdotool("search --sync --name 'quorl edit'");
    m_window = m_window.substr(0, m_window.find('\n'));
    if (m_window.empty()) return false;
    const std::string shell = Xdotool("getwindowgeometry --shell " + m_window);
    auto value = [&](const char* name) {
      const size_t at = shell.find(std::string(name) + "=");
      return at == std::string::npos ? -1 : std::atoi(shell.c_str() + at + std::strlen(name) + 1);
    };
    m_windowX = value("X");
    m_windowY = value("Y");
    return m_windowX >= 0 && m_windowY >= 0;
  }

  // The window pixel of a drawing point, as the editor's opening view
  // shows it.
  POINT Pixel(const LPoint& p) const {
    const LPoint w = m_view.ToWindow(p);
    return POINT{static_cast<LONG>(std::lround(w.x)), static_cast<LONG>(std::lround(w.y))};
  }
  std::string At(POINT p) const { return std::to_string(p.x) + " " + std::to_string(p.y); }
  // A press at a window pixel, a move in two steps by (dx, dy), a release.
  void Drag(POINT from, int dx, int dy) const {
    const std::string w = "mousemove --sync --window " + m_window + " ";
    Xdotool(w + At(from) + " mousedown 1 " + w + At({from.x + dx / 2, from.y + dy / 2}) + " " + w +
            At({from.x + dx, from.y + dy}) + " mouseup 1");
  }
  void Click(POINT at) const {
    Xdotool("mousemove --sync --window " + m_window + " " + At(at) + " click 1");
  }

  // The editor's question before quitting: a visible window of its own
  // name beside the editor's; empty while there is none.
  std::string MessageBox() const {
    const std::string ids = Xdotool("search --onlyvisible --class ''");
    size_t start = 0;
    while (start < ids.size()) {
      const size_t end = std::min(ids.find('\n', start), ids.size());
      const std::string id = ids.substr(start, end - start);
      start = end + 1;
      if (!id.empty() && id != m_window && Xdotool("getwindowname " + id) == "quorl edit\n")
        return id;
    }
    return "";
  }
  // Answers the question with a key (Escape cancels, Return saves and quits).
  void Answer(const std::string& box, const char* key) const {
    Xdotool("windowfocus --sync " + box);
    Xdotool(std::string("key ") + key);
  }

  COLORREF Screen(const Framebuffer& screen, POINT p) const {
    return screen.At(m_windowX + p.x, m_windowY + p.y);
  }
  // The window (picture and status line) as a PNG, through a device
  // context of the library.
  void SavePicture(const Framebuffer& screen, const char* path) const {
    const int height = kPictureHeight + quorl::edit::kStatusHeight;
    quorl::cli::MemoryCanvas picture(kPictureWidth, height);
    ASSERT_TRUE(picture.ok());
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < kPictureWidth; ++x) SetPixel(picture.dc(), x, y, Screen(screen, {x, y}));
    EXPECT_TRUE(quorl::SaveDCAsPng(picture.dc(), path)) << path;
  }

  // Loads the sample as the library reads it, starts the editor on its
  // copy and waits for the opening picture: the panel shaded on paper, as
  // the view fitted to the drawing shows it.
  void OpenSample() {
    m_sample = Load(m_original);
    ASSERT_TRUE(m_sample);
    m_view.Fit(quorl::cli::DrawingBounds(*m_sample), kPictureWidth, kPictureHeight);
    m_panel = m_sample->Layers()[0].get();
    m_hem = FindPoint(*m_panel, 200, 470);
    ASSERT_GE(m_hem, 0) << "the middle of the hem";
    m_belowHem = LPoint(200, 470 + HemShift() * 0.75);
    ASSERT_FALSE(InsideAnyRegion(*m_panel, m_belowHem)) << "paper below the hem";
    ASSERT_TRUE(StartEditor()) << "no editor window; see " << m_dir / "editor.log";
    ASSERT_TRUE(WaitFor([&] {
      return m_screen.Read() && !IsPaper(Screen(m_screen, Pixel(LPoint(200, 300)))) &&
             IsPaper(Screen(m_screen, Pixel(m_belowHem)));
    })) << "the opening picture shows the panel shaded on paper";
  }
  // How far the hem drag moves the point, in drawing units.
  double HemShift() const { return kPointDragPixels / m_view.scale(); }
  void DragHem() const { Drag(Pixel(*m_panel->m_aPoints[m_hem]), 0, kPointDragPixels); }

  // The saved design, with the hem point where the drag put it.
  std::unique_ptr<quorl::Design> SavedWithHemMoved() {
    auto saved = Load(m_edited);
    if (!saved) return nullptr;
    const LPoint& moved = *saved->Layers()[0]->m_aPoints[m_hem];
    EXPECT_NEAR(moved.x, 200, 1e-9);
    EXPECT_NEAR(moved.y, 470 + HemShift(), 1e-9);
    EXPECT_TRUE(InsideAnyRegion(*saved->Layers()[0], m_belowHem));
    return saved;
  }

  fs::path m_dir, m_original, m_edited;
  std::string m_display, m_window;
  int m_windowX = -1, m_windowY = -1;
  quorl::edit::EditorView m_view;
  std::unique_ptr<Child> m_server, m_editor;
  Framebuffer m_screen{""};
  std::unique_ptr<quorl::Design> m_sample;
  LLayer* m_panel = nullptr;
  int m_hem = -1;
  LPoint m_belowHem;
};

TEST_F(EditorWindow, DragsUndoesSavesAndShowsTheMovedOutline) {
  ASSERT_NO_FATAL_FAILURE(OpenSample());
  const int neck = FindBezierFrom(*m_panel, m_panel->m_aPoints[FindPoint(*m_panel, 250, 60)]);
  ASSERT_GE(neck, 0) << "the neckline's Bezier from the right neck point";
  const LCurve& neckline = *m_panel->m_aCurves[neck];

  DragHem();
  Click(Pixel(neckline.GetPt(0.5)));
  Drag(Pixel(neckline.GetStartDirect()), kHandleDragX, kHandleDragY);
  Xdotool("key ctrl+z");
  Xdotool("key ctrl+s");
  const auto before = FileBytes(m_original);
  ASSERT_TRUE(WaitFor([&] { return FileBytes(m_edited) != before; })) << "Ctrl+S saved nothing";

  // The picture after the drag: fabric where there was paper below the hem.
  EXPECT_TRUE(WaitFor([&] {
    return m_screen.Read() && !IsPaper(Screen(m_screen, Pixel(m_belowHem)));
  })) << "the moved outline does not show";
  if (const char* shot = std::getenv("QUORL_EDITOR_SCREENSHOT")) SavePicture(m_screen, shot);
  Xdotool("key ctrl+q");
  EXPECT_EQ(m_editor->Wait(), std::optional<int>(0)) << "a saved editor quits without asking";

  // The saved design: the hem point moved by the drag's drawing distance,
  // the neckline's handle as it was (the undo), and nothing else changed.
  auto saved = SavedWithHemMoved();
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->Layers()[0]->m_aCurves[neck]->m_szStartOffset == neckline.m_szStartOffset);
  LPoint& moved = *saved->Layers()[0]->m_aPoints[m_hem];
  moved.x = 200;
  moved.y = 470;
  std::vector<BYTE> restored, reference;
  std::string error;
  ASSERT_TRUE(saved->Save(restored, &error)) << error;
  ASSERT_TRUE(m_sample->Save(reference, &error)) << error;
  EXPECT_TRUE(reference == std::vector<BYTE>(before.begin(), before.end()))
      << "the library writes what it read";
  EXPECT_TRUE(restored == reference) << "the saved design differs in more than the moved point";
}

// With unsaved changes, quitting asks: Escape stays in the editor with the
// file untouched, Return saves and quits.
TEST_F(EditorWindow, AsksBeforeQuittingWithUnsavedChanges) {
  ASSERT_NO_FATAL_FAILURE(OpenSample());
  const auto before = FileBytes(m_edited);
  DragHem();
  Xdotool("key ctrl+q");
  std::string box;
  ASSERT_TRUE(WaitFor([&] { return !(box = MessageBox()).empty(); }))
      << "no question; see " << m_dir / "editor.log";
  Answer(box, "Escape");
  ASSERT_TRUE(WaitFor([&] { return MessageBox().empty(); })) << "Escape does not cancel";
  EXPECT_TRUE(m_editor->Running());
  EXPECT_TRUE(FileBytes(m_edited) == before);

  Xdotool("windowfocus --sync " + m_window);
  Xdotool("key ctrl+q");
  ASSERT_TRUE(WaitFor([&] { return !(box = MessageBox()).empty(); }))
      << "no question the second time";
  Answer(box, "Return");
  EXPECT_EQ(m_editor->Wait(), std::optional<int>(0));
  EXPECT_TRUE(SavedWithHemMoved());
}

}  // namespace
