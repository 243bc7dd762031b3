// The replaced global operator new and delete behind allocation_faults.h.
// Every form is replaced, so that what one form allocates another form
// frees with the same malloc and free.
#include "allocation_faults.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace quorl::test {

namespace {

// Per thread: a render or driver thread never counts against a refusal
// armed on the test's thread.
thread_local bool t_armed = false;
// Held true by AllocationsAllowed; while it is set, requests are neither counted nor refused, so
// they don't shift which request is the k-th.
thread_local bool t_paused = false;
thread_local Refusal t_how = Refusal::kOnce;
thread_local long t_refuseAt = 0;
thread_local long t_requests = 0;
thread_local bool t_refused = false;

// Counts the request before comparing, so the numbering starts at 1: with t_refuseAt 3, kOnce
// refuses request 3 and grants 4, while kFromThenOn refuses both.
bool refuse_this_request() {
  if (!t_armed || t_paused) return false;
  ++t_requests;
  const bool refuse = t_how == Refusal::kOnce ? t_requests == t_refuseAt : t_requests >= t_refuseAt;
  // Sticky, because under kOnce later requests succeed and would otherwise clear the record.
  t_refused = t_refused || refuse;
  return refuse;
}

// Null means refused or really out of memory; callers treat both alike.
void* allocate(std::size_t n, std::size_t alignment) {
  if (refuse_this_request()) return nullptr;
  // malloc(0) may return null, which would pass for a failure and make the throwing forms throw.
  if (n == 0) n = 1;
  if (alignment <= alignof(std::max_align_t)) return std::malloc(n);
  void* p = nullptr;
  // Memory from posix_memalign may be released with free, so the aligned deletes need no path of
  // their own.
  return posix_memalign(&p, alignment, n) == 0 ? p : nullptr;
}

void* allocate_or_throw(std::size_t n, std::size_t alignment) {
  void* p = allocate(n, alignment);
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

// A k beyond the number of requests made refuses nothing and merely counts, as the sweep's clean
// runs do.
void RefuseAllocation(long k, Refusal how) {
  t_how = how;
  t_refuseAt = k;
  t_requests = 0;
  t_refused = false;
  t_armed = true;
}

// Leaves t_requests and t_refused alone, so AllocationRefused still answers after disarming.
long StopRefusing() {
  t_armed = false;
  return t_requests;
}

bool AllocationRefused() { return t_refused; }

// Restores the earlier value rather than false, so an inner guard's end does not resume counting
// inside an outer one.
AllocationsAllowed::AllocationsAllowed() : m_wasPaused(t_paused) { t_paused = true; }
AllocationsAllowed::~AllocationsAllowed() { t_paused = m_wasPaused; }

}  // namespace quorl::test

using quorl::test::allocate;
using quorl::test::allocate_or_throw;

constexpr std::size_t kPlain = alignof(std::max_align_t);

void* operator new(std::size_t n) { return allocate_or_throw(n, kPlain); }
void* operator new[](std::size_t n) { return allocate_or_throw(n, kPlain); }
// Calls allocate directly: an exception leaving a noexcept function would end the program.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate(n, kPlain); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate(n, kPlain); }
void* operator new(std::size_t n, std::align_val_t a) {
  return allocate_or_throw(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return allocate_or_throw(n, static_cast<std::size_t>(a));
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocate(n, static_cast<std::size_t>(a));
}

// Size and alignment are ignored throughout, since free needs neither, and deleting null does
// nothing.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
