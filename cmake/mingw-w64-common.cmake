# What both mingw-w64 toolchain files share; DT_MINGW_TRIPLET names the
# target. Libraries and headers come from the cross sysroot only, never from
# the build machine's /usr.
set(CMAKE_C_COMPILER ${DT_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DT_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${DT_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${DT_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
