// LDB<T>: the typed pointer list of the drawing model. An owning list
// deletes its elements when emptied or destroyed and copies them deeply; a
// non-owning list only references them. Layers' containers, the process-wide
// texture and surface registries and the links between objects are LDBs.
#pragma once

#include <quorl/platform/CPtrArray.h>

template <class T>
class LDB : public CTypedPtrArray<CPtrArray, T*> {
 public:
  explicit LDB(int bAutoDelete = 0) : m_bAutoDelete(bAutoDelete) {}
  LDB(const LDB&) = delete;
  ~LDB() override { RemoveAll(); }

  // Empties the list, deleting the elements when it owns them.
  void RemoveAll() {
    if (m_bAutoDelete) {
      for (int i = 0; i < this->GetSize(); ++i) delete this->GetAt(i);
    }
    CPtrArray::RemoveAll();
  }

  // Empties this list, then takes src's elements in order: copies made by
  // default construction and T::operator= when owning, the pointers
  // themselves otherwise. Returns the number of elements taken.
  int operator=(const LDB& src) {
    if (&src == this) return this->GetSize();
    RemoveAll();
    for (int i = 0; i < src.GetSize(); ++i) {
      T* element = src.GetAt(i);
      if (m_bAutoDelete && element) {
        T* copy = new T();
        *copy = *element;
        this->Add(copy);
      } else {
        this->Add(element);
      }
    }
    return src.GetSize();
  }

  // Removes the first occurrence of p: 1 when one was removed, else 0.
  int Remove(T* p) {
    const int i = Find(p);
    if (i < 0) return 0;
    this->RemoveAt(i);
    return 1;
  }

  // Index of the first occurrence of p, or -1.
  int Find(const T* p) const {
    for (int i = 0; i < this->GetSize(); ++i)
      if (this->GetAt(i) == p) return i;
    return -1;
  }

  int m_bAutoDelete;
};
