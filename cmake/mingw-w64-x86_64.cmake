# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Nuvalet authors
# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (posix threads: Qt needs
# std::thread). Qt for Windows is looked for in NUVALET_QT_WINDOWS (scripts/build-qt-windows.sh
# builds one there); programs run through wine, so ctest runs the tests as they are.
#   cmake -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(NOT NUVALET_QT_WINDOWS)
    if(DEFINED ENV{NUVALET_QT_WINDOWS})
        set(NUVALET_QT_WINDOWS $ENV{NUVALET_QT_WINDOWS})
    else()
        set(NUVALET_QT_WINDOWS /opt/nuvalet-qt-windows)
    endif()
endif()
# Try-compiles read this file again in a project of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES NUVALET_QT_WINDOWS)

# Libraries and packages from the Windows world only (more roots: -DCMAKE_FIND_ROOT_PATH);
# programs (Qt's moc and uic, built for this machine) from anywhere.
list(APPEND CMAKE_FIND_ROOT_PATH ${NUVALET_QT_WINDOWS} /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The build machine's pkg-config would offer its own X11 and xcb.
set(PKG_CONFIG_EXECUTABLE "" CACHE FILEPATH "No pkg-config for Windows")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh
                                  ${NUVALET_QT_WINDOWS})
