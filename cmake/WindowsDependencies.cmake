# SPDX-License-Identifier: GPL-3.0-or-later
# What the Windows build takes from the build machine: the header-only CLI11
# and nlohmann-json (their folders alone, so no Linux system header reaches the
# cross compiler) and GoogleTest built from the sources Debian ships.
set(ORV_HOST_HEADERS ${PROJECT_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${ORV_HOST_HEADERS})
foreach(dir nlohmann CLI)
    if(NOT EXISTS /usr/include/${dir})
        message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps")
    endif()
    file(CREATE_LINK /usr/include/${dir} ${ORV_HOST_HEADERS}/${dir} SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${ORV_HOST_HEADERS})
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${ORV_HOST_HEADERS})

if(ORV_BUILD_TESTS)
    set(ORV_GOOGLETEST_SOURCE /usr/src/googletest)
    if(NOT EXISTS ${ORV_GOOGLETEST_SOURCE}/CMakeLists.txt)
        message(FATAL_ERROR "${ORV_GOOGLETEST_SOURCE} is missing: run scripts/install-deps")
    endif()
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
    add_subdirectory(${ORV_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()
