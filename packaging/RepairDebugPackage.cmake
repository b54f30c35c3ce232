# SPDX-License-Identifier: GPL-3.0-or-later
#
# Run by CPack after it has written the packages: puts right what this CMake's
# DEB generator gets wrong in the debug-information package (.ddeb) it splits
# off, so that dpkg can verify it and it reads as Debian's own debug packages:
# - its md5sums name the files by their staging paths, not by their paths in
#   the package;
# - the .debug files are marked executable, though nothing runs them;
# - it has no documentation folder: Debian's debug packages carry
#   usr/share/doc/PACKAGE-dbgsym as a link to the main package's folder, which
#   holds the copyright and changelog (the debug package depends on exactly
#   that version of it).

find_program(ORV_DPKG_DEB dpkg-deb REQUIRED)

function(orv_run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result ERROR_VARIABLE error)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${ARGN} failed: ${error}")
    endif()
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "/([^/_]+)-dbgsym_[^/]*\\.ddeb$")
        continue()
    endif()
    set(main ${CMAKE_MATCH_1})
    set(tree "${package}.tree")
    file(REMOVE_RECURSE "${tree}")
    orv_run(${ORV_DPKG_DEB} --raw-extract "${package}" "${tree}")

    file(GLOB_RECURSE debug_files LIST_DIRECTORIES false "${tree}/usr/lib/debug/*")
    list(SORT debug_files)
    set(sums "")
    foreach(file IN LISTS debug_files)
        file(CHMOD "${file}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
        file(MD5 "${file}" sum)
        file(RELATIVE_PATH name "${tree}" "${file}")
        string(APPEND sums "${sum}  ${name}\n")
    endforeach()
    file(WRITE "${tree}/DEBIAN/md5sums" "${sums}")

    file(MAKE_DIRECTORY "${tree}/usr/share/doc")
    file(CREATE_LINK ${main} "${tree}/usr/share/doc/${main}-dbgsym" SYMBOLIC)

    orv_run(${ORV_DPKG_DEB} --root-owner-group --build "${tree}" "${package}")
    file(REMOVE_RECURSE "${tree}")
endforeach()
