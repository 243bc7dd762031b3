# Script mode: the guide (GUIDE) shows, as a block of its own, exactly what
# each example prints (EXAMPLES_DIR/<name>.expected, which the examples'
# tests compare with the programs' output), so the two cannot drift apart.
file(READ ${GUIDE} guide)
file(GLOB expected_files ${EXAMPLES_DIR}/*.expected)
if(NOT expected_files)
  message(FATAL_ERROR "no expected outputs in ${EXAMPLES_DIR}")
endif()
foreach(file IN LISTS expected_files)
  file(READ ${file} expected)
  string(FIND "${guide}" "```\n${expected}```\n" at)
  if(at EQUAL -1)
    get_filename_component(name ${file} NAME_WE)
    message(FATAL_ERROR "the guide does not show what examples/${name} prints:\n${expected}")
  endif()
endforeach()
