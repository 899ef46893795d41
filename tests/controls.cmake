# The decorative controls, linked with their own library and the platform only.
kdl_add_test(decorations_test ${CMAKE_CURRENT_LIST_DIR}/decorations_test.cpp LIBS kdl_controls)
