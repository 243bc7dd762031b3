// The host context of the process.
#include <quorl/model/host_p.h>

namespace quorl::detail {

HostContext& Host() {
  static HostContext context;
  return context;
}

}  // namespace quorl::detail
