# The README of the installed tree: the project's README without the sections that are
# about the source tree (its two commands, what is where in it, the golden reports and
# fuzzing), and with its links to docs/ made links to the documents beside it, so that
# the installed documents point only to installed files.
set(kds_source_tree_sections "Two commands" "What is here" "Golden reports" "Fuzzing")

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md)
file(READ ${PROJECT_SOURCE_DIR}/README.md kds_readme)
foreach(section IN LISTS kds_source_tree_sections)
  string(FIND "${kds_readme}" "\n## ${section}\n" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "README.md has no section \"${section}\" to leave out of the installed README")
  endif()
  math(EXPR after "${start} + 1")
  string(SUBSTRING "${kds_readme}" ${after} -1 rest)
  string(FIND "${rest}" "\n## " length)
  string(SUBSTRING "${kds_readme}" 0 ${start} head)
  if(length EQUAL -1)
    set(kds_readme "${head}\n")
  else()
    math(EXPR tail_start "${after} + ${length}")
    string(SUBSTRING "${kds_readme}" ${tail_start} -1 tail)
    set(kds_readme "${head}${tail}")
  endif()
endforeach()
string(REPLACE "](docs/" "](" kds_readme "${kds_readme}")
file(WRITE ${PROJECT_BINARY_DIR}/installed/README.md "${kds_readme}")
