# Third-party dependencies, all from Debian packages (see tools/setup.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(LUAJIT REQUIRED IMPORTED_TARGET luajit)

find_library(TOLUA_LIBRARY NAMES tolua++5.1 libtolua++5.1.a REQUIRED)
find_path(TOLUA_INCLUDE_DIR tolua++.h REQUIRED)
find_program(TOLUA_EXECUTABLE tolua++5.1 REQUIRED)

add_library(velmor_lua INTERFACE)
# tolua++ is built against the Lua 5.1 interface; LuaJIT provides it. Never link liblua5.1 too.
target_link_libraries(velmor_lua INTERFACE PkgConfig::LUAJIT ${TOLUA_LIBRARY})
target_include_directories(velmor_lua INTERFACE ${TOLUA_INCLUDE_DIR})

find_library(CJSON_LIBRARY NAMES liblua5.1-cjson.a lua5.1-cjson REQUIRED)
find_package(TinyXML_Velmor)
