# One INTERFACE target carries the language level, the warning set, Qt's safety defines and,
# when asked for, the sanitizers. Every target of the project links it.
add_library(corvalen_common INTERFACE)
target_compile_features(corvalen_common INTERFACE cxx_std_20)
target_compile_options(corvalen_common INTERFACE
    -Wall -Wextra -Wpedantic -Wold-style-cast -Wnon-virtual-dtor
    $<$<BOOL:${CORVALEN_WERROR}>:-Werror>)
target_compile_definitions(corvalen_common INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_URL_CAST_FROM_STRING
    QT_USE_QSTRINGBUILDER)

# libFuzzer needs coverage instrumentation in the libraries too, not only in the fuzz targets.
if(CORVALEN_LIBFUZZER)
    target_compile_options(corvalen_common INTERFACE -fsanitize=fuzzer-no-link)
endif()

if(CORVALEN_SANITIZE)
    target_compile_options(corvalen_common INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(corvalen_common INTERFACE -fsanitize=address,undefined)
endif()

# corvalen_add_test(<name> SOURCES ... LIBS ... [WIDGETS])
# One test executable, one CTest entry. Widget tests run on Qt's offscreen platform.
function(corvalen_add_test name)
    cmake_parse_arguments(T "WIDGETS" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    if(T_WIDGETS)
        target_link_libraries(${name} PRIVATE ${T_LIBS} corvalen_test_support_widgets GTest::gmock corvalen_common)
    else()
        target_link_libraries(${name} PRIVATE ${T_LIBS} corvalen_test_support GTest::gmock corvalen_common)
    endif()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CORVALEN_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp"
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()
