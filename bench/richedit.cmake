# The rich-text control: reading a large RTF, paginating it, mapping positions.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  set(KDL_BENCH_RTF ${CMAKE_CURRENT_BINARY_DIR}/bench_2mb.rtf)
  add_custom_command(OUTPUT ${KDL_BENCH_RTF}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/gen_rtf.py ${KDL_BENCH_RTF}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/gen_rtf.py)
  add_executable(bench_richedit ${CMAKE_CURRENT_LIST_DIR}/richedit_bench.cpp ${KDL_BENCH_RTF})
  target_link_libraries(bench_richedit PRIVATE kdl_platform kdl_bench_main)
  target_compile_definitions(bench_richedit PRIVATE KDL_BENCH_RTF="${KDL_BENCH_RTF}")
endif()
