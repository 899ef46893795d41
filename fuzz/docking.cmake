# The docks' and toolbars' layout passes under random operation sequences,
# with their invariants checked after every step.
add_executable(docking_fuzz ${CMAKE_CURRENT_LIST_DIR}/docking_fuzz.cpp ${CMAKE_SOURCE_DIR}/docking/docklayout.cpp
  ${CMAKE_SOURCE_DIR}/docking/toolbarlayout.cpp)
target_include_directories(docking_fuzz PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(docking_fuzz PRIVATE Qt6::Gui)
target_link_options(docking_fuzz PRIVATE -fsanitize=fuzzer)
