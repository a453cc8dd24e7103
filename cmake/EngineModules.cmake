# The engine's modules, each its own static library (or, without sources, an interface
# target carrying its dependencies). A module links only the modules it names here; the
# game's folders stand on floors (railleap_game_floors). The layer check below fails the
# build when an engine file includes a module it may not use, the game or the app, or a
# game file includes a higher floor or the app, or two game folders include each other
# (directly or round a loop). docs/architecture.md explains the layers.
#
# railleap_engine_module(NAME DEPS <modules...> [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
set(RAILLEAP_ENGINE_MODULES "" CACHE INTERNAL "")

function(railleap_engine_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/${name}/*.cpp)
  set(target engine_${name})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_compile_definitions(${target} PUBLIC GLM_ENABLE_EXPERIMENTAL GLM_FORCE_XYZW_ONLY)
    set(deps "")
    foreach(dep ${ARG_DEPS})
      list(APPEND deps engine_${dep})
    endforeach()
    target_link_libraries(${target} PUBLIC glm::glm railleap_warnings ${deps} ${ARG_PUBLIC_LIBS}
                                    PRIVATE ${ARG_PRIVATE_LIBS})
  else()
    # A module without sources still has a target, so dependents link it unchanged.
    add_library(${target} INTERFACE)
    set(deps "")
    foreach(dep ${ARG_DEPS})
      list(APPEND deps engine_${dep})
    endforeach()
    target_link_libraries(${target} INTERFACE ${deps} ${ARG_PUBLIC_LIBS})
  endif()
  set_property(GLOBAL PROPERTY RAILLEAP_DEPS_${name} "${ARG_DEPS}")
  set(RAILLEAP_ENGINE_MODULES "${RAILLEAP_ENGINE_MODULES};${name}" CACHE INTERNAL "")
endfunction()

# The game's floors, lowest first, each a list of folders in one argument: a folder may
# include its own floor's folders and those below.
# railleap_game_floors("data" "core audio" ...)
function(railleap_game_floors)
  set(below "")
  set(table "")
  foreach(floor ${ARGN})
    string(REPLACE " " ";" folders "${floor}")
    set(allowed ${below} ${folders})
    string(REPLACE ";" "," allowed_text "${allowed}")
    foreach(folder ${folders})
      string(APPEND table "game/${folder}=${allowed_text}\n")
    endforeach()
    list(APPEND below ${folders})
  endforeach()
  set_property(GLOBAL PROPERTY RAILLEAP_GAME_FLOOR_TABLE "${table}")
endfunction()

# Writes the allowed-include table and adds a build step that checks every engine and game
# file against it on each build where a source changed.
function(railleap_layer_check)
  set(table "")
  foreach(name ${RAILLEAP_ENGINE_MODULES})
    if(name)
      get_property(deps GLOBAL PROPERTY RAILLEAP_DEPS_${name})
      # The closure: a module may include what its dependencies may include.
      set(closure ${deps})
      set(queue ${deps})
      while(queue)
        list(POP_FRONT queue d)
        get_property(dd GLOBAL PROPERTY RAILLEAP_DEPS_${d})
        foreach(x ${dd})
          if(NOT x IN_LIST closure)
            list(APPEND closure ${x})
            list(APPEND queue ${x})
          endif()
        endforeach()
      endwhile()
      string(REPLACE ";" "," closure_text "${closure}")
      string(APPEND table "engine/${name}=${closure_text}\n")
    endif()
  endforeach()
  get_property(game_table GLOBAL PROPERTY RAILLEAP_GAME_FLOOR_TABLE)
  file(WRITE ${CMAKE_BINARY_DIR}/layers.txt "${table}${game_table}")
  file(GLOB_RECURSE checked CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/engine/*.h ${CMAKE_SOURCE_DIR}/engine/*.cpp
       ${CMAKE_SOURCE_DIR}/game/*.h ${CMAKE_SOURCE_DIR}/game/*.cpp)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/layers.stamp
    COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -DTABLE=${CMAKE_BINARY_DIR}/layers.txt
            -DSTAMP=${CMAKE_BINARY_DIR}/layers.stamp -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
    DEPENDS ${checked} ${CMAKE_BINARY_DIR}/layers.txt ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMENT "Checking the layers of the engine and the game")
  add_custom_target(check_layers ALL DEPENDS ${CMAKE_BINARY_DIR}/layers.stamp)
endfunction()
