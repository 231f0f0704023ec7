# par2ztt: whole conversion of synthetic parameter files, beside xmllint
# reading the template produced.
if(TARGET par2ztt_core)
  add_executable(par2ztt_bench ${CMAKE_CURRENT_LIST_DIR}/par2ztt_bench.cc)
  target_link_libraries(par2ztt_bench PRIVATE par2ztt_core par_generator benchmark::benchmark)
  dt_warnings(par2ztt_bench)
endif()
