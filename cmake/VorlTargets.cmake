# Helpers that give the build products the file names of the platform they were written for:
# modules end in .dll, programs in .exe, both ordinary ELF files.

# A shared library loaded by path (Toolbelt.dll, DwgPeek.dll, the resource module). Its symbols
# stay hidden but for what it exports explicitly, so that no inline function or static of one module
# binds to another's copy.
function(vorl_module name)
    cmake_parse_arguments(ARG "" "OUTPUT_NAME;OUTPUT_DIRECTORY" "" ${ARGN})
    add_library(${name} MODULE ${ARG_UNPARSED_ARGUMENTS})
    if(NOT ARG_OUTPUT_NAME)
        set(ARG_OUTPUT_NAME ${name})
    endif()
    set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".dll" OUTPUT_NAME ${ARG_OUTPUT_NAME}
                                             CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    if(ARG_OUTPUT_DIRECTORY)
        set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIRECTORY})
    endif()
endfunction()

# A program of the host folder (vorl.exe, ShortcutPad.exe, thumbnail.exe).
function(vorl_program name)
    add_executable(${name} ${ARGN})
    set_target_properties(${name} PROPERTIES SUFFIX ".exe")
endfunction()

# A GoogleTest program of tests/<area>; its cases are discovered by CTest.
# VORL_HOST_DIR names the built host folder, VORL_SHARED_DIR the shared material beside the clone.
function(vorl_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
                                             BUILD_RPATH "${VORL_HOST_DIR}")
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE VORL_HOST_DIR="${VORL_HOST_DIR}"
                                               VORL_SHARED_DIR="${PROJECT_SOURCE_DIR}/../shared"
                                               VORL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
