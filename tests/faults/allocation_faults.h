// Refusing the library's memory on purpose: this suite replaces the global
// operator new and delete (the library's allocations, and the movable
// global memory blocks, go through them) with forms that can refuse the
// k-th request made on the test's thread while a refusal is armed. A
// refused throwing request throws std::bad_alloc; a refused non-throwing
// request returns null.
#pragma once

namespace quorl::test {

enum class Refusal {
  kOnce,       // only the k-th request fails: recovery paths run with memory
  kFromThenOn  // the k-th and every later request fail: memory stays short
};

// Arms a refusal of the k-th request (k >= 1) from now on; the count
// starts at zero.
void RefuseAllocation(long k, Refusal how);
// Disarms; the number of requests made since RefuseAllocation.
long StopRefusing();
// Whether a request was refused since RefuseAllocation.
bool AllocationRefused();

// Lets the requests of the test's own bookkeeping through (recording a
// message, an assertion's text) while it lives.
class AllocationsAllowed {
 public:
  AllocationsAllowed();
  ~AllocationsAllowed();
  AllocationsAllowed(const AllocationsAllowed&) = delete;
  AllocationsAllowed& operator=(const AllocationsAllowed&) = delete;

 private:
  bool m_wasPaused;
};

}  // namespace quorl::test
