# Parameter database: synthetic file generator and Load + PostLoad benchmark.
add_library(par_generator STATIC ${CMAKE_CURRENT_LIST_DIR}/par_generator.cc)
target_include_directories(par_generator PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
dt_warnings(par_generator)

add_executable(gen-par ${CMAKE_CURRENT_LIST_DIR}/gen_par.cc)
target_link_libraries(gen-par PRIVATE par_generator)
dt_warnings(gen-par)

add_executable(pardb_bench ${CMAKE_CURRENT_LIST_DIR}/pardb_bench.cc)
target_link_libraries(pardb_bench PRIVATE pardb par_generator benchmark::benchmark)
dt_warnings(pardb_bench)
