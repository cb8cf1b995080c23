# The program's libraries (src/CMakeLists.txt), and the tests of several files, compile their
# files in batches of eight, one compiler run a batch: the Qt headers they share are parsed once a
# batch instead of once a file. Off, each file is compiled alone (what scripts/lint.sh needs, and a
# check that each file includes what it uses).
option(CORVALEN_UNITY_BUILD "Compile the program's files in batches" ON)

# One INTERFACE target carries the language level, the warning set, Qt's safety defines and,
# when asked for, the sanitizers. Every target of the project links it.
add_library(corvalen_common INTERFACE)
target_compile_features(corvalen_common INTERFACE cxx_std_20)
if(MSVC)
    target_compile_options(corvalen_common INTERFACE
        /W4 /permissive-
        $<$<BOOL:${CORVALEN_WERROR}>:/WX>)
else()
    target_compile_options(corvalen_common INTERFACE
        -Wall -Wextra -Wpedantic -Wold-style-cast -Wnon-virtual-dtor
        $<$<BOOL:${CORVALEN_WERROR}>:-Werror>)
endif()
target_compile_definitions(corvalen_common INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_URL_CAST_FROM_STRING
    QT_USE_QSTRINGBUILDER)

# The sanitizer and libFuzzer flags below are GCC/Clang spellings: refuse rather than pass them to
# another compiler or to clang-cl (which takes the MSVC command line).
if(CORVALEN_SANITIZE AND (MSVC OR NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang|AppleClang)$"))
    message(FATAL_ERROR "CORVALEN_SANITIZE needs GCC or Clang (not MSVC or clang-cl); ${CMAKE_CXX_COMPILER} is in use")
endif()
if(CORVALEN_LIBFUZZER AND (MSVC OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
    message(FATAL_ERROR "CORVALEN_LIBFUZZER needs Clang (not clang-cl); ${CMAKE_CXX_COMPILER} is in use")
endif()

# libFuzzer needs coverage instrumentation in the libraries too, not only in the fuzz targets.
if(CORVALEN_LIBFUZZER)
    target_compile_options(corvalen_common INTERFACE -fsanitize=fuzzer-no-link)
endif()

if(CORVALEN_SANITIZE)
    target_compile_options(corvalen_common INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(corvalen_common INTERFACE -fsanitize=address,undefined)
endif()

# Every target links with LLVM's linker where it is installed: it links a test four times as fast
# as the GNU linker (0.7 s against 3.0 s for app_window_test, 69 MB with its debug information),
# and a build links some 130 programs and libraries.
option(CORVALEN_LINK_WITH_LLD "Link with ld.lld where it is installed" ON)
set(CORVALEN_LINKS_WITH_LLD OFF)
if(CORVALEN_LINK_WITH_LLD AND NOT MSVC)
    find_program(CORVALEN_LLD ld.lld)
    if(CORVALEN_LLD)
        set(CORVALEN_LINKS_WITH_LLD ON)
        target_link_options(corvalen_common INTERFACE -fuse-ld=lld)
    endif()
endif()

# Qtx's start-up functions are laid out together, first in its code (src/app/start_functions.txt):
# a start then maps some 300 KB of the program's code instead of nearly all of it. That needs each
# function in a section of its own, and LLVM's linker to order them; without it Qtx links as usual.
option(CORVALEN_ORDER_START_FUNCTIONS "Lay out Qtx's start-up functions together (needs ld.lld)" ON)
set(CORVALEN_START_ORDER OFF)
if(CORVALEN_ORDER_START_FUNCTIONS AND NOT CORVALEN_SANITIZE AND NOT CORVALEN_LIBFUZZER AND NOT MSVC)
    find_program(CORVALEN_LLD ld.lld)
    if(CORVALEN_LLD)
        set(CORVALEN_START_ORDER ON)
        add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-ffunction-sections>)
    else()
        message(STATUS "ld.lld not found: Qtx's start-up functions are not laid out together")
    endif()
endif()

# A test that hangs (a dialog nobody answers, a server that never replies) fails after this many
# seconds instead of holding up the run. Every test takes a few seconds at most; the fuzz drivers
# run thousands of inputs and the sanitizers slow them several times, so they get more.
set(CORVALEN_TEST_TIMEOUT 120 CACHE STRING "Seconds a test may run before CTest fails it")
if(CORVALEN_SANITIZE)
    set(CORVALEN_FUZZ_TIMEOUT 300 CACHE STRING "Seconds a fuzz driver may run before CTest fails it")
else()
    set(CORVALEN_FUZZ_TIMEOUT 120 CACHE STRING "Seconds a fuzz driver may run before CTest fails it")
endif()

# Test code runs once a test: it is compiled without optimisation, which takes a third off its
# compile time; the code it tests keeps the build's. (The precompiled headers a test uses are made
# with the same options: tests/CMakeLists.txt.)
function(corvalen_test_compile_options target)
    if(NOT MSVC)
        target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O0>)
    endif()
endfunction()

# corvalen_add_test(<name> SOURCES ... LIBS ... [WIDGETS] [TIMEOUT seconds])
# One test executable, one CTest entry. Widget tests run on Qt's offscreen platform.
function(corvalen_add_test name)
    cmake_parse_arguments(T "WIDGETS" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT ${CORVALEN_TEST_TIMEOUT})
    endif()
    add_executable(${name} ${T_SOURCES})
    # A test of several files compiles them in batches, as the libraries do.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ${CORVALEN_UNITY_BUILD})
    if(T_WIDGETS)
        target_link_libraries(${name} PRIVATE ${T_LIBS} corvalen_test_support_widgets GTest::gmock corvalen_common)
    else()
        target_link_libraries(${name} PRIVATE ${T_LIBS} corvalen_test_support GTest::gmock corvalen_common)
    endif()
    corvalen_test_compile_options(${name})
    if(T_WIDGETS AND TARGET corvalen_test_headers_widgets)
        target_precompile_headers(${name} REUSE_FROM corvalen_test_headers_widgets)
    elseif(NOT T_WIDGETS AND TARGET corvalen_test_headers_core)
        target_precompile_headers(${name} REUSE_FROM corvalen_test_headers_core)
    endif()
    # No test header declares a QObject, so the file AUTOMOC gathers their moc output in is empty:
    # compiled with the shared precompiled header it took a second to load that header, in each
    # build, for each test.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
        TARGET_DIRECTORY ${name} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    add_test(NAME ${name} COMMAND ${name})
    foreach(cost IN LISTS CORVALEN_TEST_COSTS)
        if(cost MATCHES "^${name}:([0-9]+)$")
            set_tests_properties(${name} PROPERTIES COST ${CMAKE_MATCH_1})
        endif()
    endforeach()
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CORVALEN_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp"
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        TIMEOUT ${T_TIMEOUT})
endfunction()
