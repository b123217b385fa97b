# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Nuvalet authors
cmake_minimum_required(VERSION 3.16)

# Installs the build tree into a fresh private prefix and checks the installed layout:
# exactly the public headers, the library, the CMake package and the pkg-config file,
# none of them naming the build, the source tree or the prefix itself (so the prefix
# can move).
#   cmake -DBUILD_DIR= -DSOURCE_DIR= -DWORK_DIR= -DLIBDIR= -DINCLUDEDIR= -DLINKER_FILE=
#         [-DCONFIG=] -P InstallPackage.cmake
foreach(var BUILD_DIR SOURCE_DIR WORK_DIR LIBDIR INCLUDEDIR LINKER_FILE)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} not set")
    endif()
endforeach()

# The consumers build below WORK_DIR too: start them from scratch as well.
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")
set(config_args "")
if(CONFIG)
    set(config_args --config "${CONFIG}")
endif()
unset(ENV{DESTDIR})
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}" ${config_args}
                OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${rc})")
endif()

set(failures "")

file(GLOB headers RELATIVE "${prefix}/${INCLUDEDIR}/Nuvalet" "${prefix}/${INCLUDEDIR}/Nuvalet/*")
list(SORT headers)
set(expected_headers INotification.h IPresenter.h NotificationPopup.h NotificationText.h
                     PresenterFactory.h nuvalet_export.h)
if(NOT headers STREQUAL expected_headers)
    string(APPEND failures "  ${INCLUDEDIR}/Nuvalet holds '${headers}', not '${expected_headers}'\n")
endif()

set(package_dir "${LIBDIR}/cmake/Nuvalet")
set(expected_files
    "${LIBDIR}/${LINKER_FILE}"
    "${package_dir}/NuvaletConfig.cmake"
    "${package_dir}/NuvaletConfigVersion.cmake"
    "${package_dir}/NuvaletTargets.cmake"
    "${LIBDIR}/pkgconfig/nuvalet.pc"
)
foreach(file IN LISTS expected_files)
    if(NOT EXISTS "${prefix}/${file}")
        string(APPEND failures "  missing: ${file}\n")
    endif()
endforeach()

file(GLOB metadata "${prefix}/${package_dir}/*.cmake" "${prefix}/${LIBDIR}/pkgconfig/nuvalet.pc")
foreach(file IN LISTS metadata)
    file(READ "${file}" text)
    foreach(path "${BUILD_DIR}" "${SOURCE_DIR}" "${prefix}")
        string(FIND "${text}" "${path}" at)
        if(NOT at EQUAL -1)
            string(APPEND failures "  ${file} names ${path}\n")
        endif()
    endforeach()
endforeach()

if(failures)
    message(FATAL_ERROR "Installed package in ${prefix}:\n${failures}")
endif()
