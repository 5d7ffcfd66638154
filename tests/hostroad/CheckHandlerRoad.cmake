# Fails when a source file outside the host reports calls a member of the host's handlers or
# names one of them: every call into the handler goes through the one road that keeps it out of the
# host's own calls (some hosts hold a lock for the whole of a call and freeze on a callback).
# Usage: cmake -DROOT=<tree> -P CheckHandlerRoad.cmake
cmake_minimum_required(VERSION 3.16)
# Comments and string literals are left out; the road's own files may use the handler.
set(VEXO_HANDLER_ROAD
  "wrapperlib/src/VST3/Parts/ControllerHostReports.h"
  "wrapperlib/src/VST3/Parts/ControllerHostReports.cpp"
  # The controller's side of the reports, which hands them the handler.
  "wrapperlib/src/VST3/Controller/BaseControllerHostPlayed.cpp")
# The plug-in's layers; the VST2 entry's adaptor is the host's side of the handler.
set(VEXO_HANDLER_FOLDERS basictools ziptool enginelib platform/vst3 wrapperlib jucekelvoralib src)
# Every member of the host's handlers (IComponentHandler, IComponentHandler2 and 3,
# IComponentHandlerBusActivation, IUnitHandler and 2) called, and getComponentHandler.
set(VEXO_HANDLER_MEMBERS
  "restartComponent|beginEdit|performEdit|endEdit|setDirty|requestOpenEditor|startGroupEdit|finishGroupEdit"
  "createContextMenu|requestBusActivation|notifyUnitSelection|notifyProgramListChange|notifyUnitByBusChange"
  "getComponentHandler")
list(JOIN VEXO_HANDLER_MEMBERS "|" VEXO_HANDLER_MEMBERS)
set(VEXO_HANDLER_USE "(^|[^A-Za-z0-9_])(${VEXO_HANDLER_MEMBERS})[ \t]*[(]")
# A handler's name in any case (a type, a member, a variable): matched in the lower-cased code.
set(VEXO_HANDLER_NAME "componenthandler|unithandler")

if(NOT ROOT)
  message(FATAL_ERROR "CheckHandlerRoad: pass -DROOT=<source tree>")
endif()

set(uses "")
foreach(folder IN LISTS VEXO_HANDLER_FOLDERS)
  if(NOT IS_DIRECTORY "${ROOT}/${folder}")
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    if(file IN_LIST VEXO_HANDLER_ROAD)
      continue()
    endif()
    file(READ "${ROOT}/${file}" content)
    string(TOLOWER "${content}" lower)
    if(NOT content MATCHES "(${VEXO_HANDLER_MEMBERS})" AND NOT lower MATCHES "${VEXO_HANDLER_NAME}")
      continue()
    endif()
    # One list item a line, the code's own semicolons kept.
    string(REPLACE ";" "<semicolon>" content "${content}")
    string(REPLACE "\n" ";" lines "${content}")
    foreach(line IN LISTS lines)
      string(REPLACE "<semicolon>" ";" line "${line}")
      string(REGEX REPLACE "//.*$" "" code "${line}")
      string(REGEX REPLACE "\"([^\"\\\\]|\\\\.)*\"" "\"\"" code "${code}")
      string(REGEX REPLACE "^[ \t]*[*].*$" "" code "${code}")
      string(TOLOWER "${code}" lowerCode)
      if(code MATCHES "${VEXO_HANDLER_USE}" OR lowerCode MATCHES "${VEXO_HANDLER_NAME}")
        string(STRIP "${line}" shown)
        string(REPLACE ";" "<semicolon>" shown "${shown}")
        list(APPEND uses "${file}: ${shown}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(uses)
  list(JOIN uses "\n  " text)
  string(REPLACE "<semicolon>" ";" text "${text}")
  message(FATAL_ERROR "the host's component handler used outside its road:\n  ${text}")
endif()
message(STATUS "the host's component handler is used by its road alone")
