# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers that keep each layer's CMakeLists to a few lines: a layer is a folder
# whose .cpp files (and those of its listed subfolders) form one static library.

function(orv_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(ORV_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# orv_layer(<target> [SUBDIRS dir...] [DEPS target...] [POSIX file...]
#           [WINDOWS_DEPS target...])
# A layer's platform pieces: the files named after POSIX are the POSIX ones
# (left out of the Windows build), and its win32/ subfolder holds their Windows
# counterparts behind the same headers (built on Windows only).
function(orv_layer target)
    cmake_parse_arguments(ARG "" "" "SUBDIRS;DEPS;POSIX;WINDOWS_DEPS" ${ARGN})
    set(patterns "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    if(WIN32)
        list(APPEND ARG_SUBDIRS win32)
    endif()
    foreach(sub IN LISTS ARG_SUBDIRS)
        list(APPEND patterns "${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp")
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
    if(WIN32)
        foreach(file IN LISTS ARG_POSIX)
            list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
        endforeach()
        list(APPEND ARG_DEPS ${ARG_WINDOWS_DEPS})
    endif()
    if(sources)
        add_library(${target} STATIC ${sources})
        set(scope PUBLIC)
    else()
        add_library(${target} INTERFACE)
        set(scope INTERFACE)
    endif()
    # Includes are written from the project root: #include "image/ParameterImage.h".
    target_include_directories(${target} ${scope} ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} ${scope} ${ARG_DEPS})
    if(sources)
        orv_warnings(${target})
    endif()
endfunction()

# orv_test_suite(<name> DEPS target... [QT]) builds tests/<name>/*.cpp into one
# GoogleTest executable orv_<name>_tests, labelled <name> for ctest -L. Every
# test runs in parallel with the others: a window test waits for conditions,
# never for the machine's attention (tests/README.md).
function(orv_test_suite name)
    cmake_parse_arguments(ARG "QT" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp")
    if(NOT sources)
        return()
    endif()
    set(exe orv_${name}_tests)
    if(ARG_QT)
        add_executable(${exe} ${sources} "${CMAKE_CURRENT_SOURCE_DIR}/support/QtTestMain.cpp")
        target_link_libraries(${exe} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock Qt6::Widgets)
        set_target_properties(${exe} PROPERTIES AUTOMOC ON)
    else()
        add_executable(${exe} ${sources})
        target_link_libraries(${exe} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock)
    endif()
    target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    orv_warnings(${exe})
    if(WIN32)
        # Cross-built: the suite runs whole under the emulator (Wine), which
        # discovery at build time would start once per build.
        add_test(NAME ${name} COMMAND ${exe})
        set_tests_properties(${name} PROPERTIES LABELS ${name})
        return()
    endif()
    gtest_discover_tests(${exe}
        TEST_PREFIX "${name}."
        # gtest_discover_tests splits a list value into separate words, so
        # each variable goes in a property of its own.
        PROPERTIES LABELS ${name}
                   ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                   ENVIRONMENT_MODIFICATION "ORV_BUILD_DIR=set:${PROJECT_BINARY_DIR}"
        DISCOVERY_TIMEOUT 60)
endfunction()
