cmake_minimum_required(VERSION 3.25)
# Runs cmake/CheckLayers.cmake on small trees, one fault each, and expects it to refuse each
# one with a line naming the file, and to pass the tree without a fault.
# Called with SOURCE (the source tree) and WORK (a scratch folder).
# audio and mechanics share a floor; play and ui each have their own.
set(table "engine/core=\nengine/render=core\ngame/data=data\ngame/core=data,core\n")
string(APPEND table "game/audio=data,core,audio,mechanics\ngame/mechanics=data,core,audio,mechanics\n")
string(APPEND table "game/play=data,core,audio,mechanics,play\n")
string(APPEND table "game/ui=data,core,audio,mechanics,play,ui\n")

# Each case: a name, the files written, the include added to each (paired in order), the
# text the refusal must hold ("" for a tree that passes) and, optionally, a text it must not.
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
  "unplaced_folder|game/extra/New.h|game/data/Table.h|game/extra/: has no place in the table"
  "top_floor_down|game/ui/Screen.cpp|game/play/Run.h|"
  "top_floor_up|game/play/Run.cpp|game/ui/Screen.h|game/play/Run.cpp: game/play may not include game/ui/"
  "floor_shared_one_way|game/mechanics/Gear.cpp game/play/Run.h|game/audio/Mix.h game/mechanics/Gear.h|"
  # play only leads into the loop, and is not named.
  "floor_shared_cycle|game/audio/Mix.cpp game/mechanics/Gear.h game/play/Run.h|game/mechanics/Gear.h game/audio/Mix.h game/audio/Mix.h|game/audio/Mix.cpp: game/audio includes game/mechanics/, which leads back to game/audio/ (a cycle)|game/play/Run.h")

set(failures "")
foreach(c ${cases})
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 name)
  list(GET parts 1 file)
  list(GET parts 2 include)
  list(LENGTH parts n)
  set(expect "")
  set(absent "")
  if(n GREATER 3)
    list(GET parts 3 expect)
  endif()
  if(n GREATER 4)
    list(GET parts 4 absent)
  endif()
  set(root ${WORK}/${name})
  file(REMOVE_RECURSE ${root})
  foreach(f engine/core/Object.h engine/render/Draw.h game/data/Table.h game/core/Rules.h
            game/audio/Mix.h game/mechanics/Gear.h game/play/Run.h game/ui/Screen.h app/Bot.h)
    file(WRITE ${root}/${f} "#pragma once\n")
  endforeach()
  string(REPLACE " " ";" files "${file}")
  string(REPLACE " " ";" includes "${include}")
  foreach(f inc IN ZIP_LISTS files includes)
    file(APPEND ${root}/${f} "#include \"${inc}\"\n")
  endforeach()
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
    if(NOT absent STREQUAL "")
      string(FIND "${err}" "${absent}" at)
      if(NOT at EQUAL -1)
        string(APPEND failures "  ${name}: the refusal names ${absent}:\n${err}\n")
      endif()
    endif()
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "The layer check is wrong:\n${failures}")
endif()
