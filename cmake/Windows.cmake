# The dependencies of the Windows cross build, which has no Debian packages
# for the target: pugixml from third_party/, GoogleTest built from Debian's
# googletest sources, CLI11's headers (header-only) from the build machine.
# Every program and library is linked statically against the compiler's
# runtime (libgcc, libstdc++, winpthread), so each runs without DLLs.

add_link_options(-static -static-libgcc -static-libstdc++)
# Windows names a library DeviceCatalog.dll, without the "lib" of POSIX.
set(CMAKE_SHARED_LIBRARY_PREFIX "")
set(CMAKE_SHARED_MODULE_PREFIX "")
# Unicode entry points and declarations from Windows 7 on (job objects,
# GetFileInformationByHandleEx).
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

# Console code page and line ends, set up before main in every program and
# test binary; not in a DLL, whose host owns the console.
add_library(dt_windows_startup OBJECT ${PROJECT_SOURCE_DIR}/base/windows_startup_win32.cc)
link_libraries(
  "$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:$<TARGET_OBJECTS:dt_windows_startup>>")

add_library(pugixml STATIC ${PROJECT_SOURCE_DIR}/third_party/pugixml/pugixml.cpp)
target_include_directories(pugixml SYSTEM PUBLIC ${PROJECT_SOURCE_DIR}/third_party/pugixml)
add_library(pugixml::pugixml ALIAS pugixml)

set(DT_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for the cross build")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${DT_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# /usr/include as a whole would shadow the cross compiler's C library
# headers, so only CLI11's folder is linked into the include path.
set(DT_CLI11_INCLUDE ${CMAKE_BINARY_DIR}/cli11-include)
file(MAKE_DIRECTORY ${DT_CLI11_INCLUDE})
file(CREATE_LINK /usr/include/CLI ${DT_CLI11_INCLUDE}/CLI SYMBOLIC)
include_directories(SYSTEM ${DT_CLI11_INCLUDE})

# The tests run under Wine on the build machine (scripts/wine-run.sh keeps
# one Wine prefix inside the build folder).
if(NOT CMAKE_HOST_WIN32)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh ${CMAKE_BINARY_DIR}/wine-prefix)
endif()
