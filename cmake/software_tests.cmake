# SPDX-License-Identifier: MIT
# The software unit's tests: the sine test links MPFR, and the target
# software_long_run runs the long checks on demand (about 10^9 differential
# cases and every single through load and store, then every single below
# pi/4 against MPFR), over all cores. The test targets are made after this
# file is read, hence the deferred call.
function(tarvenox_software_tests)
  if(TARGET software_sine_test)
    target_link_libraries(software_sine_test PRIVATE mpfr gmp)
  endif()
  if(TARGET software_differential_x87_test AND TARGET software_sine_test)
    add_custom_target(software_long_run
      COMMAND ${CMAKE_COMMAND} -E env TARVENOX_LONG=1 $<TARGET_FILE:software_differential_x87_test>
      COMMAND ${CMAKE_COMMAND} -E env TARVENOX_LONG=1 $<TARGET_FILE:software_sine_test> --gtest_filter=*EverySingle*
      DEPENDS software_differential_x87_test software_sine_test
      USES_TERMINAL)
  endif()
endfunction()
cmake_language(DEFER CALL tarvenox_software_tests)
