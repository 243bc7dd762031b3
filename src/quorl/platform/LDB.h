// LDB<T>: the typed pointer list of the drawing model. An owning list
// deletes its elements when emptied or destroyed and copies them deeply; a
// non-owning list only references them. Layers' containers, the process-wide
// texture and surface registries and the links between objects are LDBs.
#pragma once

#include <quorl/export.h>
#include <quorl/platform/CPtrArray.h>

#include <cassert>

// How an owning list makes the element that a source element is assigned
// into when the list is copied: by default construction, unless the class
// needs arguments.
template <class T>
struct LDBElementFactory {
  static T* Create() { return new T(); }
};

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

  // Removes the first occurrence of p: 1 when one was removed, else 0.
  int Remove(const T* p) {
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

  int m_bAutoDelete = 0;

 private:
  static void DeleteElement(T* p) { delete p; }
  void (*m_pfnDelete)(T*) = nullptr;
};
