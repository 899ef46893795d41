# The fuzz targets' committed corpora, replayed as tests in every build.
foreach(target rtf settings docking)
  add_executable(${target}_fuzz_replay ${CMAKE_SOURCE_DIR}/fuzz/${target}_fuzz.cpp ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
  target_link_libraries(${target}_fuzz_replay PRIVATE kdl_platform)
  if(target STREQUAL "docking")
    target_sources(${target}_fuzz_replay PRIVATE ${CMAKE_SOURCE_DIR}/docking/docklayout.cpp
      ${CMAKE_SOURCE_DIR}/docking/toolbarlayout.cpp)
    target_include_directories(${target}_fuzz_replay PRIVATE ${CMAKE_SOURCE_DIR})
  endif()
  add_test(NAME ${target}_fuzz_corpus COMMAND ${target}_fuzz_replay ${CMAKE_SOURCE_DIR}/fuzz/corpus/${target})
  set_tests_properties(${target}_fuzz_corpus PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endforeach()
