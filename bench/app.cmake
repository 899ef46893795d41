add_executable(bench_find find_bench.cpp)
target_link_libraries(bench_find PRIVATE kdl_app kdl_bench_main)
target_compile_definitions(bench_find PRIVATE KDL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

add_executable(bench_startup startup_bench.cpp)
target_link_libraries(bench_startup PRIVATE kdl_app kdl_bench_main)
target_compile_definitions(bench_startup PRIVATE KDL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

add_executable(bench_caption caption_bench.cpp)
target_link_libraries(bench_caption PRIVATE kdl_app kdl_bench_main)
