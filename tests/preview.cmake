# The print preview: page store, zlib streams, preview windows and the arrow button.
kdl_add_test(preview_tests ${CMAKE_CURRENT_LIST_DIR}/preview_test.cpp LIBS kdl_preview kdl_print kdl_controls kdl_platform)
# The same on a screen twice as wide: the next-page window opens beside the preview.
kdl_add_test(preview_wide_tests ${CMAKE_CURRENT_LIST_DIR}/preview_wide_test.cpp LIBS kdl_preview kdl_print kdl_controls kdl_platform)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/wide_screen.json
  "{\"screens\":[{\"name\":\"s\",\"x\":0,\"y\":0,\"width\":1920,\"height\":1080,\"logicalDpi\":96}]}")
set_tests_properties(preview_wide_tests PROPERTIES ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_BINARY_DIR}/wide_screen.json;LC_ALL=C.UTF-8")
# The main window's "Náhled" command.
kdl_add_test(preview_command_test ${CMAKE_CURRENT_LIST_DIR}/preview_command_test.cpp LIBS kdl_app)
add_dependencies(preview_command_test kdl_copy_data)
# The preview fuzz target's committed corpus, replayed in every build.
add_executable(preview_fuzz_replay ${CMAKE_SOURCE_DIR}/fuzz/preview_fuzz.cpp ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
target_link_libraries(preview_fuzz_replay PRIVATE kdl_preview)
add_test(NAME preview_fuzz_corpus COMMAND preview_fuzz_replay ${CMAKE_SOURCE_DIR}/fuzz/corpus/preview)
set_tests_properties(preview_fuzz_corpus PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
