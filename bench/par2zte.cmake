# par2zte: configuration writing and template lookup on large inputs. The
# synthetic parameter files come from par_generator (pardb.cmake, included
# after this file; linking by name does not mind the order).
if(TARGET par2zte_core AND EXISTS ${CMAKE_CURRENT_LIST_DIR}/par_generator.cc)
  add_executable(par2zte_bench ${CMAKE_CURRENT_LIST_DIR}/par2zte_bench.cc)
  target_link_libraries(par2zte_bench PRIVATE par2zte_core par_generator benchmark::benchmark)
  dt_warnings(par2zte_bench)
endif()
