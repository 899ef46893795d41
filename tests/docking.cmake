# Docks, tool windows, toolbars and their buttons, linked with their own library.
kdl_add_test(docking_layout_test ${CMAKE_CURRENT_LIST_DIR}/docking_layout_test.cpp LIBS kdl_docking)
kdl_add_test(docking_test ${CMAKE_CURRENT_LIST_DIR}/docking_test.cpp LIBS kdl_docking)
