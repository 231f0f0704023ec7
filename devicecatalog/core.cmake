# Catalog core: template preprocessor, model, builder, cache and log. No GUI;
# the automation object, the shared library and the tool link it.
add_library(devicecatalog_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/catalog.cc
  ${CMAKE_CURRENT_LIST_DIR}/catalog_cache.cc
  ${CMAKE_CURRENT_LIST_DIR}/catalog_log.cc
  ${CMAKE_CURRENT_LIST_DIR}/catalog_services.cc
  ${CMAKE_CURRENT_LIST_DIR}/category.cc
  ${CMAKE_CURRENT_LIST_DIR}/category_scan.cc
  ${CMAKE_CURRENT_LIST_DIR}/device.cc
  ${CMAKE_CURRENT_LIST_DIR}/device_version.cc
  ${CMAKE_CURRENT_LIST_DIR}/element.cc
  ${CMAKE_CURRENT_LIST_DIR}/find_files.cc
  ${CMAKE_CURRENT_LIST_DIR}/preprocessor.cc)
target_include_directories(devicecatalog_core PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(devicecatalog_core PUBLIC pugixml::pugixml PRIVATE outside)
dt_warnings(devicecatalog_core)

dt_add_test(devicecatalog_core_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/catalog_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/catalog_log_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/core_test_support.cc
    ${CMAKE_CURRENT_LIST_DIR}/find_files_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/preprocessor_test.cc
  LIBS devicecatalog_core)
# Inputs the fuzzer found faults with are replayed from its seed folder.
target_compile_definitions(devicecatalog_core_test PRIVATE
  PREPROCESSOR_SEEDS_DIR="${CMAKE_CURRENT_LIST_DIR}/preprocessor_fuzz_seeds")

# Feeds arbitrary bytes to the preprocessor as a template (with two include
# files beside it) and parses the result.
dt_add_fuzzer(preprocessor_fuzz
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/preprocessor_fuzz.cc
  LIBS devicecatalog_core)
