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
    target_compile_definitions(${name} PRIVATE KX_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
        KX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    gtest_discover_tests(${name}
        PROPERTIES LABELS ${ARG_LABEL}
        DISCOVERY_TIMEOUT 60)
endfunction()
