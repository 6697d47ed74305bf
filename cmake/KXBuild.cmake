# Shared build helpers: warnings, sanitizers and the folder-globbing library and test functions.

option(KX_FUZZ "Build libFuzzer targets (clang only)" OFF)
set(KX_SANITIZE "" CACHE STRING "Sanitizer build: empty, 'address' (ASan+UBSan) or 'thread' (TSan)")

add_library(kx_options INTERFACE)
# A result marked [[nodiscard]] reports a failure: dropping it without a word is an error.
target_compile_options(kx_options INTERFACE -Wall -Wextra -Werror=unused-result)
target_include_directories(kx_options INTERFACE
    "${PROJECT_SOURCE_DIR}"
    "${PROJECT_SOURCE_DIR}/ZirazoEditor")
target_link_libraries(kx_options INTERFACE Threads::Threads)
# __FILE__ (GoogleTest's failure locations, assert's messages) names a file from the checkout's
# root. A unity batch includes its files by their absolute paths, which a compiler cache can make
# relative on the command line but not inside the preprocessed code: without the map, every batch
# that expands __FILE__ compiled again in each checkout at another path. Every target of the tree
# takes it, the tools' and the benchmarks' too. The debug information keeps its absolute paths,
# from which the debugger finds the sources and the .dwo files wherever it is started.
add_compile_options("-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=")
if(KX_SANITIZE STREQUAL "address")
    # -O1 and line tables only, as the sanitizer's own advice has it: reports still name file and
    # line, and a unit compiles in about half the time of -O2 -g under both instrumentations.
    target_compile_options(kx_options INTERFACE -O1 -g1 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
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
# The test programs are batched too: their file-local helpers need names of their own for the same
# reason, and a name a test header declares must not meet a C library's (zlib's Byte) where a file
# opens with "using namespace". A new source joins the batches as it is (the folders are globbed):
# no list names it. Where one of its file-local names meets a neighbour's, GCC says so on the
# batch's unit with both places ("redefinition of ...", "previously defined here"); give the name
# one of its own. A batch holds the next KX_UNITY_BATCH_SIZE files in path order, so a new file
# moves the files after it into other batches: a file-local name must be its own in its whole
# program, not only in today's batch.
option(KX_UNITY_BUILD "Compile the libraries in batches of sources" ON)
set(KX_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity batch")
function(kx_unity_build target)
    if(KX_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KX_UNITY_BATCH_SIZE})
        # Sources are still added after this call (target_sources), so the look comes at the end;
        # a deferred call reads its variables when it runs, so the name is written into it now.
        cmake_language(EVAL CODE
            "cmake_language(DEFER DIRECTORY \"${PROJECT_SOURCE_DIR}\" CALL kx_unity_keep_xlib_alone [[${target}]])")
    endif()
endfunction()

# A source that includes Xlib's headers takes their macros (None, Bool, Status, Success) into
# every file after it in its batch: such a source, new or old, compiles alone without being listed.
# The look is made when the build is configured, which adding or removing a file brings about.
function(kx_unity_keep_xlib_alone target)
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    set(alone "")
    foreach(source IN LISTS sources)
        if(source MATCHES "\\$<" OR NOT source MATCHES "\\.(cpp|cc|cxx)$")
            continue()
        endif()
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${folder}")
        if(EXISTS "${source}")
            file(STRINGS "${source}" xlib REGEX "^[ \t]*#[ \t]*include[ \t]*<X11/" LIMIT_COUNT 1)
            if(xlib)
                list(APPEND alone "${source}")
            endif()
        endif()
    endforeach()
    if(alone)
        set_source_files_properties(${alone} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
endfunction()

# kx_test_program(TARGET): the build of a test program's own sources. They are compiled for
# debugging (-Og): the code under test keeps the build type's optimisation in its libraries, and a
# test unit compiles in about 60 % of the time of -O2 (a sanitizer build's own -O1 still wins).
# Their debug information is line tables only, as in the sanitizer builds: a failure's backtrace and
# a breakpoint still name file and line, and a batch compiles in a fifth less time (kxui_tests'
# unity_3 36.7 -> 28.7 CPU-s); the code under test keeps its full information. KX_TEST_DEBUG_INFO=full
# gives the tests' own variables to the debugger too.
set(KX_TEST_DEBUG_INFO "lines" CACHE STRING "Debug information of the test programs' own sources: 'lines' or 'full'")
set_property(CACHE KX_TEST_DEBUG_INFO PROPERTY STRINGS lines full)
# They are batched like the libraries' sources. GCC takes every file a batch includes
# for a header and warns of each test (a type at namespace scope) whose fixture is file-local: the
# warning is an effect of the batch, not of the file, which compiled alone draws none.
function(kx_test_program target)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release)$")
        target_compile_options(${target} PRIVATE -Og)
    endif()
    if(KX_TEST_DEBUG_INFO STREQUAL "lines" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE -g1)
    endif()
    kx_unity_build(${target})
    if(KX_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
endfunction()

# kx_unity_skip(TARGET file...): the files (relative to the project root) stay out of the batches.
function(kx_unity_skip target)
    list(TRANSFORM ARGN PREPEND "${PROJECT_SOURCE_DIR}/" OUTPUT_VARIABLE paths)
    # A file that moved would silently join the batches again and clash there.
    foreach(path IN LISTS paths)
        if(NOT EXISTS "${path}")
            message(FATAL_ERROR "cmake/KXUnityBuild.cmake names ${path}, which does not exist: "
                "update the list where the file moved to, or drop it")
        endif()
    endforeach()
    set_source_files_properties(${paths} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# No precompiled headers: with GCC 12 a precompiled header of the standard library and
# nlohmann-json (125 MB) takes longer to load than a unit or a batch takes to parse what it includes
# (ControlBase/Control/ControlSlots.cpp 4.0 -> 7.5 CPU-s, a batch of eight 17.6 -> 23.1 CPU-s). One for the
# test programs (the standard library, GoogleTest, gmock and the control's header, 148 MB) saves a
# batch of kxui_tests two thirds of its parsing and costs far more system time than it saves
# (25.9 -> 81.8 CPU-s, 72 of them system time, nearly all while generating code); parsing is only a
# third of a test batch, the code generated from it the rest.

# Debug information stays beside each object (.dwo) instead of being copied into every library and
# statically linked program: the programs shrink to their code and link in a fraction of the time;
# gdb finds the .dwo files in the build folder. KX_SPLIT_DWARF=OFF keeps it in the objects and
# programs, for programs that are to be debugged away from their build folder.
option(KX_SPLIT_DWARF "Keep the debug information in .dwo files beside the objects" ON)
if(KX_SPLIT_DWARF)
    target_compile_options(kx_options INTERFACE -gsplit-dwarf)
endif()

# Programs link with lld where it is installed: the test programs, 170 MB with their line tables,
# link in a fifth of GNU ld's time (kxui_tests 10.5 -> 2.8 CPU-s), and their links end the build.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" KX_LINKER_LLD)
if(KX_LINKER_LLD)
    target_link_options(kx_options INTERFACE -fuse-ld=lld)
endif()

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
endfunction()

# kx_test_paths(TARGET name value [name value...]): where the build put what a test program reads,
# writes and starts, as the constants KXTest::BuildPaths::<name> (tests/support/BuildPaths.h; values
# may name targets' files with generator expressions). They are written into a source of their own,
# not onto every unit's command line: the program's other objects then hold no path of this checkout,
# and a compiler cache shares them with checkouts elsewhere.
function(kx_test_paths target)
    get_property(count TARGET ${target} PROPERTY KX_TEST_PATH_SOURCES)
    if(NOT count)
        set(count 0)
    endif()
    math(EXPR count "${count} + 1")
    set_property(TARGET ${target} PROPERTY KX_TEST_PATH_SOURCES ${count})
    set(lines "")
    while(ARGN)
        list(POP_FRONT ARGN name value)
        string(APPEND lines "const char* const ${name} = \"${value}\";\n")
    endwhile()
    # The values (with the targets' files) are written when the build files are; the source that
    # includes them is written now, so that cleaning the build, which removes generated sources,
    # leaves it in place.
    set(stem "${PROJECT_BINARY_DIR}/test-paths/${target}-${count}")
    file(GENERATE OUTPUT "${stem}.inc" CONTENT
        "// Written by the build: where it put what ${target} reads, writes and starts.\nnamespace KXTest::BuildPaths {\n${lines}} // namespace KXTest::BuildPaths\n")
    file(CONFIGURE OUTPUT "${stem}.cpp" CONTENT
        "#include \"tests/support/BuildPaths.h\"\n#include \"${stem}.inc\"\n" @ONLY)
    set(source "${stem}.cpp")
    target_sources(${target} PRIVATE "${source}")
    set_source_files_properties("${source}" TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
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
    kx_test_program(${name})
    kx_test_paths(${name} testDataFolder "${PROJECT_SOURCE_DIR}/tests/data" sourceFolder "${PROJECT_SOURCE_DIR}")
    gtest_discover_tests(${name}
        PROPERTIES LABELS ${ARG_LABEL}
        DISCOVERY_TIMEOUT 60)
endfunction()
