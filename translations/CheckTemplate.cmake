# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Nuvalet authors
cmake_minimum_required(VERSION 3.16)

# Checks the committed translation template: it holds the texts of both forms, and, when
# LUPDATE is given, the same texts that lupdate finds in the sources now.
#   cmake -DTEMPLATE= [-DLUPDATE= -DLUPDATE_OPTIONS= -DSOURCES= -DFRESH=] -P CheckTemplate.cmake

# Sets <out> to the "context|source" pairs of a .ts file, sorted.
function(read_messages file out)
    file(READ "${file}" text)
    set(pairs "")
    string(REGEX MATCHALL "<context>.*</context>" contexts "${text}")
    string(REPLACE "</context>" "</context>;" contexts "${contexts}")
    foreach(context IN LISTS contexts)
        if(NOT context MATCHES "<name>([^<]*)</name>")
            continue()
        endif()
        set(name "${CMAKE_MATCH_1}")
        string(REGEX MATCHALL "<source>[^<]*</source>" sources "${context}")
        foreach(source IN LISTS sources)
            string(REGEX REPLACE "</?source>" "" source "${source}")
            list(APPEND pairs "${name}|${source}")
        endforeach()
    endforeach()
    list(SORT pairs)
    set(${out} "${pairs}" PARENT_SCOPE)
endfunction()

read_messages("${TEMPLATE}" committed)
set(failures "")
foreach(expected "NotificationPopup|Notification" "NotificationWidget|Frame" "NotificationWidget|Remind later"
                 "NotificationWidget|Title" "NotificationWidget|Launch")
    if(NOT expected IN_LIST committed)
        string(APPEND failures "  missing: ${expected}\n")
    endif()
endforeach()

if(LUPDATE)
    file(REMOVE "${FRESH}")
    execute_process(COMMAND "${LUPDATE}" ${LUPDATE_OPTIONS} ${SOURCES} -ts "${FRESH}"
                    RESULT_VARIABLE rc OUTPUT_QUIET)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${LUPDATE} failed (${rc})")
    endif()
    read_messages("${FRESH}" current)
    if(NOT committed STREQUAL current)
        string(APPEND failures "  out of date (build the 'translations' target):\n"
                               "    committed: ${committed}\n    sources:   ${current}\n")
    endif()
endif()

if(failures)
    message(FATAL_ERROR "${TEMPLATE}:\n${failures}")
endif()
