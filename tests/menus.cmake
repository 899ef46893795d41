# The decorated menus: option objects, drawing, the popup window, keys and hints.
kdl_add_test(menus_drawing_test ${CMAKE_CURRENT_LIST_DIR}/menus_drawing_test.cpp LIBS kdl_menus)
kdl_add_test(menus_popup_test ${CMAKE_CURRENT_LIST_DIR}/menus_popup_test.cpp LIBS kdl_menus)
kdl_add_test(menus_bar_test ${CMAKE_CURRENT_LIST_DIR}/menus_bar_test.cpp LIBS kdl_menus)
