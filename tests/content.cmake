# The committed documents in data/ must be exactly what the generator writes
# from content/, and the generator's own format handling is unit-tested.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME content_generated_files_match
           COMMAND ${Python3_EXECUTABLE} -B ${CMAKE_SOURCE_DIR}/tools/content/make_documents.py --check)
  add_test(NAME content_generator_format
           COMMAND ${Python3_EXECUTABLE} -B -m unittest test_make_documents
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tools/content)
else()
  message(WARNING "python3 not found: the content tests are not run")
endif()
