// CArray<TYPE, ARG_TYPE>: the class library's growable array of values.
#pragma once

#include <quorl/platform/array_base.h>

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public quorl::detail::MfcArray<TYPE, ARG_TYPE> {};
