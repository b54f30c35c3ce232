# SPDX-License-Identifier: GPL-3.0-or-later
#
# The Debian package (cpack, or the package target): the programs, the desktop
# entry, icons, metainfo, man pages and the udev rule, installed under /usr.
# Its library dependencies are read from the programs by dpkg-shlibdeps.

set(ORV_PACKAGE_MAINTAINER "Orv developers <orv-developers@example.invalid>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orv)
set(CPACK_PACKAGE_VENDOR "Orv developers")
set(CPACK_PACKAGE_CONTACT "${ORV_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tuning tool for a karaoke and home-theatre audio processor")
# Lines of the long description as dpkg shows them (CPack indents each).
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Orv tunes a multi-purpose audio processor (music and microphone channels,"
    "echo engines, a reverb, a dynamic EQ and eight outputs) over USB or a serial"
    "port: EQ curves dragged with the mouse, crossovers, limiters, gates, delays,"
    "levels, stored device modes, preset files and passwords."
    ""
    "orv-cli does the same from scripts, and orv-sim is a virtual processor for"
    "trying Orv without hardware. A udev rule lets the user at the seat open the"
    "USB bridge without root.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

# The programs go into the package stripped; their debug information goes into
# a package of its own beside it, orv-dbgsym_VERSION_ARCH.ddeb, under
# /usr/lib/debug/.build-id where debuggers look it up by the programs' build
# ids (CPack splits it off with objcopy --only-keep-debug and links the
# program to it). CPack strips what it splits itself, so the install step
# must leave the programs whole.
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
# Before that, the compiler's version notes (.comment) leave the programs:
# they serve no one, and Debian's own builds drop them too.
set(CPACK_ORV_OBJCOPY "${CMAKE_OBJCOPY}")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DropCompilerNotes.cmake)
# And afterwards the debug package is put right (see the script).
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/RepairDebugPackage.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A metric-compatible substitute for the dialog font and a CJK font for the
# Chinese texts: without them the pages still work but lay out less well.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, fonts-wqy-microhei")
# udev reloads its rules after an install and after a removal.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/postinst
                                       ${CMAKE_CURRENT_LIST_DIR}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
