# Tests of the template generator: one binary, registered as one ctest test.
dt_add_test(par2ztt_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/test_support.cc
    ${CMAKE_CURRENT_LIST_DIR}/arguments_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/conversion_config_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/destination_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/template_document_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/merge_auxiliary_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/catalog_cache_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/run_process_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/follow_up_steps_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/convert_par_file_test.cc
  LIBS par2ztt_core)
