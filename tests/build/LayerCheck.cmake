cmake_minimum_required(VERSION 3.25)
# Runs cmake/CheckLayers.cmake on small trees, one fault each, and expects it to refuse each
# one with a line naming the file, and to pass the tree without a fault.
# Called with SOURCE (the source tree) and WORK (a scratch folder).
set(table "engine/core=\nengine/render=core\ngame/data=data\ngame/core=data,core\ngame/ui=data,core,ui\n")

# Each case: a name, the file written, its include, and the text the refusal must hold
# ("" for a tree that passes).
set(cases
  "clean|game/ui/Screen.h|game/core/Rules.h|"
  "engine_down|engine/render/Draw.h|engine/core/Object.h|"
  "game_on_engine|game/data/Table.h|engine/render/Draw.h|"
  "floor_above|game/data/Table.h|game/core/Rules.h|game/data/Table.h: game/data may not include game/core/"
  "top_floor|game/core/Rules.cpp|game/ui/Screen.h|game/core/Rules.cpp: game/core may not include game/ui/"
  "game_on_app|game/data/Table.cpp|app/Bot.h|game/data/Table.cpp: game/ may not include app/"
  "engine_on_game|engine/core/Object.h|game/data/Table.h|engine/core/Object.h: the engine may not include game/"
  "engine_on_app|engine/core/Object.cpp|app/Bot.h|engine/core/Object.cpp: engine/ may not include app/"
  "engine_up|engine/core/Object.h|engine/render/Draw.h|engine/core may not include engine/render/"
  "unplaced_folder|game/extra/New.h|game/data/Table.h|game/extra/: has no place in the table")

set(failures "")
foreach(c ${cases})
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 name)
  list(GET parts 1 file)
  list(GET parts 2 include)
  list(LENGTH parts n)
  set(expect "")
  if(n GREATER 3)
    list(GET parts 3 expect)
  endif()
  set(root ${WORK}/${name})
  file(REMOVE_RECURSE ${root})
  foreach(f engine/core/Object.h engine/render/Draw.h game/data/Table.h game/core/Rules.h
            game/ui/Screen.h app/Bot.h)
    file(WRITE ${root}/${f} "#pragma once\n")
  endforeach()
  file(APPEND ${root}/${file} "#include \"${include}\"\n")
  file(WRITE ${root}/layers.txt "${table}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DROOT=${root} -DTABLE=${root}/layers.txt -DSTAMP=${root}/stamp
            -P ${SOURCE}/cmake/CheckLayers.cmake
    RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_QUIET)
  if(expect STREQUAL "")
    if(NOT status EQUAL 0 OR NOT EXISTS ${root}/stamp)
      string(APPEND failures "  ${name}: refused a tree without a fault:\n${err}\n")
    endif()
  elseif(status EQUAL 0)
    string(APPEND failures "  ${name}: passed a tree where ${file} includes ${include}\n")
  elseif(EXISTS ${root}/stamp)
    string(APPEND failures "  ${name}: refused, yet wrote its stamp\n")
  else()
    string(FIND "${err}" "${expect}" at)
    if(at EQUAL -1)
      string(APPEND failures "  ${name}: the refusal does not say \"${expect}\":\n${err}\n")
    endif()
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "The layer check is wrong:\n${failures}")
endif()
