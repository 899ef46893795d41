# Docking: one layout pass of a dock with 20 toolbars (the arithmetic alone and
# the dock placing its widgets), and a drag outline step.
add_executable(bench_docking ${CMAKE_CURRENT_LIST_DIR}/docking_bench.cpp)
target_link_libraries(bench_docking PRIVATE kdl_docking kdl_bench_main)
