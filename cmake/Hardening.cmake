# SPDX-License-Identifier: GPL-3.0-or-later
#
# The hardening flags Debian builds its packages with (dpkg-buildflags with
# hardening=+all): checked string and memory functions, stack protector, format
# checks, a read-only relocation table resolved at start, position-independent
# executables. The sanitizer and fuzz presets turn ORV_HARDENING off: their
# instrumentation replaces the checked functions and stack guards, and their
# programs are never installed.

include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# _FORTIFY_SOURCE needs the optimizer (glibc warns without it, and warnings are
# errors), so a Debug build leaves it out. -U first: a compiler that defines
# it already would otherwise warn about the redefinition.
add_compile_options(
    "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>"
    -fstack-protector-strong
    -Wformat -Werror=format-security
    -Wdate-time)
add_link_options(LINKER:-z,relro LINKER:-z,now)
