# Which tests the Windows build leaves out, each with why. The test files run
# on both systems wherever they can; these still use POSIX calls or rely on
# std::filesystem::path turning into std::string by itself (true on POSIX
# only, where a path's native string is narrow) and are left out of the
# Windows test binaries until they use portable helpers from testing/.

set(DT_WINDOWS_LEFT_OUT_TEST_SOURCES
  # chmod on path::c_str(), file modes, symbolic links, RunInChild (fork).
  base/atomic_file_test.cc
  # setenv/unsetenv, RunInChild (fork).
  base/tools_root_test.cc
  # /bin/sh scripts as children and /proc for the end of a grandchild; the
  # Windows runner has its own tests with a built child (process_runner_win32_test.cc).
  base/process_runner_test.cc
  # mkfifo, chmod, RunInChild (fork).
  outside/ko_xml_test.cc
  # mkfifo.
  outside/text_db_test.cc
  # mkfifo.
  par2ztt/conversion_config_test.cc
  # geteuid and a path used as std::string.
  par2zte/configuration_writer_test.cc
  # setenv/unsetenv.
  frontend/settings_file_test.cc
  # Paths used as std::string; setenv, geteuid, mkfifo, symbolic links.
  devicecatalog/catalog_encoding_test.cc
  devicecatalog/catalog_interface_test.cc
  devicecatalog/catalog_log_test.cc
  devicecatalog/catalog_test.cc
  devicecatalog/catalog_tool_test.cc
  devicecatalog/find_files_test.cc
  devicecatalog/preprocessor_test.cc
  # Starts kld58-sim, which needs the drive line (no Windows twin yet).
  downloader/kld58_sim_test.cc)

# dt_windows_test_sources(OUT sources...): `sources` (relative to the
# current source folder) without those left out above.
function(dt_windows_test_sources out)
  set(kept)
  foreach(source IN LISTS ARGN)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${source})
    if(NOT relative IN_LIST DT_WINDOWS_LEFT_OUT_TEST_SOURCES)
      list(APPEND kept ${source})
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()
