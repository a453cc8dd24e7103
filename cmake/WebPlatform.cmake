# The web build's libraries, under the same target names the native build finds, so the
# engine's module table stays one. SDL2, Bullet, FreeType and SQLite come from the prefix
# that scripts/web-deps builds (RAILLEAP_WEB_PREFIX); OpenAL and GLES 3 are emscripten's
# own; the header-only libraries are Debian's, seen through a folder of links so that the
# rest of /usr/include stays out of the wasm build.

set(RAILLEAP_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "The prefix of the libraries built for the web")
if(NOT EXISTS "${RAILLEAP_WEB_PREFIX}/.recipe")
  message(FATAL_ERROR "no web libraries in ${RAILLEAP_WEB_PREFIX}; run scripts/web-deps")
endif()

set(web_headers "${CMAKE_BINARY_DIR}/debian-headers")
file(MAKE_DIRECTORY "${web_headers}")
foreach(entry glm nlohmann stb tiny_gltf.h)
  file(CREATE_LINK "/usr/include/${entry}" "${web_headers}/${entry}" SYMBOLIC)
endforeach()

# Every file of the web build sees the library pieces its libc++ lacks.
add_compile_options(
  "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_SOURCE_DIR}/engine/core/LibcxxCompat.h>"
  "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-isystem ${CMAKE_SOURCE_DIR}/cmake/web/include>"
  "SHELL:-isystem ${web_headers}")
# Coroutines reach the compiler through libc++'s experimental names, which it would warn
# about in every file that has one.
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>")
# Exceptions carry the game's load errors; they are off by default in emscripten.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

function(railleap_web_import name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(ARG_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}")
  endif()
  if(ARG_LIBS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARG_LIBS}")
  endif()
  if(ARG_OPTIONS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_OPTIONS "${ARG_OPTIONS}")
  endif()
endfunction()

set(p "${RAILLEAP_WEB_PREFIX}")
railleap_web_import(glm::glm)
railleap_web_import(nlohmann_json::nlohmann_json)
railleap_web_import(Threads::Threads)
railleap_web_import(PkgConfig::EPOXY)
railleap_web_import(SQLite::SQLite3 INCLUDES "${p}/include" LIBS "${p}/lib/libsqlite3.a")
railleap_web_import(OpenAL::OpenAL LIBS openal)
railleap_web_import(SDL2::SDL2 INCLUDES "${p}/include/SDL2" LIBS "${p}/lib/libSDL2.a"
                    OPTIONS "SHELL:-sMIN_WEBGL_VERSION=2" "SHELL:-sMAX_WEBGL_VERSION=2")
railleap_web_import(Freetype::Freetype INCLUDES "${p}/include/freetype2"
                    LIBS "${p}/lib/libfreetype.a")
railleap_web_import(PkgConfig::BULLET INCLUDES "${p}/include/bullet"
  LIBS "${p}/lib/libBulletDynamics.a;${p}/lib/libBulletCollision.a;${p}/lib/libLinearMath.a")

# stb and tinygltf are headers in Debian with their code in Debian's own (native)
# libraries; the web build compiles that code from the same headers.
add_library(railleap_web_headerlibs STATIC ${CMAKE_SOURCE_DIR}/cmake/web/StbImage.cpp
  ${CMAKE_SOURCE_DIR}/cmake/web/StbVorbis.c ${CMAKE_SOURCE_DIR}/cmake/web/TinyGltf.cpp)
add_library(PkgConfig::STB ALIAS railleap_web_headerlibs)
add_library(PkgConfig::TINYGLTF ALIAS railleap_web_headerlibs)

# GoogleTest from the sources Debian ships with its headers.
if(RAILLEAP_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
endif()

# Node runs the command-line game and the tests with the machine's own files.
set(RAILLEAP_WEB_NODE_OPTIONS -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1)
