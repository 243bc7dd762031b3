// Message boxes and beeps. The library has no user interface: every box it
// shows goes to a handler that the host installs. The default handler
// writes the text to standard error and answers with the box's first
// button. Texts are UTF-8.
#pragma once

#include <quorl/export.h>
#include <quorl/platform/win32.h>

constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_TYPEMASK = 0x0000000F;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

QUORL_API int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
QUORL_API int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
QUORL_API BOOL MessageBeep(UINT uType);

namespace quorl {

// What the host installs to show the library's message boxes and beeps.
class QUORL_API MessageHandler {
 public:
  virtual ~MessageHandler();
  // Shows a box and returns the button chosen (IDOK, IDYES, ...).
  // caption is empty for AfxMessageBox.
  virtual int Show(const char* text, const char* caption, UINT type) = 0;
  virtual void Beep(UINT type) = 0;
};

// Installs a handler (not owned) and returns the one it replaces; null
// restores the default.
QUORL_API MessageHandler* SetMessageHandler(MessageHandler* handler);

// The button a box answers with when nobody chooses: its first one.
QUORL_API int DefaultButton(UINT type);

}  // namespace quorl
