# One interface target carries the project's strictness and options; every
# target of ours links it, so the rules live in one place.
add_library(kestrow_options INTERFACE)
target_compile_features(kestrow_options INTERFACE cxx_std_20)
target_compile_options(kestrow_options INTERFACE -Wall -Wextra)
target_compile_definitions(kestrow_options INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CONTEXTLESS_CONNECT
    KESTROW_VERSION="${PROJECT_VERSION}")

if(KESTROW_WERROR)
    target_compile_options(kestrow_options INTERFACE -Werror)
endif()

if(KESTROW_SANITIZE AND KESTROW_TSAN)
    message(FATAL_ERROR "KESTROW_SANITIZE and KESTROW_TSAN exclude each other")
endif()
if(KESTROW_TSAN)
    target_compile_options(kestrow_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(kestrow_options INTERFACE -fsanitize=thread)
endif()

if(KESTROW_SANITIZE)
    target_compile_options(kestrow_options INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(kestrow_options INTERFACE -fsanitize=address,undefined)
endif()

# Each layer's sources are the .cpp files of its folder; a new concept is a
# new file pair and needs no edit here.
function(kestrow_layer_sources out_var)
    file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    set(${out_var} ${_srcs} PARENT_SCOPE)
endfunction()

# kestrow_folder_sources(out_var folder...): the .cpp files of sub-folders of
# the current layer, for a layer made of one library per folder.
function(kestrow_folder_sources out_var)
    set(_all)
    foreach(_folder IN LISTS ARGN)
        file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${_folder}/*.cpp)
        list(APPEND _all ${_srcs})
    endforeach()
    set(${out_var} ${_all} PARENT_SCOPE)
endfunction()

# The sources and headers of a sub-folder of the current layer, each made a
# configure dependency so an include rule is checked again when it changes.
function(_kestrow_checked_files out_var folder)
    file(GLOB _files CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
    foreach(_file IN LISTS _files)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_file})
    endforeach()
    set(${out_var} ${_files} PARENT_SCOPE)
endfunction()

# kestrow_forbid_includes(FOLDERS folder... FORBID folder...): stops the
# configuration when a source or header in one of FOLDERS (sub-folders of the
# current layer) includes a header from one of the FORBID folders, e.g.
# "engine/app/app_context.h" from engine/project/. Re-checked whenever a
# file of those folders changes.
function(kestrow_forbid_includes)
    cmake_parse_arguments(_arg "" "" "FOLDERS;FORBID" ${ARGN})
    file(RELATIVE_PATH _layer ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    foreach(_folder IN LISTS _arg_FOLDERS)
        _kestrow_checked_files(_files ${_folder})
        foreach(_file IN LISTS _files)
            file(STRINGS ${_file} _includes REGEX "^#include \"")
            foreach(_above IN LISTS _arg_FORBID)
                if(_includes MATCHES "#include \"${_layer}/${_above}/")
                    message(FATAL_ERROR "${_file} includes a header of ${_layer}/${_above}/, a folder above ${_folder}/")
                endif()
            endforeach()
        endforeach()
    endforeach()
endfunction()

# Files of FOLDERS (below the current source folder) may not include any of
# HEADERS (paths from the project's top): a narrower rule than a folder's
# direction, for one header a layer must reach only through a value.
function(kestrow_forbid_headers)
    cmake_parse_arguments(_arg "" "WHY" "FOLDERS;HEADERS" ${ARGN})
    foreach(_folder IN LISTS _arg_FOLDERS)
        _kestrow_checked_files(_files ${_folder})
        foreach(_file IN LISTS _files)
            file(STRINGS ${_file} _includes REGEX "^#include \"")
            foreach(_header IN LISTS _arg_HEADERS)
                if(_includes MATCHES "#include \"${_header}\"")
                    message(FATAL_ERROR "${_file} includes ${_header}: ${_arg_WHY}")
                endif()
            endforeach()
        endforeach()
    endforeach()
endfunction()
