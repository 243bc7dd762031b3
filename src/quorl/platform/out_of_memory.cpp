// The out-of-memory message.
#include <quorl/platform/out_of_memory_p.h>

#include <quorl/platform/messages.h>

// Reports exhausted memory through the installed message handler and returns false.
bool quorl::detail::out_of_memory() {
  AfxMessageBox("内存不足!", MB_OK);
  return false;
}
