add_executable(bench_search search_bench.cpp)
target_link_libraries(bench_search PRIVATE kdl_search kdl_bench_main)
target_compile_definitions(bench_search PRIVATE KDL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
