# Cross build for 64-bit Windows with Debian's mingw-w64 compilers. The posix
# thread model gives std::thread and std::mutex; the runtime is linked
# statically (cmake/Windows.cmake), so a program runs without DLLs beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(DT_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
