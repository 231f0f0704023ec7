# The Debian package, made by `cpack -G DEB` from the install rules of a build
# folder configured with -DDT_INSTALL_LAYOUT=system (README: Installing).
set(DT_PACKAGE_MAINTAINER "DriveTools maintainers <drivetools@example.com>"
  CACHE STRING "Maintainer field of the Debian package")

# Debian wants a copyright file, a changelog and the overrides beside the
# package's documentation; /usr/share/doc is the system's, whatever the layout.
string(TIMESTAMP DT_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(packaging/debian/changelog.in "${CMAKE_BINARY_DIR}/package/changelog" @ONLY)
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/package/changelog.gz"
  COMMAND gzip -9nkf "${CMAKE_BINARY_DIR}/package/changelog"
  DEPENDS "${CMAKE_BINARY_DIR}/package/changelog"
  VERBATIM)
add_custom_target(package_files ALL DEPENDS "${CMAKE_BINARY_DIR}/package/changelog.gz")
install(FILES packaging/debian/copyright "${CMAKE_BINARY_DIR}/package/changelog.gz"
  DESTINATION "${DT_DOC_DIR}")
if(DT_INSTALL_LAYOUT STREQUAL "system")
  install(FILES packaging/debian/lintian-overrides
    DESTINATION "${DT_SHARE_DIR}/lintian/overrides" RENAME drivetools)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME drivetools)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${DT_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# A host built against the SDK also needs these.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cmake, g++, libpugixml-dev")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "engineering tools for industrial drives")
# CPack indents the description and marks its empty lines for the control
# file; it does not wrap them.
set(CPACK_PACKAGE_DESCRIPTION "Converters of drive parameter files into device templates and
configurations (par2ztt, par2zte, par2zttW), the device catalog
(devicecatalog), the KLD58 firmware downloader (KLD58_Downloader,
kld58-download), the network address tool (nodeaddr), simulators to try them
without hardware, and the SDK a host application builds against.

The tools root is installed in /opt/drivetools; the programs are on PATH
through /usr/bin. Set VADAVURADIZA to the tools root before using them:
export VADAVURADIZA=/opt/drivetools, or name a tools root of your own that
links /opt/drivetools/ConversionTools (see /usr/share/doc/drivetools).")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_BINARY_DIR}/package/CPackProject.cmake")
file(WRITE "${CPACK_PROJECT_CONFIG_FILE}" "
if(NOT \"${DT_INSTALL_LAYOUT}\" STREQUAL \"system\")
  # cpack shows a FATAL_ERROR text only with --verbose; SEND_ERROR stops it too.
  message(SEND_ERROR \"The Debian package needs a build folder configured with -DDT_INSTALL_LAYOUT=system\")
endif()
")
include(CPack)
