# velmor_tolua(<target> NAME <module> PKG <main.pkg> HOOK <hook.lua> [DEPENDS <files>...]
#              [NOT_IN_LIBRARY])
# Runs tolua++5.1 on the package description with the project's hook file (-L) and compiles
# the generated glue (opener tolua_<module>_open) into the static library
# <target>_tolua_<module>, which links <target> and is linked with every area. Every .pkg under
# the main package's folder is a dependency ($pfile paths are relative to that folder).
# Generated files live in the build tree only.
set(VELMOR_TOLUA_RUN ${CMAKE_CURRENT_LIST_DIR}/VelmorToluaRun.cmake)
function(velmor_tolua target)
  cmake_parse_arguments(T "NOT_IN_LIBRARY" "NAME;PKG;HOOK" "DEPENDS" ${ARGN})
  if(NOT T_NAME OR NOT T_PKG OR NOT T_HOOK)
    message(FATAL_ERROR "velmor_tolua(${target}): NAME, PKG and HOOK are required")
  endif()
  get_filename_component(_pkg ${T_PKG} ABSOLUTE)
  get_filename_component(_hook ${T_HOOK} ABSOLUTE)
  get_filename_component(_pkgdir ${_pkg} DIRECTORY)
  set(_out ${CMAKE_CURRENT_BINARY_DIR}/tolua_${T_NAME}.cpp)
  file(GLOB_RECURSE _pkgs CONFIGURE_DEPENDS ${_pkgdir}/*.pkg)
  add_custom_command(
    OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -DTOLUA=${TOLUA_EXECUTABLE} -DHOOK=${_hook} -DNAME=${T_NAME}
            -DPKG=${_pkg} -DOUT=${_out} -P ${VELMOR_TOLUA_RUN}
    WORKING_DIRECTORY ${_pkgdir}
    DEPENDS ${_pkg} ${_hook} ${_pkgs} ${T_DEPENDS} ${VELMOR_TOLUA_RUN}
    COMMENT "tolua++ ${T_NAME}"
    VERBATIM)
  set(_lib ${target}_tolua_${T_NAME})
  add_library(${_lib} STATIC ${_out})
  target_link_libraries(${_lib} PUBLIC ${target})
  # generated glue has unused parameters, labels and such; keep our own warnings meaningful
  set_source_files_properties(${_out} PROPERTIES COMPILE_OPTIONS
    "-Wno-unused-parameter;-Wno-unused-variable;-Wno-unused-function;-Wno-unused-label;-Wno-cast-function-type;-Wno-unused-but-set-variable")
  if(NOT T_NOT_IN_LIBRARY)
    set_property(GLOBAL APPEND PROPERTY VELMOR_AREAS ${_lib})
  endif()
endfunction()
