// `quorl edit DESIGN`: the design in a window, edited through the library
// as a host edits it. This file is the window's plumbing: SDL events become
// calls of the edit session, and the picture's pixels become the window's.
#include "cli_support.h"
#include "commands.h"
#include "editor_canvas.h"
#include "editor_session.h"
#include "renderer.h"

#include <quorl/persist/load_fault.h>
#include <quorl/platform/messages.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

namespace quorl::cli {
namespace {

using quorl::edit::EditorCanvas;
using quorl::edit::EditSession;
using quorl::edit::kStatusHeight;
using quorl::edit::ViewMode;

// The drawing area alone; the window is taller by kStatusHeight.
constexpr int kDefaultWidth = 960, kDefaultHeight = 720;
constexpr double kWheelZoom = 1.25;  // per notch
// The pause between looks at an empty event queue. The editor polls rather
// than block in SDL_WaitEventTimeout: on X11 that wakes the waiting loop by
// sending an event to the window, which can arrive after the window is gone
// and end the process with an X error.
constexpr Uint32 kIdlePauseMs = 10;

void PrintHelp() {
  std::printf(
      "usage: quorl edit DESIGN [--size WxH]\n"
      "\n"
      "Opens a design file in a window to edit it.\n"
      "\n"
      "  --size WxH   the drawing area in pixels (default %dx%d)\n"
      "\n"
      "Mouse: click selects the point, curve or region under the cursor; drag a\n"
      "point to move it; drag a handle of the selected Bezier curve to reshape it;\n"
      "middle drag (or space and drag) pans; the wheel zooms about the cursor.\n"
      "Keys: f fit, v outlines or shaded, Delete deletes the selection,\n"
      "Ctrl+Z undo, Ctrl+Y redo, Ctrl+S save, Ctrl+Q quit.\n",
      kDefaultWidth, kDefaultHeight);
}

// The library's message boxes as the window system's, over the editor.
class WindowMessages : public quorl::MessageHandler {
 public:
  // Remembers the handler it replaces, so these objects must go in the reverse order of their
  // making. In RunEdit the one put back is the ConsoleMessages installed before the design was
  // loaded.
  explicit WindowMessages(SDL_Window* window)
      : m_window(window), m_previous(quorl::SetMessageHandler(this)) {}
  ~WindowMessages() override { quorl::SetMessageHandler(m_previous); }
  WindowMessages(const WindowMessages&) = delete;
  WindowMessages& operator=(const WindowMessages&) = delete;
  int Show(const char* text, const char* caption, UINT /*type*/) override {
    // Printed as well as shown, since the result of the box call is not checked and the text would
    // otherwise be lost if no box could open.
    std::fprintf(stderr, "quorl edit: %s\n", text);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption ? caption : "quorl edit", text,
                             m_window);
    return IDOK;
  }
  void Beep(UINT /*type*/) override {}

 private:
  SDL_Window* m_window;
  quorl::MessageHandler* m_previous;
};

// Ties SDL's video system to a scope. It must be made before the window and so go after it,
// because SDL_Quit has to come after SDL_DestroyWindow.
class SdlVideo {
 public:
  SdlVideo() : m_ok(SDL_Init(SDL_INIT_VIDEO) == 0) {}
  ~SdlVideo() {
    if (m_ok) SDL_Quit();
  }
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
  bool ok() const { return m_ok; }

 private:
  bool m_ok;
};

struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
// Frees only SDL's surface record when the surface was made over existing pixels, as in Blit; the
// pixels stay with the canvas.
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The values double as the button ids of the message box, which is why they are cast to int and
// back.
enum class QuitAnswer { kSaveAndQuit, kQuit, kStay };

QuitAnswer AskBeforeQuitting(SDL_Window* window) {
  // Escape is tied to Cancel and Return to saving, so neither default key throws changes away.
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, static_cast<int>(QuitAnswer::kStay), "Cancel"},
      {0, static_cast<int>(QuitAnswer::kQuit), "Quit without saving"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, static_cast<int>(QuitAnswer::kSaveAndQuit),
       "Save and quit"},
  };
  // Zeroed so that the colour scheme is null, which gives the system's own colours.
  SDL_MessageBoxData box{};
  box.flags = SDL_MESSAGEBOX_WARNING;
  box.window = window;
  box.title = "quorl edit";
  box.message = "The design has changes that are not saved.";
  box.numbuttons = SDL_arraysize(buttons);
  box.buttons = buttons;
  int answer = static_cast<int>(QuitAnswer::kStay);
  if (SDL_ShowMessageBox(&box, &answer) != 0) {
    // Nothing is thrown away unasked: the editor stays open.
    std::fprintf(stderr, "quorl edit: cannot ask before quitting (%s); Ctrl+S saves\n",
                 SDL_GetError());
    return QuitAnswer::kStay;
  }
  return static_cast<QuitAnswer>(answer);
}

// One editor window over one session.
class Editor {
 public:
  // Keeps references to the canvas and session and a bare window pointer, so all three must
  // outlive the editor.
  Editor(SDL_Window* window, EditorCanvas& canvas, EditSession& session, std::string name)
      : m_window(window), m_canvas(canvas), m_session(session), m_name(std::move(name)) {}

  // Runs until the user quits.
  void Run() {
    // Drawn once before the loop, so the picture shows without waiting for an event.
    Redraw();
    Present();
    while (!m_quit) {
      SDL_Event event;
      bool any = false;
      // Empties the queue before drawing, so a burst of mouse moves costs one Redraw and one
      // Present rather than one for each event.
      while (!m_quit && SDL_PollEvent(&event)) {
        Handle(event);
        any = true;
      }
      if (!any) {
        SDL_Delay(kIdlePauseMs);
        continue;
      }
      // Rendering the design is done on request only, but Present follows each batch of events:
      // the status line depends on the cursor, and an uncovered window needs its pixels again even
      // though Handle ignores that event.
      if (m_redraw) Redraw();
      Present();
    }
  }

 private:
  // The overlay goes into the same device context as the picture, so it must come after Render or
  // it would be painted over.
  void Redraw() {
    m_canvas.Render(m_session.design(), m_session.view(), m_mode);
    m_session.DrawOverlay(m_canvas.dc());
    m_redraw = false;
  }

  void Present() {
    // A pending message wins over the text for the cursor position.
    m_canvas.SetStatus(m_message.empty() ? m_session.StatusAt(m_cursorX, m_cursorY) : m_message);
    // Fetched for each frame rather than kept, since SDL owns the surface and may replace it.
    // Without one the frame is skipped, and the next batch of events tries again.
    SDL_Surface* target = SDL_GetWindowSurface(m_window);
    if (!target) return;
    int pitch = 0;
    const void* picture = m_canvas.PicturePixels(pitch);
    // The picture starts at row 0 and the status strip right below it: at the default size the
    // picture fills rows 0 to 719 and the strip begins at 720. pitch is set anew by each of the
    // two pixel calls, so each Blit must come before the next call.
    Blit(picture, pitch, m_canvas.height(), 0, target);
    const void* status = m_canvas.StatusPixels(pitch);
    Blit(status, pitch, kStatusHeight, m_canvas.height(), target);
    SDL_UpdateWindowSurface(m_window);
    const std::string title = (m_session.Modified() ? "* " : "") + m_name + " - quorl edit";
    SDL_SetWindowTitle(m_window, title.c_str());
  }

  // Wraps the canvas's pixels without copying them, then lets SDL convert them to the window's
  // format. Null pixels leave that part of the window as it was.
  void Blit(const void* pixels, int pitch, int rows, int top, SDL_Surface* target) {
    if (!pixels) return;
    // The device context's bytes B, G, R, X are SDL's XRGB8888 on a
    // little-endian machine.
    SurfacePtr source(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<void*>(pixels), m_canvas.width(), rows, 32, pitch, SDL_PIXELFORMAT_XRGB8888));
    if (!source) return;
    SDL_Rect where{0, top, m_canvas.width(), rows};
    SDL_BlitSurface(source.get(), nullptr, target, &where);
  }

  void Handle(const SDL_Event& event) {
    switch (event.type) {
      // Closing the only window comes as SDL_QUIT, as a termination does.
      case SDL_QUIT:
        Quit();
        break;
      case SDL_MOUSEMOTION:
        Motion(event.motion);
        break;
      case SDL_MOUSEBUTTONDOWN:
        Button(event.button, true);
        break;
      case SDL_MOUSEBUTTONUP:
        Button(event.button, false);
        break;
      case SDL_MOUSEWHEEL:
        if (event.wheel.y != 0) {
          double factor = 1;
          // Two notches up give 1.25 * 1.25 = 1.5625 and two down the inverse, 0.64, so equal
          // turns either way cancel out. The centre is the last cursor position seen by Motion or
          // Button.
          for (int i = 0; i < std::abs(event.wheel.y); ++i) factor *= kWheelZoom;
          m_session.view().ZoomAbout(m_cursorX, m_cursorY, event.wheel.y > 0 ? factor : 1 / factor);
          m_redraw = true;
        }
        break;
      case SDL_KEYDOWN:
        Key(event.key);
        break;
      case SDL_KEYUP:
        if (event.key.keysym.sym == SDLK_SPACE) m_spaceHeld = false;
        break;
      default:
        break;
    }
  }

  void Motion(const SDL_MouseMotionEvent& motion) {
    m_cursorX = motion.x;
    m_cursorY = motion.y;
    m_message.clear();
    if (m_panning) {
      m_session.view().PanBy(motion.xrel, motion.yrel);
      m_redraw = true;
    } else if (motion.state & SDL_BUTTON_LMASK) {
      // No redraw is requested here: the session gets the device context, and whatever it draws
      // there reaches the window through Present.
      m_session.MoveTo(motion.x, motion.y, m_canvas.dc());
    }
  }

  void Button(const SDL_MouseButtonEvent& button, bool down) {
    m_cursorX = button.x;
    m_cursorY = button.y;
    const bool pan =
        button.button == SDL_BUTTON_MIDDLE || (button.button == SDL_BUTTON_LEFT && m_spaceHeld);
    if (pan) {
      m_panning = down;
      return;
    }
    if (button.button != SDL_BUTTON_LEFT || button.y >= m_canvas.height()) return;
    if (down) {
      m_session.Press(button.x, button.y, m_canvas.dc());
    } else if (m_session.Release(button.x, button.y, m_canvas.dc())) {
      m_redraw = true;
    }
  }

  void Key(const SDL_KeyboardEvent& key) {
    const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
    const SDL_Keycode k = key.keysym.sym;
    // Noted before the drag test below, so that the key's state stays right even when it is
    // pressed during a drag.
    if (k == SDLK_SPACE) m_spaceHeld = true;
    if (m_session.Dragging()) return;  // a drag ends before anything else starts
    m_message.clear();
    // Must come before the plain Ctrl+Z test, which would also match with Shift held and undo
    // instead.
    if (ctrl && k == SDLK_z && (key.keysym.mod & KMOD_SHIFT))
      return Step(m_session.Redo(), "nothing to redo");
    if (ctrl && k == SDLK_z) return Step(m_session.Undo(), "nothing to undo");
    if (ctrl && k == SDLK_y) return Step(m_session.Redo(), "nothing to redo");
    if (ctrl && k == SDLK_s) return void(Save());
    if (ctrl && k == SDLK_q) return Quit();
    // Stops other Ctrl combinations here, so that Ctrl+F or Ctrl+V does not act as the plain
    // letter.
    if (ctrl) return;
    if (k == SDLK_f) {
      m_session.view().Fit(DrawingBounds(m_session.design()), m_canvas.width(), m_canvas.height());
      m_redraw = true;
    } else if (k == SDLK_v) {
      m_mode = m_mode == ViewMode::kShaded ? ViewMode::kOutlines : ViewMode::kShaded;
      m_redraw = true;
    } else if (k == SDLK_DELETE || k == SDLK_BACKSPACE) {
      if (m_session.DeleteSelection(m_canvas.dc())) {
        m_message = "deleted; the steps before it can no longer be undone";
        m_redraw = true;
      }
    }
  }

  // Only reports: the undo or redo has already run while the argument was worked out.
  void Step(bool done, const char* otherwise) {
    if (done) {
      m_redraw = true;
    } else {
      m_message = otherwise;
    }
  }

  // The result matters to Quit, which must not close the editor after a failed save; the key
  // command drops it, as the message tells the outcome.
  bool Save() {
    std::string error;
    if (!m_session.Save(error)) {
      m_message = "not saved: " + error;
      std::fprintf(stderr, "quorl edit: %s\n", m_message.c_str());
      return false;
    }
    m_message = "saved " + m_name;
    return true;
  }

  void Quit() {
    if (m_session.Modified()) {
      switch (AskBeforeQuitting(m_window)) {
        case QuitAnswer::kStay:
          m_message = "not quitting: the changes are not saved (Ctrl+S saves)";
          return;
        case QuitAnswer::kSaveAndQuit:
          // A failed save keeps the editor open, with Save's message on the status line.
          if (!Save()) return;
          break;
        case QuitAnswer::kQuit:
          break;
      }
    }
    // Only sets the flag; Run leaves its loop after finishing the current round.
    m_quit = true;
  }

  SDL_Window* m_window;
  EditorCanvas& m_canvas;
  EditSession& m_session;
  std::string m_name;
  ViewMode m_mode = ViewMode::kShaded;  // a designer wants to see the fabric
  std::string m_message;                // shown in place of the status until the cursor moves
  // In window pixels. Kept because the status text and the wheel zoom need the position between
  // mouse events.
  double m_cursorX = 0, m_cursorY = 0;
  bool m_panning = false, m_spaceHeld = false, m_redraw = false, m_quit = false;
};

}  // namespace

int RunEdit(int argc, char** argv) {
  std::string path;
  int width = kDefaultWidth, height = kDefaultHeight;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (IsHelp(arg)) return PrintHelp(), kExitOk;
    if (arg == "--size") {
      // ParseSize writes width and height only when both are valid, and the test of i comes first
      // so that argv is not read past its end.
      if (i + 1 >= argc || !ParseSize(argv[i + 1], kMaxPictureSide, width, height))
        return UsageError("edit", "--size needs WIDTHxHEIGHT");
      ++i;
    } else if (!arg.empty() && arg[0] == '-') {
      return UsageError("edit", "unknown option '" + arg + "'");
    } else if (path.empty()) {
      path = arg;
    } else {
      return UsageError("edit", "name one design file");
    }
  }
  if (path.empty()) return UsageError("edit", "name the design file to edit");

  // Installed before loading, so that anything the library says before there is a window goes to
  // standard error.
  ConsoleMessages messages;
  auto design = std::make_unique<quorl::Design>();
  if (!design->Load(path.c_str())) {
    const quorl::LoadFault* fault = quorl::LastLoadFault();
    std::fprintf(stderr, "quorl edit: %s: %s\n", path.c_str(),
                 fault ? fault->Describe().c_str() : "cannot be read");
    return kExitFailed;
  }
  EditorCanvas canvas;
  std::string error;
  if (!canvas.Open(width, height, error)) {
    std::fprintf(stderr, "quorl edit: %s\n", error.c_str());
    return kExitFailed;
  }
  // The window's picture is the library's bitmap copied in as it is; no
  // OpenGL of SDL's own, whose X context would contend with the library's.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The order of the locals from here on matters, as they go in reverse: the session first, then
  // the message handler that points at the window, then the window, then SDL, and the canvas last.
  SdlVideo video;
  if (!video.ok()) {
    std::fprintf(stderr, "quorl edit: no window system: %s\n", SDL_GetError());
    return kExitFailed;
  }
  // Flags of 0 make a window of fixed size, which matches the canvas, whose size is set once by
  // Open.
  std::unique_ptr<SDL_Window, WindowDeleter> window(
      SDL_CreateWindow("quorl edit", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                       height + kStatusHeight, 0));
  if (!window) {
    std::fprintf(stderr, "quorl edit: cannot open a window: %s\n", SDL_GetError());
    return kExitFailed;
  }
  WindowMessages boxes(window.get());
  // Takes over the design, so the local pointer is null from here on and the design is reached
  // through the session.
  EditSession session(std::move(design), path);
  session.view().Fit(DrawingBounds(session.design()), width, height);
  // "in/a.quorl" gives "a.quorl". Without a slash find_last_of returns npos, and npos + 1 wraps to
  // 0, which keeps the whole path.
  const std::string name = path.substr(path.find_last_of('/') + 1);
  Editor(window.get(), canvas, session, name).Run();
  return kExitOk;
}

}  // namespace quorl::cli
