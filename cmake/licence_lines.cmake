# SPDX-License-Identifier: MIT
# Every source file of the project opens with its licence line
# (tools/spdx_headers.sh adds it; the check lists files without it).
if(TARVENOX_TESTS AND NOT CMAKE_CROSSCOMPILING AND NOT EMSCRIPTEN)
  add_test(NAME SourceFiles.EachCarriesTheLicenceLine
           COMMAND bash ${CMAKE_SOURCE_DIR}/tools/spdx_headers.sh --check)
  set_tests_properties(SourceFiles.EachCarriesTheLicenceLine PROPERTIES SKIP_RETURN_CODE 77 LABELS host)
endif()
