# The decorated popup's opening: recorded step times against steps × Timeout.
add_executable(bench_menus ${CMAKE_CURRENT_LIST_DIR}/menus_bench.cpp)
target_link_libraries(bench_menus PRIVATE kdl_menus kdl_bench_main)
