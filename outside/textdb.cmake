# Text database, tokenizers, resources and error reports of the outside library.
target_sources(outside PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/encoding.cc
  ${CMAKE_CURRENT_LIST_DIR}/memo_db.cc
  ${CMAKE_CURRENT_LIST_DIR}/number_text.cc
  ${CMAKE_CURRENT_LIST_DIR}/parser.cc
  ${CMAKE_CURRENT_LIST_DIR}/program_error.cc
  ${CMAKE_CURRENT_LIST_DIR}/record_line.cc
  ${CMAKE_CURRENT_LIST_DIR}/resources.cc
  ${CMAKE_CURRENT_LIST_DIR}/text_db.cc
  ${CMAKE_CURRENT_LIST_DIR}/tok_string.cc)

dt_add_test(outside_textdb_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/encoding_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/memo_db_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/number_text_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/parser_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/program_error_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/record_line_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/text_db_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/tok_string_test.cc
  LIBS outside)
