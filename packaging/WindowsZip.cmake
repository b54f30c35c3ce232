# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows download (cmake --build build-windows --target package):
# orv-cli-VERSION-windows-x64.zip, one folder holding orv-cli.exe (static: no
# DLL beside it), the licence and a README that says how to use it.
install(FILES ${PROJECT_SOURCE_DIR}/COPYING DESTINATION . RENAME COPYING.txt)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME orv-cli)
set(CPACK_PACKAGE_VENDOR "Orv")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME "orv-cli-${PROJECT_VERSION}-windows-x64")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
include(CPack)
