kdl_add_test(platform_layout_test platform_layout_test.cpp LIBS kdl_platform)
kdl_add_test(main_window_test main_window_test.cpp LIBS kdl_app)
kdl_add_test(find_commands_test find_commands_test.cpp LIBS kdl_app)
kdl_add_test(documents_test documents_test.cpp LIBS kdl_app)
add_test(NAME command_line_test COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cli_test.sh $<TARGET_FILE:kolemdokola>)
set_tests_properties(command_line_test PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
kdl_add_test(platform_controls_test platform_controls_test.cpp LIBS kdl_platform)
# The window tests read the shipped documents from data/ beside the test programs.
add_dependencies(main_window_test kdl_copy_data)
add_test(NAME layering_test COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/layering_test.sh ${CMAKE_SOURCE_DIR})
kdl_add_test(about_window_test about_window_test.cpp LIBS kdl_app)
# Printing to a real print queue (installs and starts CUPS when run as root).
add_test(NAME cups_print_test COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cups_print_test.sh $<TARGET_FILE:kolemdokola>)
set_tests_properties(cups_print_test PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600 RUN_SERIAL TRUE)
