# The rich-text control: RTF reader, viewer and page formatting.
kdl_add_test(richedit_tests
  ${CMAKE_CURRENT_LIST_DIR}/richedit_reader_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/richedit_viewer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/richedit_format_test.cpp
  LIBS kdl_platform)
