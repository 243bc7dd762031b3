// The one array implementation behind CArray, CPtrArray and CStringArray:
// the class library's growable array with int indices. An index outside
// the array is a programming error and is caught by assert in debug builds.
// Every call that can change an element counts as a change (Changes()), so
// that an index kept beside the array knows when it may be out of step;
// handing out a writable element or the data pointer counts too.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace quorl::detail {

template <class TYPE, class ARG_TYPE>
class MfcArray {
 public:
  virtual ~MfcArray() = default;

  int GetSize() const { return static_cast<int>(m_v.size()); }
  std::size_t checked(int i) const {
    assert(i >= 0 && i < GetSize());
    return static_cast<std::size_t>(i);
  }
  int GetCount() const { return GetSize(); }
  int GetUpperBound() const { return GetSize() - 1; }
  bool IsEmpty() const { return m_v.empty(); }

  // New elements are value-initialised (zero for numbers and pointers).
  // The growth step is the vector's own; nGrowBy is accepted and ignored.
  void SetSize(int nNewSize, int nGrowBy = -1) {
    (void)nGrowBy;
    ++m_nChanges;
    m_v.resize(nNewSize > 0 ? static_cast<std::size_t>(nNewSize) : 0);
  }
  void FreeExtra() { m_v.shrink_to_fit(); }
  void RemoveAll() {
    ++m_nChanges;
    m_v.clear();
  }

  const TYPE& GetAt(int i) const { return m_v[checked(i)]; }
  void SetAt(int i, ARG_TYPE v) {
    ++m_nChanges;
    m_v[checked(i)] = v;
  }
  TYPE& ElementAt(int i) {
    ++m_nChanges;
    return m_v[checked(i)];
  }
  const TYPE& ElementAt(int i) const { return m_v[checked(i)]; }
  TYPE& operator[](int i) { return ElementAt(i); }
  const TYPE& operator[](int i) const { return GetAt(i); }
  TYPE* GetData() {
    ++m_nChanges;
    return m_v.data();
  }
  const TYPE* GetData() const { return m_v.data(); }

  // v may refer into this array: it is copied before the array grows.
  void SetAtGrow(int i, ARG_TYPE v) {
    assert(i >= 0);
    TYPE value = v;
    if (i >= GetSize()) SetSize(i + 1);
    ++m_nChanges;
    m_v[static_cast<std::size_t>(i)] = std::move(value);
  }
  int Add(ARG_TYPE v) {
    ++m_nChanges;
    m_v.push_back(v);
    return GetUpperBound();
  }
  // Returns the index of the first appended element.
  int Append(const MfcArray& src) {
    const int first = GetSize();
    ++m_nChanges;
    m_v.insert(m_v.end(), src.m_v.begin(), src.m_v.end());
    return first;
  }
  void Copy(const MfcArray& src) {
    ++m_nChanges;
    m_v = src.m_v;
  }

  // Inserting at or beyond the end grows the array first, as the class
  // library does.
  void InsertAt(int i, ARG_TYPE v, int nCount = 1) {
    assert(i >= 0 && nCount >= 0);
    TYPE value = v;
    if (i > GetSize()) SetSize(i);
    ++m_nChanges;
    m_v.insert(m_v.begin() + i, static_cast<std::size_t>(nCount), value);
  }
  void InsertAt(int nStart, const MfcArray* pSrc) {
    assert(nStart >= 0 && pSrc);
    if (nStart > GetSize()) SetSize(nStart);
    const std::vector<TYPE> src = pSrc->m_v;  // pSrc may be this array
    ++m_nChanges;
    m_v.insert(m_v.begin() + nStart, src.begin(), src.end());
  }
  void RemoveAt(int i, int nCount = 1) {
    assert(i >= 0 && nCount >= 0 && i + nCount <= GetSize());
    ++m_nChanges;
    m_v.erase(m_v.begin() + i, m_v.begin() + i + nCount);
  }

  // Grows with every call that could have changed an element.
  std::uint64_t Changes() const { return m_nChanges; }

 protected:
  std::vector<TYPE> m_v;
  std::uint64_t m_nChanges = 0;
};

}  // namespace quorl::detail
