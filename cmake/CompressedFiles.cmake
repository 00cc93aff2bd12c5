# kestrow_install_compressed(source destination): the file, compressed as the
# system keeps manual pages and changelogs (gzip -9, no name or time stamp
# inside, so the same text compresses the same), is built with the programs
# and installed as <destination>/<file name>.gz.
find_program(KESTROW_GZIP gzip REQUIRED)

function(kestrow_install_compressed source destination)
    get_filename_component(name ${source} NAME)
    string(MAKE_C_IDENTIFIER ${name} target)
    set(compressed ${PROJECT_BINARY_DIR}/compressed/${name}.gz)
    add_custom_command(OUTPUT ${compressed}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/compressed
        COMMAND sh -c "'${KESTROW_GZIP}' -9nc '${source}' > '${compressed}'"
        DEPENDS ${source}
        VERBATIM)
    add_custom_target(${target}_gz ALL DEPENDS ${compressed})
    install(FILES ${compressed} DESTINATION ${destination})
    # One target for all of them: what an install needs built.
    if(NOT TARGET kestrow_compressed)
        add_custom_target(kestrow_compressed)
    endif()
    add_dependencies(kestrow_compressed ${target}_gz)
endfunction()
