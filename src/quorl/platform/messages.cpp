// Message boxes routed to the host's handler.
#include <quorl/platform/messages.h>

#include <cstdio>

namespace {

// Sends message boxes and beeps to the one handler in g_handler, which starts as a built-in that
// prints to standard error and picks the default button. The entry points call g_handler without a
// test, so it must never be null; SetMessageHandler puts the built-in back when given null.
class StderrMessages final : public quorl::MessageHandler {
 public:
  int Show(const char* text, const char* caption, UINT type) override {
    if (caption && *caption)
      std::fprintf(stderr, "%s: %s\n", caption, text ? text : "");
    else
      std::fprintf(stderr, "%s\n", text ? text : "");
    return quorl::DefaultButton(type);
  }
  void Beep(UINT) override {}
};

StderrMessages g_stderrMessages;
quorl::MessageHandler* g_handler = &g_stderrMessages;

}  // namespace

quorl::MessageHandler::~MessageHandler() = default;

quorl::MessageHandler* quorl::SetMessageHandler(MessageHandler* handler) {
  // The built-in is reported as null, so passing the result back later restores the same state.
  MessageHandler* previous = g_handler == &g_stderrMessages ? nullptr : g_handler;
  g_handler = handler ? handler : &g_stderrMessages;
  return previous;
}

int quorl::DefaultButton(UINT type) {
  // The mask drops the icon bits: MB_YESNO | MB_ICONQUESTION is 0x24, which leaves 4 and gives
  // IDYES.
  switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
      return IDYES;
    default:
      return IDOK;
  }
}

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT) {
  return g_handler->Show(lpszText, "", nType);
}

int MessageBoxA(HWND, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  return g_handler->Show(lpText, lpCaption ? lpCaption : "", uType);
}

BOOL MessageBeep(UINT uType) {
  g_handler->Beep(uType);
  return TRUE;
}
