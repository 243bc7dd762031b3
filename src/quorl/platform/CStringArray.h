// CStringArray: the class library's growable array of strings.
#pragma once

#include <quorl/platform/CString.h>
#include <quorl/platform/array_base.h>

class CStringArray : public quorl::detail::MfcArray<CString, const CString&> {};
