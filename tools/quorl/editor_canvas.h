// The editor's picture: an off-screen window whose device context's bitmap
// is what the editor's window shows. The module's OpenGL contexts belong to
// it; the drawing is shaded there with LLayer::DrawOpenGL or drawn as
// outlines with the device context, and a status line is drawn below it.
#pragma once

#include "editor_view.h"
#include "memory_canvas.h"

#include <quorl/design/Design.h>
#include <quorl/platform/gdi.h>

#include <memory>
#include <string>

namespace quorl::edit {

enum class ViewMode { kShaded, kOutlines };

constexpr int kStatusHeight = 22;  // pixels below the picture

class EditorCanvas {
 public:
  EditorCanvas() = default;
  ~EditorCanvas();
  EditorCanvas(const EditorCanvas&) = delete;
  EditorCanvas& operator=(const EditorCanvas&) = delete;

  // A picture of width x height pixels (the status line comes on top of
  // that) with the module's OpenGL contexts on it. False with a reason.
  bool Open(int width, int height, std::string& error);

  int width() const { return m_width; }
  int height() const { return m_height; }  // the picture's, without the status line
  // The picture's device context: the overlay is drawn on it.
  HDC dc() const { return m_dc; }

  // Redraws the whole picture: white paper, then every layer of the design
  // (told to the module) shaded or as outlines, as the view shows it.
  void Render(quorl::Design& design, const EditorView& view, ViewMode mode);
  // The status line's text, left-aligned on a grey strip.
  void SetStatus(const std::string& text);

  // The picture's pixels: B, G, R, X, top row first, pitch bytes apart; the
  // status line's, the same way.
  const void* PicturePixels(int& pitch) const;
  const void* StatusPixels(int& pitch) const;

 private:
  int m_width = 0, m_height = 0;
  HWND m_window = nullptr;
  HDC m_dc = nullptr;
  bool m_glOpen = false;
  std::unique_ptr<quorl::cli::MemoryCanvas> m_status;
  HFONT m_font = nullptr;
};

}  // namespace quorl::edit
