# The host SDK: the headers a host includes, the automation layer it links
# (Variant, Dispatch, CreateObject) as DriveTools::host, and the CMake package
# that finds both:
#
#   find_package(DriveTools CONFIG REQUIRED)
#   target_link_libraries(app PRIVATE DriveTools::host)
#
# The catalog and the address tool are not linked: a host loads them by ProgID
# from the tools root's ConversionTools/ (docs/automation.md).
include(CMakePackageConfigHelpers)

set(DT_INCLUDE_DIR "${DT_ROOT_DIR}include/DriveTools")
set(DT_CMAKE_DIR "${DT_ROOT_DIR}lib/cmake/DriveTools")

# Includes name their folder ("host/dispatch.h"), as inside the project.
install(DIRECTORY host/ DESTINATION "${DT_INCLUDE_DIR}/host" FILES_MATCHING PATTERN "*.h")
install(FILES automation/object_factory.h automation/dispatch_table.h automation/xml_nodes.h
  DESTINATION "${DT_INCLUDE_DIR}/automation")
# The automation headers speak in the house's result shape and case rule.
install(FILES base/result.h base/ignore_case.h DESTINATION "${DT_INCLUDE_DIR}/base")

set_target_properties(automation PROPERTIES EXPORT_NAME host)
# base comes along as the automation layer's own dependency (results, case
# rules); hosts link DriveTools::host alone.
install(TARGETS automation base EXPORT DriveToolsTargets
  ARCHIVE DESTINATION "${DT_ROOT_DIR}lib"
  INCLUDES DESTINATION "${DT_INCLUDE_DIR}")
install(EXPORT DriveToolsTargets NAMESPACE DriveTools:: DESTINATION "${DT_CMAKE_DIR}")

configure_package_config_file(cmake/DriveToolsConfig.cmake.in
  "${CMAKE_BINARY_DIR}/sdk/DriveToolsConfig.cmake"
  INSTALL_DESTINATION "${DT_CMAKE_DIR}")
# A host built for 1.x keeps working with any later 1.x.
write_basic_package_version_file("${CMAKE_BINARY_DIR}/sdk/DriveToolsConfigVersion.cmake"
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES "${CMAKE_BINARY_DIR}/sdk/DriveToolsConfig.cmake"
              "${CMAKE_BINARY_DIR}/sdk/DriveToolsConfigVersion.cmake"
  DESTINATION "${DT_CMAKE_DIR}")
