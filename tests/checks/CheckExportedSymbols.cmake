# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Nuvalet authors
# Checks the exported symbols of the library: the public classes are exported, the
# implementation (private structures, placement helpers, presenter, widgets) is not.
#   -DNM=<nm> -DLIBRARY=<shared object>                         its dynamic symbol table
#   -DOBJDUMP=<objdump> -DCXXFILT=<c++filt> -DLIBRARY=<DLL>     a DLL's export table
if(OBJDUMP)
    execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} COMMAND ${CXXFILT}
                    OUTPUT_VARIABLE headers RESULT_VARIABLE rc)
    # The names of the export table, not those the DLL imports.
    string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n([^\n]+\n)+" symbols "${headers}")
else()
    execute_process(COMMAND ${NM} -D -C --defined-only ${LIBRARY}
                    OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
endif()
if(NOT rc EQUAL 0 OR symbols STREQUAL "")
    message(FATAL_ERROR "No symbols read from ${LIBRARY}")
endif()

set(required
    "Tarkel::Nuvalet::NotificationPopup::NotificationPopup(QWidget*, bool)"
    "Tarkel::Nuvalet::NotificationPopup::~NotificationPopup()"
    "Tarkel::Nuvalet::NotificationPopup::SetAutoHideTimeout(int)"
    "Tarkel::Nuvalet::NotificationPopup::SetOnClosedCallback("
    "Tarkel::Nuvalet::NotificationPopup::SmoothShow()"
    "Tarkel::Nuvalet::NotificationPopup::SmoothHide()"
    "Tarkel::Nuvalet::NotificationPopup::staticMetaObject"
    "Tarkel::Nuvalet::NotificationPopup::metaObject() const"
    "Tarkel::Nuvalet::NotificationPopup::qt_metacast(char const*)"
    "Tarkel::Nuvalet::NotificationPopup::qt_metacall("
    "Tarkel::Nuvalet::INotification::INotification()"
    "Tarkel::Nuvalet::INotification::INotification(Tarkel::Nuvalet::INotification const&)"
    "Tarkel::Nuvalet::INotification::~INotification()"
    "Tarkel::Nuvalet::INotification::operator=(Tarkel::Nuvalet::INotification const&)"
    "Tarkel::Nuvalet::IPresenter::IPresenter()"
    "Tarkel::Nuvalet::IPresenter::IPresenter(Tarkel::Nuvalet::IPresenter const&)"
    "Tarkel::Nuvalet::IPresenter::~IPresenter()"
    "Tarkel::Nuvalet::IPresenter::operator=(Tarkel::Nuvalet::IPresenter const&)"
    "Tarkel::Nuvalet::Presenter::Factory::GetInstance()"
    "Tarkel::Nuvalet::Presenter::Factory::CreateNativePresenter()"
    "Tarkel::Nuvalet::Presenter::Factory::CreateNativePresenterOrCustomWithParams(int, int, QString const&)"
    "Tarkel::Nuvalet::Presenter::Factory::CreatePresenter(QString const&)"
    "Tarkel::Nuvalet::Presenter::Factory::Factory()"
    "Tarkel::Nuvalet::Presenter::Factory::operator=(Tarkel::Nuvalet::Presenter::Factory const&)"
    "Tarkel::Nuvalet::Presenter::Factory::operator=(Tarkel::Nuvalet::Presenter::Factory&&)"
)
set(forbidden
    "NotificationPopupPrivate"
    "DetectTaskbarEdge"
    "CornerPosition"
    "QtBasedPresenter"
    "NotificationWidget"
    "ContentAction"
)

set(failures "")
foreach(symbol IN LISTS required)
    string(FIND "${symbols}" "${symbol}" at)
    if(at EQUAL -1)
        string(APPEND failures "  not exported: ${symbol}\n")
    endif()
endforeach()
foreach(name IN LISTS forbidden)
    string(REGEX MATCHALL "[^\n]*${name}[^\n]*" leaked "${symbols}")
    foreach(line IN LISTS leaked)
        string(APPEND failures "  exported but internal: ${line}\n")
    endforeach()
endforeach()
if(failures)
    message(FATAL_ERROR "Exported symbols of ${LIBRARY}:\n${failures}")
endif()
