// LDB<T>: the typed pointer list of the drawing model, with an owning flag.
#pragma once

#include <quorl/platform/CPtrArray.h>

#include <cassert>

// A list of T*. When it owns its elements (m_bAutoDelete non-zero) it
// deletes every non-null element when it is destroyed; otherwise it only
// references them.
//
// The deleter is captured by the owning constructor, where T is a complete
// type, so a non-owning list of a class that is only declared (a point's
// list of curve links, say) can be destroyed where that class is unknown.
template <class T>
class LDB : public CTypedPtrArray<CPtrArray, T*> {
 public:
  // A list that references its elements and never owns them.
  LDB() = default;
  explicit LDB(int bAutoDelete) : m_bAutoDelete(bAutoDelete), m_pfnDelete(&DeleteElement) {}
  ~LDB() override {
    if (m_bAutoDelete) {
      // Only a list made with LDB(int) knows how to delete its elements.
      assert(m_pfnDelete && "owning flag set on a list made without a deleter");
      if (m_pfnDelete)
        for (int i = 0; i < this->GetSize(); ++i)
          if (T* p = this->GetAt(i)) m_pfnDelete(p);
    }
    this->RemoveAll();
  }
  LDB(const LDB&) = delete;
  LDB& operator=(const LDB&) = delete;

  int m_bAutoDelete = 0;

 private:
  static void DeleteElement(T* p) { delete p; }
  void (*m_pfnDelete)(T*) = nullptr;
};
