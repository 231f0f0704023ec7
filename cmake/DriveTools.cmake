# Shared build rules: warnings, sanitizers, tests and fuzz targets.

set(DT_SANITIZER_LOG_DIR ${CMAKE_BINARY_DIR}/sanitizer-logs)

# Which twin of each platform seam is built: foo_posix.cc or foo_win32.cc.
if(WIN32)
  set(DT_PLATFORM win32)
else()
  set(DT_PLATFORM posix)
endif()

if(DT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Our own code is warning-free; third-party headers come in as system headers.
function(dt_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
                         -Wno-unused-parameter)
  # GCC 12 at -O3 reports overlapping memcpy inside std::string's own
  # concatenation (GCC bug 105329): a false alarm about library code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# Every process a test starts (children included) writes sanitizer reports
# into one folder; scripts/test.sh fails when that folder is not empty.
set(DT_TEST_ENVIRONMENT
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1:log_path=${DT_SANITIZER_LOG_DIR}/asan:log_exe_name=1"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:log_path=${DT_SANITIZER_LOG_DIR}/ubsan:log_exe_name=1"
  "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0"
  "QT_QPA_PLATFORM=offscreen"
  "DT_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
  "DT_BINARY_DIR=${CMAKE_BINARY_DIR}")

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsTests.cmake)
endif()

# dt_add_test(NAME SOURCES a_test.cc ... LIBS lib ... [LABELS gui])
# One GoogleTest binary, registered with ctest as one test, with the shared
# test support (testing/, target testkit) linked in.
function(dt_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(WIN32)
    dt_windows_test_sources(T_SOURCES ${T_SOURCES})
  endif()
  add_executable(${name} ${T_SOURCES})
  dt_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} testkit GTest::gtest GTest::gtest_main
                        GTest::gmock Threads::Threads)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set(environment ${DT_TEST_ENVIRONMENT})
  if(WIN32 AND DT_WINDOWS_SKIPPED_${name})
    list(JOIN DT_WINDOWS_SKIPPED_${name} ":" skipped)
    list(APPEND environment "GTEST_FILTER=-${skipped}")
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${environment}"
    TIMEOUT ${T_TIMEOUT}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# dt_add_fuzzer(NAME SOURCES f.cc ... LIBS lib ...)
# Built only with -DDT_FUZZ=ON and clang: a libFuzzer binary. The libraries it
# links must be built with the same instrumentation, so a fuzz build dir sets
# DT_FUZZ for the whole tree (see scripts/fuzz.sh).
function(dt_add_fuzzer name)
  if(NOT DT_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

if(DT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "DT_FUZZ needs clang (CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Qt targets: moc and uic run only where Qt is used.
function(dt_qt_target target)
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOUIC ON)
endfunction()
