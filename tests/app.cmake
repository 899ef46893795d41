kdl_add_test(platform_layout_test platform_layout_test.cpp LIBS kdl_app)
kdl_add_test(main_window_test main_window_test.cpp LIBS kdl_app)
kdl_add_test(find_commands_test find_commands_test.cpp LIBS kdl_app)
kdl_add_test(documents_test documents_test.cpp LIBS kdl_app)
