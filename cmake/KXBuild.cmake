# Shared build helpers: warnings, sanitizers and the folder-globbing library and test functions.

option(KX_FUZZ "Build libFuzzer targets (clang only)" OFF)
set(KX_SANITIZE "" CACHE STRING "Sanitizer build: empty, 'address' (ASan+UBSan) or 'thread' (TSan)")

add_library(kx_options INTERFACE)
target_compile_options(kx_options INTERFACE -Wall -Wextra)
target_include_directories(kx_options INTERFACE
    "${PROJECT_SOURCE_DIR}"
    "${PROJECT_SOURCE_DIR}/ZirazoEditor")
target_link_libraries(kx_options INTERFACE Threads::Threads)
if(KX_SANITIZE STREQUAL "address")
    target_compile_options(kx_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(kx_options INTERFACE -fsanitize=address,undefined)
elseif(KX_SANITIZE STREQUAL "thread")
    target_compile_options(kx_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(kx_options INTERFACE -fsanitize=thread)
endif()

# Fuzz builds instrument every library, so that libFuzzer sees the coverage of the code under test.
# Undefined behaviour stops the run as in the sanitizer build; otherwise libFuzzer counts it as no crash.
if(KX_FUZZ)
    target_compile_options(kx_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined)
    target_link_options(kx_options INTERFACE -fsanitize=address,undefined)
endif()

# --- Build time and size ------------------------------------------------------------------------
# Unity builds: the sources of a library are compiled in batches, one compiler run
# over each batch, so that the common headers are parsed and their inline code generated once per
# batch rather than once per file. The batch is small so that a change to one file recompiles a few
# neighbours only. KX_UNITY_BUILD=OFF compiles file by file (to see that every file includes what it
# uses). Files whose file-local names clash with a neighbour's stay out: cmake/KXUnityBuild.cmake.
# The test programs are compiled file by file: their files open with "using namespace KX;", which
# in a batch reaches the files after them and makes names of the C libraries' headers (zlib's Byte)
# ambiguous.
option(KX_UNITY_BUILD "Compile the libraries in batches of sources" ON)
set(KX_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity batch")
function(kx_unity_build target)
    if(KX_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KX_UNITY_BATCH_SIZE})
    endif()
endfunction()

# kx_unity_skip(TARGET file...): the files (relative to the project root) stay out of the batches.
function(kx_unity_skip target)
    list(TRANSFORM ARGN PREPEND "${PROJECT_SOURCE_DIR}/" OUTPUT_VARIABLE paths)
    set_source_files_properties(${paths} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# Precompiled headers: the standard library and nlohmann-json make most of what every unit parses
# (the framework's own headers are small; their weight is the standard headers they include). All
# libraries share one precompiled header and all test programs another (with GoogleTest and gmock),
# each made once by a target of its own: the compiler takes a precompiled header only with the
# flags it was made with, and the libraries are compiled -fPIC, the programs -fPIE.
# CMAKE_DISABLE_PRECOMPILE_HEADERS=ON switches them off.
set(KX_PRECOMPILED_HEADERS
    <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstring> <functional> <map> <memory>
    <mutex> <optional> <set> <sstream> <string> <string_view> <unordered_map> <utility> <variant>
    <vector> <nlohmann/json.hpp>)
function(kx_precompiled_headers target kind)
    set(owner kx_precompiled_${kind})
    if(NOT TARGET ${owner})
        find_package(nlohmann_json REQUIRED)
        set(stub "${PROJECT_BINARY_DIR}/${owner}.cpp")
        file(WRITE "${stub}" "// Makes the precompiled header its target's users share.\n")
        add_library(${owner} OBJECT "${stub}")
        target_link_libraries(${owner} PRIVATE kx_options nlohmann_json::nlohmann_json)
        set(headers ${KX_PRECOMPILED_HEADERS})
        if(kind STREQUAL "tests")
            target_link_libraries(${owner} PRIVATE GTest::gtest GTest::gmock)
            list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
            # Compiled as the test programs are.
            set_target_properties(${owner} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
            target_compile_options(${owner} PRIVATE -fPIE)
        endif()
        target_precompile_headers(${owner} PRIVATE ${headers})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${owner})
    target_link_libraries(${target} PRIVATE nlohmann_json::nlohmann_json)
endfunction()

# ccache takes units that use a precompiled header only when told that the header's macros and
# __DATE__/__TIME__ (which no unit here uses) may be ignored; GCC must then keep the header's
# inclusion in its preprocessed output.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache" AND NOT CMAKE_CXX_COMPILER_LAUNCHER MATCHES "CCACHE_SLOPPINESS")
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(kx_options INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
endif()

# Debug information stays beside each object (.dwo) instead of being copied into every library and
# statically linked program: the programs shrink to their code and link in a fraction of the time;
# gdb finds the .dwo files in the build folder.
target_compile_options(kx_options INTERFACE -gsplit-dwarf)

# Static libraries are thin: they name their objects instead of holding a second copy of them.
foreach(lang C CXX)
    set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endforeach()

# kx_glob_sources(OUT dir...): every .cpp below the given folders (relative to the project root).
function(kx_glob_sources out)
    set(found "")
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE part CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
        list(APPEND found ${part})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# kx_add_library(NAME DIRS dir... [EXCLUDE regex...] [DEPS lib...])
function(kx_add_library name)
    cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;DEPS" ${ARGN})
    kx_glob_sources(sources ${ARG_DIRS})
    foreach(pattern IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${pattern}")
    endforeach()
    if(NOT sources)
        set(stub "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
        file(WRITE "${stub}" "// ${name} has no sources yet.\n")
        set(sources "${stub}")
    endif()
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC kx_options ${ARG_DEPS})
    kx_unity_build(${name})
    kx_precompiled_headers(${name} libraries)
endfunction()

# kx_add_tests(NAME LABEL DIRS dir... DEPS lib...): one GoogleTest executable per library.
function(kx_add_tests name)
    cmake_parse_arguments(ARG "" "LABEL" "DIRS;DEPS" ${ARGN})
    kx_glob_sources(sources ${ARG_DIRS})
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    kx_precompiled_headers(${name} tests)
    target_compile_definitions(${name} PRIVATE KX_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
        KX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    gtest_discover_tests(${name}
        PROPERTIES LABELS ${ARG_LABEL}
        DISCOVERY_TIMEOUT 60)
endfunction()
