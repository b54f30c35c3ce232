# SPDX-License-Identifier: GPL-3.0-or-later
# orv_man_page(<program target> <one-line description> [VERSION_STRING <text>])
# writes the program's section-1 man page from its --help (help2man) at build
# time, compressed as Debian keeps man pages, and installs it.
#
# VERSION_STRING stands in for the program's own --version where that does not
# start with the program's name as it is typed (help2man takes the page's name
# from it: "Orv 0.1.0" would name the page "Orv"), or where there is none.

find_program(ORV_HELP2MAN help2man)
find_program(ORV_GZIP gzip)
if(NOT ORV_HELP2MAN OR NOT ORV_GZIP)
    message(FATAL_ERROR "The man pages need help2man and gzip: run scripts/install-deps "
                        "(or configure with -DORV_PACKAGE=OFF)")
endif()

#
# SUBCOMMAND <word> writes the page of "<program> <word>" instead, named
# <program>-<word>(1) as git names its commands' pages: help2man reads the
# help of a small script that runs the program with the word.
function(orv_man_page program description)
    cmake_parse_arguments(ARG "" "VERSION_STRING;SUBCOMMAND" "" ${ARGN})
    set(page ${CMAKE_CURRENT_BINARY_DIR}/man/${program}.1)
    set(runs $<TARGET_FILE:${program}>)
    set(target ${program}-man-page)
    if(ARG_SUBCOMMAND)
        set(page ${CMAKE_CURRENT_BINARY_DIR}/man/${program}-${ARG_SUBCOMMAND}.1)
        set(runs ${CMAKE_CURRENT_BINARY_DIR}/man/${program}-${ARG_SUBCOMMAND})
        file(GENERATE OUTPUT ${runs}
             CONTENT "#!/bin/sh\nexec '$<TARGET_FILE:${program}>' ${ARG_SUBCOMMAND} \"$@\"\n"
             FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                              WORLD_READ WORLD_EXECUTE)
        set(target ${program}-${ARG_SUBCOMMAND}-man-page)
    endif()
    set(version_option)
    if(ARG_VERSION_STRING)
        set(version_option "--version-string=${ARG_VERSION_STRING}")
    endif()
    # orv answers --help before it reaches the window system; the offscreen
    # platform keeps the build off any display all the same.
    add_custom_command(
        OUTPUT ${page}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                ${ORV_HELP2MAN} --no-info --section=1 "--name=${description}"
                ${version_option} --output=${page} ${runs}
        COMMAND ${ORV_GZIP} -9nf ${page}
        DEPENDS ${program}
        COMMENT "Writing the man page of ${program}"
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
