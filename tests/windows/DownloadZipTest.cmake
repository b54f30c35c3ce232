# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows download as a user gets it: cpack makes the ZIP in a scratch
# folder of its own; it must hold exactly the program, the licence and the
# README in one folder, and the program must need no DLL but the system's.
#   cmake -DBUILD_DIR=... -DVERSION=... -DOBJDUMP=... -P DownloadZipTest.cmake
set(scratch ${BUILD_DIR}/download-zip-test)
file(REMOVE_RECURSE ${scratch})
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G ZIP -B ${scratch}
                        --config ${BUILD_DIR}/CPackConfig.cmake
                RESULT_VARIABLE made OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT made EQUAL 0)
    message(FATAL_ERROR "cpack failed:\n${log}")
endif()
set(name orv-cli-${VERSION}-windows-x64)
set(zip ${scratch}/${name}.zip)
if(NOT EXISTS ${zip})
    message(FATAL_ERROR "${name}.zip was not made:\n${log}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${zip} OUTPUT_VARIABLE listing)
string(REPLACE "\n" ";" listing "${listing}")
list(FILTER listing EXCLUDE REGEX "^$|/$")
list(SORT listing)
set(expected ${name}/COPYING.txt ${name}/README.txt ${name}/orv-cli.exe)
if(NOT listing STREQUAL expected)
    message(FATAL_ERROR "the ZIP holds\n  ${listing}\ninstead of\n  ${expected}")
endif()

file(MAKE_DIRECTORY ${scratch}/unpacked)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zip} WORKING_DIRECTORY ${scratch}/unpacked)
execute_process(COMMAND ${OBJDUMP} -p ${scratch}/unpacked/${name}/orv-cli.exe
                OUTPUT_VARIABLE headers RESULT_VARIABLE dumped)
if(NOT dumped EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} could not read orv-cli.exe")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
foreach(import IN LISTS imports)
    string(REPLACE "DLL Name: " "" dll "${import}")
    string(TOUPPER "${dll}" dll)
    if(NOT dll MATCHES "^(KERNEL32|ADVAPI32|SETUPAPI|SHELL32|USER32|MSVCRT|WS2_32|HID)\\.DLL$")
        message(FATAL_ERROR "orv-cli.exe needs ${dll}, which Windows does not bring")
    endif()
endforeach()
file(REMOVE_RECURSE ${scratch})
