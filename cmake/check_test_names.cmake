# Fails when a test program lists a case named by a dump of its parameter's
# bytes: such a name differs from build to build, so a failure cannot be
# found again. Run as: cmake -P check_test_names.cmake -- PROGRAM...
set(programs "")
set(after_marker FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(after_marker)
    list(APPEND programs "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(after_marker TRUE)
  endif()
endforeach()
foreach(program IN LISTS programs)
  execute_process(COMMAND ${program} --gtest_list_tests
    OUTPUT_VARIABLE listed RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${program} --gtest_list_tests failed (${status})")
  endif()
  string(REGEX MATCHALL "[^\n]*-byte object <[^\n]*" dumps "${listed}")
  if(dumps)
    list(JOIN dumps "\n" shown)
    message(FATAL_ERROR "${program}: cases named by the bytes of their parameter "
      "(give its type a PrintTo and the suite a name generator, tests/harness/case_names.h):\n${shown}")
  endif()
endforeach()
