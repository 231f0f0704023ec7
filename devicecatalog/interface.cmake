# The catalog automation object (CCatalogInterface, CDeviceCatalogApp), the
# shared library DeviceCatalog that exports only its factory, and the
# devicecatalog command line tool. Needs the catalog core (core.cmake).
if(NOT TARGET devicecatalog_core)
  message(STATUS "devicecatalog: core not present yet, interface skipped")
  return()
endif()

add_library(devicecatalog_interface STATIC
  ${CMAKE_CURRENT_LIST_DIR}/catalog_app.cc
  ${CMAKE_CURRENT_LIST_DIR}/catalog_interface.cc)
target_link_libraries(devicecatalog_interface PUBLIC devicecatalog_core automation)
set_target_properties(devicecatalog_interface PROPERTIES
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
dt_warnings(devicecatalog_interface)

# Everything from the static libraries stays hidden; the factory is the one
# exported symbol.
add_library(DeviceCatalog SHARED ${CMAKE_CURRENT_LIST_DIR}/device_catalog_module.cc)
target_link_libraries(DeviceCatalog PRIVATE devicecatalog_interface)
target_link_options(DeviceCatalog PRIVATE -Wl,--exclude-libs,ALL)
set_target_properties(DeviceCatalog PROPERTIES
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
dt_warnings(DeviceCatalog)

# The tool drives the catalog through the shared library, as a host does;
# only the preprocess command calls the core directly.
add_executable(devicecatalog ${CMAKE_CURRENT_LIST_DIR}/devicecatalog_tool.cc)
target_link_libraries(devicecatalog PRIVATE DeviceCatalog devicecatalog_core automation)
dt_warnings(devicecatalog)
# Installed beside the converters in the tools root; the tool finds the
# library next to itself.
set_target_properties(devicecatalog PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS devicecatalog DeviceCatalog
  RUNTIME DESTINATION ConversionTools
  LIBRARY DESTINATION ConversionTools)

dt_add_test(devicecatalog_interface_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/catalog_interface_test.cc
          ${CMAKE_CURRENT_LIST_DIR}/catalog_tool_test.cc
          ${CMAKE_CURRENT_LIST_DIR}/catalog_fixture.cc
          ${CMAKE_CURRENT_LIST_DIR}/core_test_support.cc
  LIBS devicecatalog_interface)
add_dependencies(devicecatalog_interface_test DeviceCatalog devicecatalog)
target_compile_definitions(devicecatalog_interface_test PRIVATE
  DEVICECATALOG_LIBRARY="$<TARGET_FILE:DeviceCatalog>"
  DEVICECATALOG_TOOL="$<TARGET_FILE:devicecatalog>")
