# The game's page: the browser host, the resources preloaded into its file system, the
# player's store on IndexedDB.
add_executable(railleap_web ${CMAKE_SOURCE_DIR}/app/WebMain.cpp)
target_link_libraries(railleap_web PRIVATE host)
railleap_link_all(railleap_web)
set_target_properties(railleap_web PROPERTIES OUTPUT_NAME "index" SUFFIX ".html")
target_link_options(railleap_web PRIVATE
  -sENVIRONMENT=web -lidbfs.js -sMINIFY_HTML=0
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/resources@/resources"
  "SHELL:-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString"
  "SHELL:-sEXPORTED_FUNCTIONS=_main,_railleap_set_safe_area,_railleap_progress,_railleap_safe_area,_railleap_store_notice")
set_property(TARGET railleap_web APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/web/shell.html)
# The page's icon sits beside it.
add_custom_command(TARGET railleap_web POST_BUILD COMMAND ${CMAKE_COMMAND} -E copy_if_different
  ${CMAKE_SOURCE_DIR}/web/icon.svg $<TARGET_FILE_DIR:railleap_web>/icon.svg)
