# The page that shows a shared net live (web/netview/), as the broker serves it: its own files and
# the MQTT client for browsers from npm (mqtt's browser bundle, a plain script), put together in
# bin/netview/ and installed to share/corvalen/netview/. npm installs the client, as its lock file
# pins it, in a folder of the build; nothing is fetched when the page runs.
find_program(CORVALEN_NPM npm)
set(netview_source ${PROJECT_SOURCE_DIR}/web/netview)
set(netview_out ${CMAKE_BINARY_DIR}/bin/netview)
set(netview_npm ${CMAKE_BINARY_DIR}/netview-npm)
set(netview_files index.html netview.css netview.js)
if(CORVALEN_NPM)
    add_custom_command(
        OUTPUT ${netview_npm}/node_modules/mqtt/dist/mqtt.min.js
        COMMAND ${CMAKE_COMMAND} -E make_directory ${netview_npm}
        COMMAND ${CMAKE_COMMAND} -E copy ${netview_source}/package.json ${netview_source}/package-lock.json
                ${netview_npm}
        COMMAND ${CORVALEN_NPM} ci --no-audit --no-fund --silent
        COMMAND ${CMAKE_COMMAND} -E touch ${netview_npm}/node_modules/mqtt/dist/mqtt.min.js
        WORKING_DIRECTORY ${netview_npm}
        DEPENDS ${netview_source}/package.json ${netview_source}/package-lock.json
        COMMENT "npm: the page's MQTT client")
    set(netview_built ${netview_out}/mqtt.min.js)
    add_custom_command(OUTPUT ${netview_out}/mqtt.min.js
        COMMAND ${CMAKE_COMMAND} -E copy ${netview_npm}/node_modules/mqtt/dist/mqtt.min.js ${netview_out}/
        DEPENDS ${netview_npm}/node_modules/mqtt/dist/mqtt.min.js)
    foreach(f IN LISTS netview_files)
        add_custom_command(OUTPUT ${netview_out}/${f}
            COMMAND ${CMAKE_COMMAND} -E copy ${netview_source}/${f} ${netview_out}/${f}
            DEPENDS ${netview_source}/${f})
        list(APPEND netview_built ${netview_out}/${f})
    endforeach()
    add_custom_target(netview_page ALL DEPENDS ${netview_built})
    install(DIRECTORY ${netview_out}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/corvalen/netview)
else()
    message(STATUS "npm not found: the net's page (web/netview) is not built")
endif()
