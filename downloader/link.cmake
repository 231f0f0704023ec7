# The serial link on POSIX, the dialog KLD58_Downloader and the command line
# tool kld58-download, with their tests.
add_library(downloader_link STATIC
  ${CMAKE_CURRENT_LIST_DIR}/serial_port.cc
  ${CMAKE_CURRENT_LIST_DIR}/serial_link.cc
  ${CMAKE_CURRENT_LIST_DIR}/downloader_settings.cc
  ${CMAKE_CURRENT_LIST_DIR}/download_session.cc
  ${CMAKE_CURRENT_LIST_DIR}/srecord_writer.cc
  ${CMAKE_CURRENT_LIST_DIR}/port_list.cc)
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
          ${CMAKE_CURRENT_LIST_DIR}/port_list_test.cc
          ${CMAKE_CURRENT_LIST_DIR}/pty_drive.cc
  LIBS downloader_link)

if(DT_GUI)
  # The dialog: its form and logic in a library that the program and the
  # widget test share.
  add_library(downloader_ui STATIC
    ${CMAKE_CURRENT_LIST_DIR}/ui/kld58_downloader_dlg.cc
    ${CMAKE_CURRENT_LIST_DIR}/ui/kld58_downloader_dlg.h
    ${CMAKE_CURRENT_LIST_DIR}/ui/kld58_downloader_dlg.ui
    ${CMAKE_CURRENT_LIST_DIR}/ui/downloader_prompts.cc
    ${CMAKE_CURRENT_LIST_DIR}/ui/downloader_prompts.h)
  target_include_directories(downloader_ui PUBLIC ${CMAKE_CURRENT_LIST_DIR}/ui)
  target_link_libraries(downloader_ui PUBLIC downloader_link Qt6::Widgets)
  dt_qt_target(downloader_ui)
  dt_warnings(downloader_ui)

  add_executable(KLD58_Downloader ${CMAKE_CURRENT_LIST_DIR}/ui/kld58_downloader_main.cc)
  target_link_libraries(KLD58_Downloader PRIVATE downloader_ui)
  dt_qt_target(KLD58_Downloader)
  dt_warnings(KLD58_Downloader)
endif()

# kld58-download against the drive simulator over a pseudo-terminal.
if(TARGET kld58-sim)
  dt_add_test(downloader_e2e_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/downloader_e2e_test.cc
            ${CMAKE_CURRENT_LIST_DIR}/child_process.cc
    LIBS downloader_link
    TIMEOUT 600)
  target_compile_definitions(downloader_e2e_test PRIVATE
    KLD58_DOWNLOAD_PATH="$<TARGET_FILE:kld58-download>"
    KLD58_SIM_PATH="$<TARGET_FILE:kld58-sim>")
  add_dependencies(downloader_e2e_test kld58-download kld58-sim)

  if(DT_GUI)
    dt_add_test(downloader_ui_test
      SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui/downloader_ui_test.cc
              ${CMAKE_CURRENT_LIST_DIR}/child_process.cc
      LIBS downloader_ui Qt6::Test
      LABELS gui)
    target_compile_definitions(downloader_ui_test PRIVATE
      KLD58_SIM_PATH="$<TARGET_FILE:kld58-sim>")
    add_dependencies(downloader_ui_test kld58-sim)
  endif()
endif()
