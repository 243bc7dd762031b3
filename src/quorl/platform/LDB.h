// LDB<T>: the typed pointer list of the drawing model. An owning list
// deletes its elements when emptied or destroyed and copies them deeply; a
// non-owning list only references them. Layers' containers, the process-wide
// texture and surface registries and the links between objects are LDBs.
// A long list answers Find through an index of positions kept beside it, so
// lookups of the layer's objects and of the registries' entries cost the
// same at any length. The index follows appending and taking elements off
// either end; any other change (a writable element handed out counts as
// one) leaves it to be rebuilt once scans have cost as much. Read elements
// with GetAt, or through a const list, where lookups follow.
#pragma once

#include <quorl/export.h>
#include <quorl/platform/CPtrArray.h>

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace quorl::detail {

// The first position of each pointer of a list, in an open-addressed table
// (linear probing, deletion by shifting back). Positions are stored plus a
// base, so that taking the first element off moves every position at once.
class PointerPositions {
 public:
  void Clear(std::size_t expected) {
    std::size_t size = 16;
    while (size < 2 * expected + 2) size *= 2;
    m_slots.assign(size, Slot{});
    m_mask = size - 1;
    m_count = 0;
    m_base = 0;
    m_hasDuplicates = false;
  }
  // Records p at position pos unless it is already listed earlier.
  void Note(const void* p, std::int64_t pos) {
    if (2 * (m_count + 1) > m_slots.size()) Grow();
    for (std::size_t i = SlotOf(p);; i = (i + 1) & m_mask) {
      if (m_slots[i].used && m_slots[i].key == p) {
        m_hasDuplicates = true;
        return;
      }
      if (!m_slots[i].used) {
        m_slots[i] = Slot{p, pos + m_base, true};
        ++m_count;
        return;
      }
    }
  }
  // The first position of p, or -1.
  std::int64_t Find(const void* p) const {
    for (std::size_t i = SlotOf(p);; i = (i + 1) & m_mask) {
      if (!m_slots[i].used) return -1;
      if (m_slots[i].key == p) return m_slots[i].pos - m_base;
    }
  }
  void Erase(const void* p) {
    std::size_t i = SlotOf(p);
    while (m_slots[i].used && m_slots[i].key != p) i = (i + 1) & m_mask;
    if (!m_slots[i].used) return;
    // Shifts back the entries after the hole that probed past it.
    for (std::size_t j = (i + 1) & m_mask; m_slots[j].used; j = (j + 1) & m_mask) {
      const std::size_t home = SlotOf(m_slots[j].key);
      if (((j - home) & m_mask) >= ((j - i) & m_mask)) {
        m_slots[i] = m_slots[j];
        i = j;
      }
    }
    m_slots[i] = Slot{};
    --m_count;
  }
  // The first element was taken off: every position moves down by one.
  void ShiftDown() { ++m_base; }
  bool HasDuplicates() const { return m_hasDuplicates; }

 private:
  struct Slot {
    const void* key = nullptr;
    std::int64_t pos = 0;
    bool used = false;
  };
  std::size_t SlotOf(const void* p) const {
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
    return static_cast<std::size_t>((bits >> 4) ^ (bits >> 20) ^ (bits >> 36)) & m_mask;
  }
  void Grow() {
    std::vector<Slot> old;
    old.swap(m_slots);
    m_slots.assign(old.size() * 2, Slot{});
    m_mask = m_slots.size() - 1;
    for (const Slot& s : old)
      if (s.used) {
        std::size_t i = SlotOf(s.key);
        while (m_slots[i].used) i = (i + 1) & m_mask;
        m_slots[i] = s;
      }
  }

  std::vector<Slot> m_slots = std::vector<Slot>(16);
  std::size_t m_mask = 15;
  std::size_t m_count = 0;
  std::int64_t m_base = 0;
  bool m_hasDuplicates = false;
};

}  // namespace quorl::detail

// How an owning list makes the element that a source element is assigned
// into when the list is copied: by default construction, unless the class
// needs arguments.
template <class T>
struct LDBElementFactory {
  // A new element to assign a source element into.
  static T* Create() { return new T(); }
};

// A typed list of T pointers, owning its elements or not.
template <class T>
class LDB : public CTypedPtrArray<CPtrArray, T*> {
 public:
  // A list that only references its elements. It never needs T to be
  // complete, so a class that is only declared (a point's list of curves)
  // can hold one.
  LDB() = default;
  // The owning constructor captures how to delete a T here, where T is
  // complete, so destroying the list never deletes through an incomplete
  // type.
  explicit LDB(int bAutoDelete) : m_bAutoDelete(bAutoDelete), m_pfnDelete(&DeleteElement) {}
  LDB(const LDB&) = delete;
  ~LDB() override { RemoveAll(); }

  // Empties the list, deleting the non-null elements when it owns them.
  void RemoveAll() {
    if (m_bAutoDelete) {
      assert(m_pfnDelete && "owning flag set on a list made without a deleter");
      if (m_pfnDelete)
        for (int i = 0; i < this->GetSize(); ++i)
          if (T* p = this->GetAt(i)) m_pfnDelete(p);
    }
    CPtrArray::RemoveAll();
    m_pIndex.reset();
  }

  // Empties this list, then takes src's elements in order: copies made by
  // LDBElementFactory<T> and T::operator= when owning, the pointers
  // themselves otherwise. Returns the number of elements taken.
  int operator=(const LDB& src) {
    if (&src == this) return this->GetSize();
    RemoveAll();
    for (int i = 0; i < src.GetSize(); ++i) {
      T* element = src.GetAt(i);
      if (m_bAutoDelete && element) {
        T* copy = LDBElementFactory<T>::Create();
        *copy = *element;
        this->Add(copy);
      } else {
        this->Add(element);
      }
    }
    return src.GetSize();
  }

  // Makes room for n elements in all, so that appending up to that many
  // allocates nothing; the elements and their index stay as they are.
  void Reserve(int n) {
    if (n > 0) this->m_v.reserve(static_cast<std::size_t>(n));
  }

  // Removes the first occurrence of p: 1 when one was removed, else 0.
  int Remove(const T* p) {
    const int i = Find(p);
    if (i < 0) return 0;
    if (m_nDeferDepth > 0) {
      // Taken out by EndDeferredRemovals in one pass: the slot keeps its
      // place meanwhile, so the positions of the others stay true.
      bool inStep = m_pIndex && m_nIndexChanges == this->Changes() && !m_pIndex->HasDuplicates();
      if (inStep) m_pIndex->Erase(p);
      CPtrArray::SetAt(i, RemovedMark());
      if (inStep) m_nIndexChanges = this->Changes();
      ++m_nDeferred;
      return 1;
    }
    RemoveAt(i);
    return 1;
  }

  // Index of the first occurrence of p, or -1.
  int Find(const T* p) const {
    const int n = this->GetSize();
    if (n >= kIndexFrom) {
      if (m_pIndex && m_nIndexChanges == this->Changes())
        return static_cast<int>(m_pIndex->Find(p));
      // Scans have cost about what building the index costs (a table entry
      // costs some kScanStepsPerEntry scan steps): build it. The builds
      // then cost at most what plain scans would have.
      if (m_nScanned >= kScanStepsPerEntry * static_cast<std::int64_t>(n)) {
        BuildIndex();
        return static_cast<int>(m_pIndex->Find(p));
      }
    }
    const void* const* data = static_cast<const CPtrArray*>(this)->GetData();
    for (int i = 0; i < n; ++i)
      if (data[i] == p) {
        m_nScanned += i + 1;
        return i;
      }
    m_nScanned += n;
    return -1;
  }

  // The list's own changes that keep the index in step: appending, and
  // taking elements off either end.
  int Add(T* p) {
    const bool inStep = m_pIndex && m_nIndexChanges == this->Changes();
    const int i = CPtrArray::Add(p);
    if (inStep) {
      m_pIndex->Note(p, i);
      m_nIndexChanges = this->Changes();
    }
    return i;
  }
  // Takes nCount elements out from index i, as the array does.
  void RemoveAt(int i, int nCount = 1) {
    const int n = this->GetSize();
    bool inStep = m_pIndex && m_nIndexChanges == this->Changes() && !m_pIndex->HasDuplicates();
    if (inStep && i + nCount == n) {
      for (int k = i; k < n; ++k) m_pIndex->Erase(this->GetAt(k));
    } else if (inStep && i == 0 && nCount == 1) {
      m_pIndex->Erase(this->GetAt(0));
      m_pIndex->ShiftDown();
    } else {
      inStep = false;
    }
    CPtrArray::RemoveAt(i, nCount);
    if (inStep) m_nIndexChanges = this->Changes();
  }

  // Between these two calls Remove leaves each removed slot in place and
  // the end takes them all out in one pass, keeping the order of the rest:
  // deleting a whole drawing takes thousands of entries out of a long
  // registry. Nothing but Remove and Find may use the list meanwhile.
  void BeginDeferredRemovals() { ++m_nDeferDepth; }
  void EndDeferredRemovals() {
    if (--m_nDeferDepth > 0 || m_nDeferred == 0) return;
    m_nDeferred = 0;
    int kept = 0;
    const int n = this->GetSize();
    for (int i = 0; i < n; ++i)
      if (static_cast<const void*>(this->GetAt(i)) != RemovedMark())
        CPtrArray::SetAt(kept++, this->GetAt(i));
    CPtrArray::SetSize(kept);
    m_pIndex.reset();
  }

  int m_bAutoDelete = 0;  // 1: the list owns its elements

 private:
  // Shorter lists are scanned: a scan of a few pointers beats a table.
  static constexpr int kIndexFrom = 32;
  static constexpr int kScanStepsPerEntry = 16;

  static void DeleteElement(T* p) { delete p; }
  // The mark a deferred removal leaves in its slot: the list's own
  // address, where no element can live.
  T* RemovedMark() const { return reinterpret_cast<T*>(const_cast<LDB*>(this)); }
  void BuildIndex() const {
    if (!m_pIndex) m_pIndex = std::make_unique<quorl::detail::PointerPositions>();
    const int n = this->GetSize();
    m_pIndex->Clear(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) m_pIndex->Note(this->GetAt(i), i);
    m_nIndexChanges = this->Changes();
    m_nScanned = 0;
  }

  void (*m_pfnDelete)(T*) = nullptr;
  // The index and the change count of the list it matches.
  mutable std::unique_ptr<quorl::detail::PointerPositions> m_pIndex;
  mutable std::uint64_t m_nIndexChanges = 0;
  // Elements scanned by Find since the index was last built.
  mutable std::int64_t m_nScanned = 0;
  int m_nDeferDepth = 0;
  int m_nDeferred = 0;
};
