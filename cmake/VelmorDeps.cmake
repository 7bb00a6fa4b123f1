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

# The shared form: Debian's static archive is not position-independent, so it cannot go into
# libvelmor. The shared library needs no Lua library of its own (LuaJIT provides the symbols).
find_library(VELMOR_CJSON_SHARED NAMES lua5.1-cjson REQUIRED)
set(CJSON_LIBRARY ${VELMOR_CJSON_SHARED})
find_package(TinyXML_Velmor)

find_package(SQLite3 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(TIFF REQUIRED)
# The JDK of the setup script (javac resolves into it); the VM is embedded with the invocation API.
find_program(VELMOR_JAVAC javac REQUIRED)
get_filename_component(_javac_real ${VELMOR_JAVAC} REALPATH)
get_filename_component(_jdk ${_javac_real} DIRECTORY)
get_filename_component(_jdk ${_jdk} DIRECTORY)
set(JAVA_HOME ${_jdk} CACHE PATH "JDK used for the embedded Java VM")
set(ENV{JAVA_HOME} ${JAVA_HOME})
find_package(JNI REQUIRED COMPONENTS JVM)
find_package(Java REQUIRED COMPONENTS Development)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(GLES2 REQUIRED IMPORTED_TARGET glesv2)
