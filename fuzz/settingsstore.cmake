# The settings store's reader: any bytes as the settings file, read as the
# print engine reads its stored margins and switches.
add_executable(settings_fuzz ${CMAKE_CURRENT_LIST_DIR}/settings_fuzz.cpp ${CMAKE_SOURCE_DIR}/platform/settingsstore.cpp)
target_include_directories(settings_fuzz PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(settings_fuzz PRIVATE Qt6::Core)
target_link_options(settings_fuzz PRIVATE -fsanitize=fuzzer)
