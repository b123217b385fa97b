# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Nuvalet authors
# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (posix threads: Qt needs
# std::thread). Qt for Windows is looked for in NUVALET_QT_WINDOWS, by default where
# scripts/build-qt-windows.sh puts the Qt of NUVALET_QT_MAJOR_VERSION ($NUVALET_QT_WINDOWS or
# $NUVALET_QT6_WINDOWS); programs run through wine, so ctest runs the tests as they are.
#   cmake -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(NOT NUVALET_QT_WINDOWS)
    if(NUVALET_QT_MAJOR_VERSION EQUAL 6)
        set(qt_windows_variable NUVALET_QT6_WINDOWS)
        set(qt_windows_default /opt/nuvalet-qt6-windows)
    else()
        set(qt_windows_variable NUVALET_QT_WINDOWS)
        set(qt_windows_default /opt/nuvalet-qt-windows)
    endif()
    if(DEFINED ENV{${qt_windows_variable}})
        set(NUVALET_QT_WINDOWS $ENV{${qt_windows_variable}})
    else()
        set(NUVALET_QT_WINDOWS ${qt_windows_default})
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
