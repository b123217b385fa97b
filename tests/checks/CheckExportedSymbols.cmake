# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Nuvalet authors
# Checks the dynamic symbol table of the library: the public classes are exported, the
# implementation (private structures, placement helpers, presenter, widgets) is not.
execute_process(COMMAND ${NM} -D -C --defined-only ${LIBRARY}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nm failed on ${LIBRARY}")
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
