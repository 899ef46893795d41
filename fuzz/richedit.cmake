# The RTF and plain-text readers, with the layout and pagination of what they read.
# Built from the reader's own sources so that it does not wait on the rest of the platform.
file(GLOB KDL_RTF_FUZZ_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/platform/richedit/rtfreader.cpp ${CMAKE_SOURCE_DIR}/platform/richedit/rtfpictures.cpp
  ${CMAKE_SOURCE_DIR}/platform/richedit/plaintextreader.cpp ${CMAKE_SOURCE_DIR}/platform/richedit/codepages.cpp
  ${CMAKE_SOURCE_DIR}/platform/richedit/textpositions.cpp ${CMAKE_SOURCE_DIR}/platform/richedit/pageformatter.cpp)
add_executable(rtf_fuzz ${CMAKE_CURRENT_LIST_DIR}/rtf_fuzz.cpp ${KDL_RTF_FUZZ_SOURCES})
target_include_directories(rtf_fuzz PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(rtf_fuzz PRIVATE Qt6::Widgets)
target_link_options(rtf_fuzz PRIVATE -fsanitize=fuzzer)
