# The fuzz target's committed corpus, replayed as a test in every build.
add_executable(rtf_fuzz_replay ${CMAKE_SOURCE_DIR}/fuzz/rtf_fuzz.cpp ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
target_link_libraries(rtf_fuzz_replay PRIVATE kdl_platform)
add_test(NAME rtf_fuzz_corpus COMMAND rtf_fuzz_replay ${CMAKE_SOURCE_DIR}/fuzz/corpus)
set_tests_properties(rtf_fuzz_corpus PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
