# The print preview: page store, zlib streams, preview windows and the arrow button.
kdl_add_test(preview_tests ${CMAKE_CURRENT_LIST_DIR}/preview_test.cpp LIBS kdl_preview kdl_print kdl_controls kdl_platform)
