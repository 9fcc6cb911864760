# What a clean build costs per line of our code. Most of a source file's compile goes into the
# same third-party templates (nlohmann/json, fmt, the standard library; GoogleTest and
# cpp-httplib in the tests), parsed, instantiated and compiled again for every file.
#
# MIREVAST_UNITY_BUILD compiles the sources of one folder in batches, so each batch does that
# work once: about half the compile time. CI builds this way (scripts/build); a developer's
# build does not, so that a file's own compile shows what it lacks. A batch never mixes
# folders, so a file that forgets an include can lean only on a header of its own folder, an
# edge the layering allows anyway. The names a file keeps to itself (anonymous namespace,
# `static`) must be unique within its folder, or a batch sees them twice:
# scripts/check-unity-names finds them in seconds, and CI runs it before the build. Only the
# names nearly every file has by convention (its log target, its command owner) are renamed
# apart file by file. Generated sources compile alone.
#
# The cost of a batch is mostly what every batch pays again: a test batch of two files costs about
# what one of eight does. CI therefore takes up to 32 files a batch; a developer who builds in
# batches may take fewer, so that a change compiles fewer files again.
#
# MIREVAST_PRECOMPILED_HEADERS precompiles those headers once, into one header for the
# program's targets and benchmarks and one for the test targets. In a developer's build (-O2, full
# debug information, one file at a time) restoring the precompiled state costs about what
# parsing the headers would; in the batched check build below it saves about a fifth of a test
# batch and more of a benchmark, which is a single file. CI builds with it.
#
# Both apply to every target of the build through mirevast_speed_up_targets(), called once all
# targets exist: a target or a source file added later needs nothing for it.
#
# MIREVAST_CHECK_BUILD is the build that is tested, not shipped or stepped through: -Og with line
# tables only (a backtrace still names file and line) costs about half the compile time of -O2
# with full debug information, links faster, and the tests run it alike. CI builds this way; the
# sanitizer build keeps its own flags.
#
# Programs link with lld where it is installed: it links the test program and the benchmarks,
# each the whole core, several times faster than the default linker.

option(MIREVAST_UNITY_BUILD "Compile each folder's sources in batches" OFF)
set(MIREVAST_UNITY_BATCH_SIZE 8 CACHE STRING "Sources of one folder compiled together")
option(MIREVAST_PRECOMPILED_HEADERS "Precompile the heavy third-party headers" OFF)

option(MIREVAST_CHECK_BUILD "Build to be tested: -Og and line tables" OFF)
if(MIREVAST_CHECK_BUILD AND NOT MIREVAST_SANITIZE)
  add_compile_options(-Og -g1)  # after the build type's flags, so these win
endif()
if(MIREVAST_PRECOMPILED_HEADERS)
  # The GLib-based libraries compile with -pthread (it defines _REENTRANT); every target does, so
  # that one precompiled header serves them all.
  add_compile_options(-pthread)
endif()
find_program(MIREVAST_LLD ld.lld)
if(MIREVAST_LLD AND NOT MIREVAST_SANITIZE)
  add_link_options(-fuse-ld=lld)
endif()

set(MIREVAST_UNITY_PER_FILE_NAMES kTarget kOwner kLogTarget)
set(MIREVAST_UNITY_BEFORE "#define MIREVAST_UNITY_JOIN_(a, b) a##_##b\n")
string(APPEND MIREVAST_UNITY_BEFORE "#define MIREVAST_UNITY_JOIN(a, b) MIREVAST_UNITY_JOIN_(a, b)\n")
set(MIREVAST_UNITY_AFTER "")
foreach(name IN LISTS MIREVAST_UNITY_PER_FILE_NAMES)
  string(APPEND MIREVAST_UNITY_BEFORE
         "#define ${name} MIREVAST_UNITY_JOIN(${name}, MIREVAST_UNITY_FILE)\n")
  string(APPEND MIREVAST_UNITY_AFTER "#undef ${name}\n")
endforeach()

set(MIREVAST_PRECOMPILED
    <algorithm> <array> <atomic> <chrono> <condition_variable> <cstddef> <cstdint> <deque>
    <expected> <filesystem> <functional> <future> <map> <memory> <mutex> <optional> <span>
    <string> <string_view> <thread> <type_traits> <unordered_map> <utility> <variant> <vector>
    <sqlite3.h> <fmt/format.h> <nlohmann/json.hpp>)
set(MIREVAST_TEST_PRECOMPILED ${MIREVAST_PRECOMPILED} <gtest/gtest.h> <gmock/gmock.h>)

# The targets of `dir` and of every folder below it.
function(mirevast_targets_below dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    mirevast_targets_below(${subdir} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Puts the target's sources into batches of at most MIREVAST_UNITY_BATCH_SIZE, folder by folder.
function(mirevast_unity_batches target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
    get_source_file_property(generated ${path} TARGET_DIRECTORY ${target} GENERATED)
    if(NOT path MATCHES "\\.cpp$" OR generated)
      continue()
    endif()
    get_filename_component(folder ${path} DIRECTORY)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
    string(MAKE_C_IDENTIFIER "${folder}" key)
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
    endif()
    math(EXPR batch "${count_${key}} / ${MIREVAST_UNITY_BATCH_SIZE}")
    math(EXPR count_${key} "${count_${key}} + 1")
    set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES
                                UNITY_GROUP "${key}_${batch}")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP
    UNITY_BUILD_UNIQUE_ID MIREVAST_UNITY_FILE
    UNITY_BUILD_CODE_BEFORE_INCLUDE "${MIREVAST_UNITY_BEFORE}"
    UNITY_BUILD_CODE_AFTER_INCLUDE "${MIREVAST_UNITY_AFTER}")
endfunction()

# A target that only holds a precompiled header; it takes the usage requirements of `libraries`
# so that its compile sees the same definitions as the targets that use it.
function(mirevast_precompiled_header_target name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS;LIBRARIES")
  set(source ${PROJECT_BINARY_DIR}/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// The translation unit of the precompiled header.\n")
  add_library(${name} OBJECT ${source})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
  set(headers)
  foreach(header IN LISTS arg_HEADERS)
    list(APPEND headers "$<$<COMPILE_LANGUAGE:CXX>:${header}>")  # a C source takes none
  endforeach()
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

function(mirevast_speed_up_targets)
  mirevast_targets_below(${PROJECT_SOURCE_DIR} targets)
  if(MIREVAST_PRECOMPILED_HEADERS)
    mirevast_precompiled_header_target(mirevast_pch HEADERS ${MIREVAST_PRECOMPILED}
                                       LIBRARIES nlohmann_json::nlohmann_json fmt::fmt)
    if(MIREVAST_BUILD_TESTS)
      mirevast_precompiled_header_target(mirevast_test_pch HEADERS ${MIREVAST_TEST_PRECOMPILED}
        LIBRARIES nlohmann_json::nlohmann_json fmt::fmt GTest::gtest GTest::gmock)
    endif()
  endif()
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    # A target that sets UNITY_BUILD OFF itself needs its objects one per file.
    get_target_property(unity ${target} UNITY_BUILD)
    if(MIREVAST_UNITY_BUILD AND NOT unity STREQUAL "OFF")
      mirevast_unity_batches(${target})
    endif()
    # A precompiled header serves only code built with the same definitions and code model: the
    # test header a target on GoogleTest (not a benchmark: GoogleTest's `testing` would meet
    # ours), the program's one a target on our libraries; the position-independent libraries
    # (linked into the modules) and the small programs on system libraries alone parse their
    # headers themselves.
    get_target_property(pic ${target} POSITION_INDEPENDENT_CODE)
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT MIREVAST_PRECOMPILED_HEADERS OR pic)
    elseif(MIREVAST_BUILD_TESTS AND links MATCHES "(^|;)GTest::")
      target_precompile_headers(${target} REUSE_FROM mirevast_test_pch)
    elseif(links MATCHES "(^|;)(mirevast_|ai_diru|business_diru)")
      target_precompile_headers(${target} REUSE_FROM mirevast_pch)
    endif()
  endforeach()
endfunction()
