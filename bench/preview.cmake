# The print preview: formatting into page files, the first page, paging
# ("Celá databáze" and the generated 2 MB document of richedit.cmake).
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  add_executable(bench_preview ${CMAKE_CURRENT_LIST_DIR}/preview_bench.cpp ${CMAKE_CURRENT_BINARY_DIR}/bench_2mb.rtf)
  target_link_libraries(bench_preview PRIVATE kdl_preview kdl_bench_main)
  target_compile_definitions(bench_preview PRIVATE KDL_BENCH_RTF="${CMAKE_CURRENT_BINARY_DIR}/bench_2mb.rtf"
    KDL_BENCH_DATA="${KDL_DATA_DIR}")
endif()
