# The sample distribution's picture bundle, files/Snapcrate.exe: the station pictures and the
# picture date file, drawn by tools/make_station_pictures and packed unattended for the system
# folder, as the net serves it. With the Windows stub when it is built (the net's operators run
# Windows, and the Linux Snapcrate reads such a bundle too, since it finds the archive from the
# end); with the Linux stub otherwise. Everything is made in the build tree.
set(picture_date_file ${PROJECT_SOURCE_DIR}/resources/distribution/updates/PictureUpdate.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${picture_date_file})
file(STRINGS ${picture_date_file} picture_date LIMIT_COUNT 1)
string(STRIP "${picture_date}" picture_date)

# Two members of the sample roster.
set(picture_stations K7MHL MARGARET "CORVALLIS OR" AD7GW GLENN "INDEPENDENCE OR")
set(CORVALEN_PICTURE_FOLDER ${CMAKE_BINARY_DIR}/pictures CACHE INTERNAL "")
set(picture_folder ${CORVALEN_PICTURE_FOLDER})
set(picture_files ${picture_folder}/K7MHL.jpg ${picture_folder}/AD7GW.jpg ${picture_folder}/PixDate.txt)
# The pictures carry the picture date as their modification time, older than the tool that draws
# them, so they cannot tell the build whether they are up to date: a stamp written after the drawing
# does. The pictures are drawn again only when the stamp is missing (a fresh build folder, or the
# pictures folder deleted) or older than the tool or the date file. They are no declared outputs,
# since a generator may touch declared outputs and so lose their date.
set(picture_stamp ${picture_folder}/drawn.stamp)
add_custom_command(
    OUTPUT ${picture_stamp}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:make_station_pictures> ${picture_folder} ${picture_date} ${picture_stations}
    COMMAND ${CMAKE_COMMAND} -E touch ${picture_stamp}
    DEPENDS make_station_pictures ${picture_date_file}
    COMMENT "Drawing the sample station pictures"
    VERBATIM)

if(CORVALEN_WINDOWS_STUB)
    set(picture_stub ${CORVALEN_WINDOWS_SNAPCRATE})
else()
    set(picture_stub $<TARGET_FILE:Snapcrate>)
endif()
set(CORVALEN_PICTURE_BUNDLE ${CORVALEN_DISTRIBUTION_DIR}/files/Snapcrate.exe CACHE INTERNAL "")
add_custom_command(
    OUTPUT ${CORVALEN_PICTURE_BUNDLE}
    # Ninja makes an output's folder, Make does not; the distribution's copy may not have run yet.
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CORVALEN_DISTRIBUTION_DIR}/files
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:snapcrate-pack> --stub ${picture_stub} --out ${CORVALEN_PICTURE_BUNDLE}
            --store --unattended --destination "C:\\Corvalen Net\\System"
            --title "Quillbase Self-Extracting Archive"
            --welcome "This program will extract the files to the destination folder."
            --base ${picture_folder} ${picture_files}
    DEPENDS snapcrate-pack Snapcrate ${picture_stub} ${picture_stamp}
    COMMENT "Packing the sample picture bundle"
    VERBATIM)
add_custom_target(corvalen_picture_bundle ALL DEPENDS ${CORVALEN_PICTURE_BUNDLE})
if(CORVALEN_WINDOWS_STUB)
    add_dependencies(corvalen_picture_bundle snapcrate_windows)
endif()
# The start-up's picture update finds it in the sample distribution.
add_dependencies(Qtx corvalen_picture_bundle)
