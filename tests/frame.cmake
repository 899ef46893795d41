# The program's own window frame, the window hooks and the gradient title bar.
kdl_add_test(window_frame_test ${CMAKE_CURRENT_LIST_DIR}/window_frame_test.cpp LIBS kdl_platform)
kdl_add_test(gradient_caption_test ${CMAKE_CURRENT_LIST_DIR}/gradient_caption_test.cpp LIBS kdl_controls)
kdl_add_test(window_decorations_test ${CMAKE_CURRENT_LIST_DIR}/window_decorations_test.cpp LIBS kdl_app)
