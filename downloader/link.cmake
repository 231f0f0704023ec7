# The serial link on POSIX, the dialog KLD58_Downloader and the command line
# tool kld58-download, with their tests.
add_library(downloader_link STATIC
  ${CMAKE_CURRENT_LIST_DIR}/serial_port.cc
  ${CMAKE_CURRENT_LIST_DIR}/serial_link.cc
  ${CMAKE_CURRENT_LIST_DIR}/downloader_settings.cc
  ${CMAKE_CURRENT_LIST_DIR}/download_session.cc
  ${CMAKE_CURRENT_LIST_DIR}/srecord_writer.cc)
target_include_directories(downloader_link PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(downloader_link PUBLIC downloader_core Threads::Threads)
dt_warnings(downloader_link)

add_executable(kld58-download ${CMAKE_CURRENT_LIST_DIR}/kld58_download_main.cc
                              ${CMAKE_CURRENT_LIST_DIR}/download_tool.cc)
target_link_libraries(kld58-download PRIVATE downloader_link)
dt_warnings(kld58-download)

dt_add_test(downloader_link_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/serial_port_test.cc
          ${CMAKE_CURRENT_LIST_DIR}/serial_link_test.cc
          ${CMAKE_CURRENT_LIST_DIR}/downloader_settings_test.cc
          ${CMAKE_CURRENT_LIST_DIR}/srecord_writer_test.cc
          ${CMAKE_CURRENT_LIST_DIR}/pty_drive.cc
  LIBS downloader_link)
