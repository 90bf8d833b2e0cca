# cmake -DGROFF=groff -DPAGE=page.1 -DWIDTH=columns -P RenderManualPage.cmake
# Fails when groff, with every warning enabled, writes anything on standard error or renders the
# page (as plain text: no bold by overstriking) without its sections.
execute_process(
  COMMAND ${GROFF} -ww -man -Tutf8 -P-cbou -rLL=${WIDTH}n ${PAGE}
  OUTPUT_VARIABLE text ERROR_VARIABLE warnings RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff (status ${status}) on ${PAGE}:\n${warnings}")
endif()
foreach(section NAME SYNOPSIS DESCRIPTION OPTIONS OUTPUT "EXIT STATUS" FILES EXAMPLES)
  string(FIND "${text}" "\n${section}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the rendered page has no section ${section}:\n${text}")
  endif()
endforeach()
