# Catalog scale: a generator of a large catalog (gen-catalog) for
# bench/catalog_bench.sh, which times the devicecatalog tool against xmllint.
add_executable(gen-catalog ${CMAKE_CURRENT_LIST_DIR}/gen_catalog.cc)
dt_warnings(gen-catalog)
