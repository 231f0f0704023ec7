# XML document and node cursor, paths, reading and atomic writing of files.
target_sources(outside PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/atomic_file.cc
  ${CMAKE_CURRENT_LIST_DIR}/ko_xml.cc
  ${CMAKE_CURRENT_LIST_DIR}/path.cc
  ${CMAKE_CURRENT_LIST_DIR}/read_file.cc)

dt_add_test(outside_support_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/atomic_file_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/ko_xml_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/path_test.cc
  LIBS outside)
