# Download benchmark: a generator of S-record files; bench/downloader_bench.sh
# runs kld58-download against kld58-sim at 115200 baud and compares the time
# with the wire time of every byte that crossed the line.
if(TARGET downloader_link)
  add_executable(downloader_gen ${CMAKE_CURRENT_LIST_DIR}/downloader_gen.cc)
  target_link_libraries(downloader_gen PRIVATE downloader_link)
  dt_warnings(downloader_gen)
endif()
