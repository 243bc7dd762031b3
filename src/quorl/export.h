// The export macro. The library is built with hidden visibility; only what
// carries QUORL_API is part of libquorl.so's interface. Hosts see the same
// attribute, so type information of exported classes is shared across the
// library boundary.
#pragma once

// Marks a class, function or variable as part of libquorl.so's interface.
#define QUORL_API __attribute__((visibility("default")))
