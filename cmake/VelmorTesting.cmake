find_package(GTest REQUIRED)

# velmor_gtest(<name> SOURCES <files>... [LIBS <targets>...] [WRAPPER <command>...])
# WRAPPER runs the test program through a command (the program's path is appended).
function(velmor_gtest name)
  cmake_parse_arguments(G "" "" "SOURCES;LIBS;WRAPPER" ${ARGN})
  add_executable(${name} ${G_SOURCES})
  target_link_libraries(${name} PRIVATE ${G_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_compile_definitions(${name} PRIVATE
    VELMOR_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    VELMOR_SHARED_DIR="${CMAKE_SOURCE_DIR}/../shared")
  add_test(NAME ${name} COMMAND ${G_WRAPPER} $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()

# velmor_lua_test(<name> <file.lua>): runs a Lua test file (relative to the calling folder) in a
# prepared Lua engine with the velmor-lua-test runner (tests/lua_runner). The runner target is
# named through a generator expression, so test folders may come before the runner's.
function(velmor_lua_test name file)
  get_filename_component(_file ${file} ABSOLUTE)
  add_test(NAME lua.${name} COMMAND $<TARGET_FILE:velmor-lua-test> ${_file}
           WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(lua.${name} PROPERTIES TIMEOUT 300)
endfunction()
