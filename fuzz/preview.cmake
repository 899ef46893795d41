# The preview's compressed page files: inflated and played as page images.
add_executable(preview_fuzz ${CMAKE_CURRENT_LIST_DIR}/preview_fuzz.cpp ${CMAKE_SOURCE_DIR}/preview/zlibstreams.cpp)
target_include_directories(preview_fuzz PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(preview_fuzz PRIVATE Qt6::Gui ZLIB::ZLIB)
target_link_options(preview_fuzz PRIVATE -fsanitize=fuzzer)
