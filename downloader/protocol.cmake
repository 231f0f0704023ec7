# The download protocol, the S-record reader and the drive's side of the
# protocol: plain C++ without I/O, shared by the link, the tools and tests.
add_library(downloader_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/status.cc
  ${CMAKE_CURRENT_LIST_DIR}/download_file.cc
  ${CMAKE_CURRENT_LIST_DIR}/srecord_reader.cc
  ${CMAKE_CURRENT_LIST_DIR}/wire.cc
  ${CMAKE_CURRENT_LIST_DIR}/protocol.cc
  ${CMAKE_CURRENT_LIST_DIR}/drive_model.cc
  ${CMAKE_CURRENT_LIST_DIR}/sim_options.cc)
target_include_directories(downloader_core PUBLIC ${CMAKE_CURRENT_LIST_DIR})
dt_warnings(downloader_core)

dt_add_test(downloader_protocol_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/srecord_reader_test.cc
          ${CMAKE_CURRENT_LIST_DIR}/protocol_test.cc
          ${CMAKE_CURRENT_LIST_DIR}/drive_model_test.cc
          ${CMAKE_CURRENT_LIST_DIR}/kld58_sim_test.cc
          ${CMAKE_CURRENT_LIST_DIR}/loopback_test_link.cc
          ${CMAKE_CURRENT_LIST_DIR}/srecord_writer.cc
  LIBS downloader_core)

# The drive simulator: a KLD58 on a pseudo-terminal (or a given device).
add_executable(kld58-sim ${CMAKE_CURRENT_LIST_DIR}/kld58_sim.cc)
target_link_libraries(kld58-sim PRIVATE downloader_core)
dt_warnings(kld58-sim)
target_compile_definitions(downloader_protocol_test PRIVATE
                           KLD58_SIM_PATH="$<TARGET_FILE:kld58-sim>"
                           KLD58_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
add_dependencies(downloader_protocol_test kld58-sim)

dt_add_fuzzer(srecord_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/srecord_fuzz.cc LIBS downloader_core)
dt_add_fuzzer(protocol_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/protocol_fuzz.cc LIBS downloader_core)
