# What `cmake --install` and the package copy, all in one place: the programs
# and the libraries into the tools root, the documentation and the examples,
# links that put the programs on PATH, desktop entries, manual pages and the
# host SDK. Targets are named here; the folders only build them.
#
# DT_INSTALL_LAYOUT chooses where the parts go below the install prefix:
#   root    the prefix is the tools root (cmake --install ... --prefix /opt/drivetools):
#           ConversionTools/, Catalog/, Config/ and bin/, share/, include/, lib/ beside them
#   system  the prefix is the file system's root, as in the Debian package:
#           the tools root is opt/drivetools, the links and share/ are below usr/
set(DT_INSTALL_LAYOUT "root" CACHE STRING "Install layout: root or system")
set_property(CACHE DT_INSTALL_LAYOUT PROPERTY STRINGS root system)
# Folders below the prefix, each empty or ending in "/" (a "." would count as
# a level where CMake finds the prefix from an installed file's place).
if(DT_INSTALL_LAYOUT STREQUAL "system")
  set(DT_ROOT_DIR "opt/drivetools/")
  set(DT_SYSTEM_DIR "usr/")
elseif(DT_INSTALL_LAYOUT STREQUAL "root")
  set(DT_ROOT_DIR "")
  set(DT_SYSTEM_DIR "")
else()
  message(FATAL_ERROR "DT_INSTALL_LAYOUT must be root or system, not '${DT_INSTALL_LAYOUT}'")
endif()
set(DT_PROGRAM_DIR "${DT_ROOT_DIR}ConversionTools")
set(DT_BIN_DIR "${DT_SYSTEM_DIR}bin")
set(DT_SHARE_DIR "${DT_SYSTEM_DIR}share")
set(DT_DOC_DIR "${DT_SHARE_DIR}/doc/drivetools")

# Every program a user runs. The dialog programs exist only with the GUI.
set(DT_INSTALLED_PROGRAMS
  par2ztt par2zte par-info devicecatalog kld58-download kld58-sim nodeaddr nodeaddr-sim)
set(DT_INSTALLED_LIBRARIES DeviceCatalog)
if(DT_GUI)
  list(APPEND DT_INSTALLED_PROGRAMS KLD58_Downloader par2zttW)
  list(APPEND DT_INSTALLED_LIBRARIES NodeAddr)
endif()

# par2ztt starts par2zte from the tools root's ConversionTools/, and the
# catalog tool loads the library beside it, wherever the root was copied to.
install(TARGETS ${DT_INSTALLED_PROGRAMS} ${DT_INSTALLED_LIBRARIES}
  RUNTIME DESTINATION "${DT_PROGRAM_DIR}"
  LIBRARY DESTINATION "${DT_PROGRAM_DIR}")
set_target_properties(devicecatalog PROPERTIES INSTALL_RPATH "$ORIGIN")
# The converters write templates below Catalog/ and read configurations
# from Config/.
install(DIRECTORY DESTINATION "${DT_ROOT_DIR}Catalog")
install(DIRECTORY DESTINATION "${DT_ROOT_DIR}Config")

# bin/ holds links to the programs: relative ones inside a tools root, so that
# it may be moved; absolute ones from /usr/bin to /opt, as Debian links
# between top-level folders.
set(DT_LINK_DIR "${CMAKE_BINARY_DIR}/install-links")
file(REMOVE_RECURSE "${DT_LINK_DIR}")
file(MAKE_DIRECTORY "${DT_LINK_DIR}")
if(DT_INSTALL_LAYOUT STREQUAL "system")
  set(link_to_programs "/${DT_PROGRAM_DIR}")
else()
  file(RELATIVE_PATH link_to_programs "/${DT_BIN_DIR}" "/${DT_PROGRAM_DIR}")
endif()
foreach(program IN LISTS DT_INSTALLED_PROGRAMS)
  file(CREATE_LINK "${link_to_programs}/${program}" "${DT_LINK_DIR}/${program}" SYMBOLIC)
endforeach()
install(DIRECTORY "${DT_LINK_DIR}/" DESTINATION "${DT_BIN_DIR}")

install(FILES README.md DESTINATION "${DT_DOC_DIR}")
install(DIRECTORY docs/ DESTINATION "${DT_DOC_DIR}/docs")
# The examples are a small tools root to copy (docs/layout.md); host/ among
# them is the SDK's example host.
install(DIRECTORY examples/ DESTINATION "${DT_DOC_DIR}/examples")

if(DT_GUI)
  install(FILES packaging/desktop/KLD58_Downloader.desktop packaging/desktop/par2zttW.desktop
    DESTINATION "${DT_SHARE_DIR}/applications")
  install(FILES frontend/ui/par2zttw.png DESTINATION "${DT_SHARE_DIR}/icons/hicolor/128x128/apps")
  install(FILES packaging/icons/kld58_downloader.svg
    DESTINATION "${DT_SHARE_DIR}/icons/hicolor/scalable/apps")
endif()

include(cmake/ManPages.cmake)
include(cmake/HostSdk.cmake)
include(cmake/Package.cmake)

# Everything the install copies, for build folders that build only that
# (scripts/demo.sh, scripts/test-install.sh): `cmake --build B --target installables`.
add_custom_target(installables DEPENDS ${DT_INSTALLED_PROGRAMS} ${DT_INSTALLED_LIBRARIES}
  automation man_pages package_files)
