# Build helpers shared by every layer. Sources are globbed per directory
# (CONFIGURE_DEPENDS) so that new files are picked up by the next build.

function(vx_library name)
  cmake_parse_arguments(VX "" "" "DIRS;EXCLUDE;DEPS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS VX_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(excluded IN LISTS VX_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${excluded})
  endforeach()
  if(NOT sources)
    # An empty layer still links, so that later layers can name it.
    set(stub ${CMAKE_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "")
    set(sources ${stub})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  if(VX_DEPS)
    target_link_libraries(${name} PUBLIC ${VX_DEPS})
  endif()
endfunction()

# The names the catalogue source gives its texts (`KEY Name "TEXT"`) as the
# enumerators of `enum class Msg` in catalogue/messages.h, for `target` and
# what links it; made again at the next build whenever the source changes.
function(vx_message_names target file)
  set(input ${CMAKE_SOURCE_DIR}/${file})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${input})
  file(STRINGS ${input} lines REGEX "^[0-9]+[ \t]+[A-Z][A-Za-z0-9]*[ \t]+\"")
  set(enumerators "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^([0-9]+)[ \t]+([A-Z][A-Za-z0-9]*)" ignored "${line}")
    string(APPEND enumerators "    ${CMAKE_MATCH_2} = ${CMAKE_MATCH_1},\n")
  endforeach()
  set(output ${CMAKE_BINARY_DIR}/generated/catalogue/messages.h)
  file(WRITE ${output}.tmp
    "// Generated from ${file}: do not edit. The catalogue's texts by name.\n"
    "#pragma once\n\n#include <cstdint>\n#include <string>\n\n"
    "#include \"catalogue/message_catalogue.h\"\n\nnamespace vx {\n\n"
    "enum class Msg : uint16_t {\n${enumerators}};\n\n"
    "inline std::string CatalogueText(Msg message) {\n"
    "    return CatalogueText(uint16_t(message));\n}\n\n}  // namespace vx\n")
  file(COPY_FILE ${output}.tmp ${output} ONLY_IF_DIFFERENT)
  file(REMOVE ${output}.tmp)
  target_include_directories(${target} PUBLIC ${CMAKE_BINARY_DIR}/generated)
endfunction()

# Compiles the bytes of a data file into `target` as
# `extern const std::string_view symbol` (namespace vx).
function(vx_embed_file target file symbol)
  set(input ${CMAKE_SOURCE_DIR}/${file})
  set(output ${CMAKE_BINARY_DIR}/embedded/${symbol}.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DSYMBOL=${symbol}
            -P ${CMAKE_SOURCE_DIR}/cmake/embed_file.cmake
    DEPENDS ${input} ${CMAKE_SOURCE_DIR}/cmake/embed_file.cmake
    COMMENT "Embedding ${file}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()

# The test harness library: in-memory screen, event injection, and the
# pseudo-terminal driver read through libvterm.
function(vx_harness)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/harness/*.cpp)
  if(NOT sources)
    return()
  endif()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(VTERM REQUIRED IMPORTED_TARGET vterm)
  add_library(vx_harness STATIC ${sources})
  target_include_directories(vx_harness PUBLIC ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(vx_harness PUBLIC vx_shell PkgConfig::VTERM GTest::gtest)
endfunction()

# One GoogleTest executable per directory under tests/ (tests/<dir>/*_test.cpp).
# Test code is built for a quick build, not for speed: without optimisation
# (the code under test keeps its own flags), and with one precompiled
# GoogleTest header shared by every test executable.
function(vx_test_code_options target)
  target_compile_options(${target} PRIVATE -O0)
  target_compile_definitions(${target} PRIVATE
    VX_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VX_BINARY_DIR="${CMAKE_BINARY_DIR}")
endfunction()

function(vx_test_header_target)
  set(source ${CMAKE_BINARY_DIR}/vx_test_pch.cpp)
  file(WRITE ${source} "")
  add_library(vx_test_pch STATIC ${source})
  target_link_libraries(vx_test_pch PUBLIC GTest::gtest)
  vx_test_code_options(vx_test_pch)
  target_precompile_headers(vx_test_pch PRIVATE <gtest/gtest.h> <string> <vector>)
endfunction()

function(vx_tests)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  # Around every test: what the suite leaves in the home or /tmp fails it.
  set(record ${CMAKE_BINARY_DIR}/suite_traces.txt)
  foreach(mode IN ITEMS before after)
    add_test(NAME SuiteTraces.${mode}
      COMMAND ${CMAKE_COMMAND} -DMODE=${mode} -DRECORD=${record}
              -P ${CMAKE_SOURCE_DIR}/cmake/suite_traces.cmake)
  endforeach()
  set_tests_properties(SuiteTraces.before PROPERTIES FIXTURES_SETUP vx_suite_traces)
  set_tests_properties(SuiteTraces.after PROPERTIES FIXTURES_CLEANUP vx_suite_traces)
  vx_harness()
  vx_test_programs()
  vx_test_header_target()
  file(GLOB dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*)
  foreach(dir IN LISTS dirs)
    if(NOT IS_DIRECTORY ${dir})
      continue()
    endif()
    get_filename_component(sub ${dir} NAME)
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*_test.cpp)
    if(NOT sources OR sub STREQUAL "harness")
      continue()
    endif()
    set(target ${sub}_tests)
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE vx_shell GTest::gtest_main)
    if(TARGET vx_harness)
      target_link_libraries(${target} PRIVATE vx_harness)
    endif()
    vx_test_code_options(${target})
    target_precompile_headers(${target} REUSE_FROM vx_test_pch)
    gtest_discover_tests(${target} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      PROPERTIES TIMEOUT 120 DISCOVERY_TIMEOUT 60 FIXTURES_REQUIRED vx_suite_traces)
    set_property(GLOBAL APPEND PROPERTY VX_TEST_TARGETS ${target})
  endforeach()
  get_property(targets GLOBAL PROPERTY VX_TEST_TARGETS)
  set(programs "")
  foreach(target IN LISTS targets)
    list(APPEND programs $<TARGET_FILE:${target}>)
  endforeach()
  add_test(NAME Build.ParameterisedCasesHaveReadableNames
    COMMAND ${CMAKE_COMMAND} -P ${CMAKE_SOURCE_DIR}/cmake/check_test_names.cmake -- ${programs})
endfunction()

# bench/<name>_bench.cpp -> one Google Benchmark executable each (or a plain
# main run by hand); those that start programs use the test harness's pty.
function(vx_benchmarks)
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*_bench.cpp)
  foreach(source IN LISTS sources)
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE vx_shell benchmark::benchmark)
    if(TARGET vx_harness)  # benchmarks that drive a program on a pseudo-terminal
      target_link_libraries(${name} PRIVATE vx_harness)
      target_compile_definitions(${name} PRIVATE VX_BINARY_DIR="${CMAKE_BINARY_DIR}")
    endif()
  endforeach()
endfunction()

# fuzz/<name>_fuzz.cpp -> one libFuzzer executable each; `fuzzers` builds all.
# The whole-shell target drives the application on the screen tests'
# in-memory console.
function(vx_fuzz_targets)
  add_custom_target(fuzzers)
  find_package(GTest REQUIRED)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*_fuzz.cpp)
  foreach(source IN LISTS sources)
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE vx_shell)
    target_compile_definitions(${name} PRIVATE VX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    # The header-only parts of the test harness (the sentinel shell).
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    if(name STREQUAL "shell_events_fuzz")
      target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/harness/screen_console.cpp)
      target_link_libraries(${name} PRIVATE GTest::gtest)
    endif()
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_dependencies(fuzzers ${name})
  endforeach()
endfunction()

# Small programs that tests drive (tests/programs/<name>/*.cpp -> <name>).
function(vx_test_programs)
  file(GLOB dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/programs/*)
  foreach(dir IN LISTS dirs)
    if(NOT IS_DIRECTORY ${dir})
      continue()
    endif()
    get_filename_component(name ${dir} NAME)
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(sources)
      add_executable(${name} ${sources})
      target_link_libraries(${name} PRIVATE vx_shell)
    endif()
  endforeach()
endfunction()

# A build tree of the programs alone configures on a system without the test
# packages: GoogleTest and Google Benchmark are hidden from find_package and
# libvterm from pkg-config.
function(vx_programs_only_configure_test)
  set(dir ${CMAKE_BINARY_DIR}/programs-only-configure)
  add_test(NAME Build.ProgramsConfigureWithoutTestPackages
    COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_LIBDIR=${dir}/no-pkg-config
            ${CMAKE_COMMAND} --fresh -S ${CMAKE_SOURCE_DIR} -B ${dir} -G ${CMAKE_GENERATOR}
            -DVX_TESTS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
            -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)
  set_tests_properties(Build.ProgramsConfigureWithoutTestPackages PROPERTIES TIMEOUT 120)
endfunction()
