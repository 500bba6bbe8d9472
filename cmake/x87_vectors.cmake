# SPDX-License-Identifier: MIT
# The real x87's test vectors for machines without one. On an x87 machine the
# tool x87_vectors writes them (target x87_vector_files, into x87-vectors/ of
# the build, on demand); a build for another machine reads them from the
# folder TARVENOX_X87_VECTORS names (scripts/arm64.sh makes it in the host
# build), and its number_reference_vectors_test compares them all
# (tests/CMakeLists.txt).
set(TARVENOX_X87_VECTORS "" CACHE PATH "Folder of the x87's test vectors that the software unit must match")
if(TARVENOX_HAS_X87)
  add_executable(x87_vectors EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tools/x87_vectors.cpp)
  target_include_directories(x87_vectors PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(x87_vectors PRIVATE tarvenox_number Threads::Threads)
  add_custom_target(x87_vector_files
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/x87-vectors
    COMMAND x87_vectors ${CMAKE_BINARY_DIR}/x87-vectors
    DEPENDS x87_vectors
    COMMENT "Writing the x87's test vectors"
    VERBATIM)
endif()
