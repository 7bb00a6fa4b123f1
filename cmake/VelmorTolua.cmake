# velmor_tolua(<target> NAME <module> PKG <main.pkg> HOOK <hook.lua> [DEPENDS <files>...])
# Runs tolua++5.1 on the package description with the project's hook file and adds the
# generated glue to <target>. Generated files live in the build tree only.
function(velmor_tolua target)
  cmake_parse_arguments(T "" "NAME;PKG;HOOK" "DEPENDS" ${ARGN})
  set(_out ${CMAKE_CURRENT_BINARY_DIR}/tolua_${T_NAME}.cpp)
  get_filename_component(_pkgdir ${T_PKG} DIRECTORY)
  file(GLOB_RECURSE _pkgs CONFIGURE_DEPENDS ${_pkgdir}/*.pkg)
  add_custom_command(
    OUTPUT ${_out}
    COMMAND ${TOLUA_EXECUTABLE} -L ${T_HOOK} -n ${T_NAME} -o ${_out} ${T_PKG}
    WORKING_DIRECTORY ${_pkgdir}
    DEPENDS ${T_PKG} ${T_HOOK} ${_pkgs} ${T_DEPENDS}
    COMMENT "tolua++ ${T_NAME}"
    VERBATIM)
  target_sources(${target} PRIVATE ${_out})
  # generated glue has unused parameters and such; keep our own warnings meaningful
  set_source_files_properties(${_out} PROPERTIES COMPILE_OPTIONS "-Wno-unused-parameter;-Wno-unused-variable;-Wno-unused-function;-Wno-cast-function-type")
endfunction()
