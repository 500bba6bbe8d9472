# The software sine is checked against MPFR: its test links libmpfr. The test
# targets are made after this file is read, hence the deferred call.
function(tarvenox_link_software_sine_test)
  if(TARGET software_sine_test)
    target_link_libraries(software_sine_test PRIVATE mpfr gmp)
  endif()
endfunction()
cmake_language(DEFER CALL tarvenox_link_software_sine_test)
