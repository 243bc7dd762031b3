# Script mode: lists the dynamic symbols libquorl.so defines (LIBRARY) and
# fails on one outside the public interface: each must be a free function
# or variable of the global namespace, a member of an L- or C-prefixed
# class, or in namespace quorl but not quorl::detail. A standard-library
# instantiation ("void std::vector<...>::_M_realloc_insert") or an internal
# fails. A few members every host calls must be there, so a version script
# that hides too much fails too.
execute_process(COMMAND nm -D --defined-only -C ${LIBRARY}
                RESULT_VARIABLE rc OUTPUT_VARIABLE listing ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed: ${err}")
endif()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

set(unexpected "")
set(count 0)
foreach(line IN LISTS lines)
  # "<address> <type> <name>[@@version]"; the version node itself is "A".
  if(NOT line MATCHES "^[0-9a-f]+ ([A-Za-z]) (.*)$" OR CMAKE_MATCH_1 STREQUAL "A")
    continue()
  endif()
  math(EXPR count "${count} + 1")
  set(symbol "${CMAKE_MATCH_2}")
  string(REGEX REPLACE "@@?[A-Z0-9_]+$" "" name "${symbol}")
  # Type information of a function type ("typeinfo for LPoint (LRgn const&)")
  # names no entity of the library: clang's function sanitizer emits one for
  # every function type an instrumented build uses.
  if(name MATCHES "^typeinfo (name )?for .*\\)$")
    continue()
  endif()
  string(REGEX REPLACE "^(vtable|typeinfo|typeinfo name|VTT|guard variable) for " "" name "${name}")
  string(REGEX REPLACE "^(non-)?virtual thunk to " "" name "${name}")
  # The entity's own name: before its parameter list, template arguments dropped.
  string(REGEX REPLACE "\\(.*$" "" name "${name}")
  string(REGEX REPLACE "<.*>" "" name "${name}")
  if(NOT name MATCHES "::")
    if(name MATCHES " ")  # a return type: a template function's instantiation
      list(APPEND unexpected "${symbol}")
    endif()
  elseif(name MATCHES "^quorl::detail::" OR
         NOT name MATCHES "^(quorl|[LC][A-Z][A-Za-z0-9_]*)::")
    list(APPEND unexpected "${symbol}")
  endif()
endforeach()

if(unexpected)
  list(LENGTH unexpected n)
  list(JOIN unexpected "\n  " shown)
  message(FATAL_ERROR "${n} of ${count} exported symbols are outside the public interface:\n  ${shown}")
endif()
foreach(required "LLayer::SaveToFileEx" "AfxTellDllLayerArray" "quorl::CreateMemoryFile"
                 "typeinfo for LRgn" "OpenGLInit")
  string(FIND "${listing}" "${required}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "libquorl.so does not export ${required}")
  endif()
endforeach()
message(STATUS "${count} exported symbols, all in the public interface")
