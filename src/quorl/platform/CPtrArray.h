// CPtrArray, the class library's array of untyped pointers, and
// CTypedPtrArray, its typed face. Neither owns what it points to.
#pragma once

#include <quorl/platform/array_base.h>

class CPtrArray : public quorl::detail::MfcArray<void*, void*> {};

// TYPE is a pointer type. The typed accessors reinterpret the base's
// void* slots, as the class library's template does.
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
 public:
  TYPE GetAt(int i) const { return static_cast<TYPE>(BASE_CLASS::GetAt(i)); }
  TYPE& ElementAt(int i) { return reinterpret_cast<TYPE&>(BASE_CLASS::ElementAt(i)); }
  TYPE& operator[](int i) { return ElementAt(i); }
  TYPE operator[](int i) const { return GetAt(i); }
  void SetAt(int i, TYPE p) { BASE_CLASS::SetAt(i, p); }
  void SetAtGrow(int i, TYPE p) { BASE_CLASS::SetAtGrow(i, p); }
  int Add(TYPE p) { return BASE_CLASS::Add(p); }
  void InsertAt(int i, TYPE p, int nCount = 1) { BASE_CLASS::InsertAt(i, p, nCount); }
  TYPE* GetData() { return reinterpret_cast<TYPE*>(BASE_CLASS::GetData()); }
};
