# The wizard's pages and commands and the engine's side of the program, free of any window system:
# the Linux program and Snapcrate.exe (src/sfx/windows) both include this.
set(snapcrate_pages_dir ${CMAKE_CURRENT_LIST_DIR})
add_library(snapcrate_wizard_pages STATIC
    ${snapcrate_pages_dir}/command_line.cpp ${snapcrate_pages_dir}/command_line.h
    ${snapcrate_pages_dir}/destination.cpp ${snapcrate_pages_dir}/destination.h
    ${snapcrate_pages_dir}/page_layout.cpp ${snapcrate_pages_dir}/page_layout.h
    ${snapcrate_pages_dir}/snapcrate_start.cpp ${snapcrate_pages_dir}/snapcrate_start.h
    ${snapcrate_pages_dir}/summary.cpp ${snapcrate_pages_dir}/summary.h
    ${snapcrate_pages_dir}/texts.h
    ${snapcrate_pages_dir}/utf8_path.cpp ${snapcrate_pages_dir}/utf8_path.h
    ${snapcrate_pages_dir}/wizard_engine.cpp ${snapcrate_pages_dir}/wizard_engine.h
    ${snapcrate_pages_dir}/wizard_flow.cpp ${snapcrate_pages_dir}/wizard_flow.h)
target_include_directories(snapcrate_wizard_pages PUBLIC ${snapcrate_pages_dir}/../..)
target_link_libraries(snapcrate_wizard_pages PUBLIC sfx_engine corvalen_common)
