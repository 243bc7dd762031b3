// The one message the library shows when memory runs out.
#pragma once

namespace quorl::detail {

// Shows "内存不足!" (out of memory) with an OK button; always false, so a
// failing step can return it.
bool out_of_memory();

}  // namespace quorl::detail
