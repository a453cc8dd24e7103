# The game's page: the browser host, the resources preloaded into its file system, the
# player's store on IndexedDB.
add_executable(railleap_web ${CMAKE_SOURCE_DIR}/app/WebMain.cpp)
target_link_libraries(railleap_web PRIVATE host)
railleap_link_all(railleap_web)
set_target_properties(railleap_web PROPERTIES OUTPUT_NAME "index" SUFFIX ".html")

# The resources as the page gets them (scripts/web-pack): pictures optimised, what the page
# cannot open left out. Re-packed when a resource or the script changes.
set(web_resources "${CMAKE_BINARY_DIR}/web-resources")
file(GLOB_RECURSE resource_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*)
add_custom_command(OUTPUT "${web_resources}.stamp"
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/web-pack resources ${CMAKE_SOURCE_DIR}/resources
          "${web_resources}" "${CMAKE_BINARY_DIR}/web-png-cache"
  COMMAND ${CMAKE_COMMAND} -E touch "${web_resources}.stamp"
  DEPENDS ${resource_files} ${CMAKE_SOURCE_DIR}/scripts/web-pack
  COMMENT "Packing the page's resources")
add_custom_target(railleap_web_resources DEPENDS "${web_resources}.stamp")
add_dependencies(railleap_web railleap_web_resources)

target_link_options(railleap_web PRIVATE
  -sENVIRONMENT=web -lidbfs.js -sMINIFY_HTML=0
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
  "SHELL:--preload-file ${web_resources}@/resources"
  "SHELL:-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString"
  "SHELL:-sEXPORTED_FUNCTIONS=_main,_railleap_set_safe_area,_railleap_progress,_railleap_safe_area,_railleap_store_notice,_railleap_set_visible,_railleap_frames_drawn,_railleap_game_time,_railleap_ui_point")
set_property(TARGET railleap_web APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/web/shell.html "${web_resources}.stamp" ${CMAKE_SOURCE_DIR}/web/sw.js
  ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${CMAKE_SOURCE_DIR}/web/icon-192.png
  ${CMAKE_SOURCE_DIR}/web/icon-512.png ${CMAKE_SOURCE_DIR}/scripts/web-pack)
# Beside the page: its icons, manifest and service worker, the wasm through wasm-opt, and
# compressed copies of each file for the server to send.
add_custom_command(TARGET railleap_web POST_BUILD
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/web-pack finish $<TARGET_FILE_DIR:railleap_web>
          ${CMAKE_SOURCE_DIR}/web)
