# The print engine's settings, header and footer lines, page setup and the
# stored settings, with the printer object and the settings store beneath them.
kdl_add_test(print_tests
  ${CMAKE_CURRENT_LIST_DIR}/print_settings_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/print_headerfooter_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/print_pagesetup_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/print_run_test.cpp
  LIBS kdl_print kdl_platform)
# The main window's page setup command, driven through its menu.
kdl_add_test(print_command_test ${CMAKE_CURRENT_LIST_DIR}/print_command_test.cpp LIBS kdl_app)
