# SPDX-License-Identifier: GPL-3.0-or-later
#
# Run by CPack once the package's files are installed into its staging folder,
# before the DEB generator splits off the debug information: removes the
# compiler's version notes (the .comment section) from every program.

if(NOT CPACK_ORV_OBJCOPY)
    message(FATAL_ERROR "objcopy was not found: the package's programs keep their .comment")
endif()
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
if(NOT programs)
    message(FATAL_ERROR "No programs in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin")
endif()
foreach(program IN LISTS programs)
    execute_process(COMMAND "${CPACK_ORV_OBJCOPY}" --remove-section=.comment "${program}"
                    RESULT_VARIABLE result ERROR_VARIABLE error)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "objcopy could not drop the .comment of ${program}: ${error}")
    endif()
endforeach()
