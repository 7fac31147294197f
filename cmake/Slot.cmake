# Shared build settings: one interface target carries the include root,
# warnings and sanitizer flags so every module builds the same way.
add_library(slot_base INTERFACE)
target_include_directories(slot_base INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(slot_base INTERFACE -Wall -Wextra)
# CI turns warnings into errors; a developer's build only shows them, so a
# newer compiler's new warnings never stop it.
option(SLOT_WERROR "Treat compiler warnings as errors" OFF)
if(SLOT_WERROR)
  target_compile_options(slot_base INTERFACE -Werror)
endif()
# GCC 12 sees overlapping or oversized copies in libstdc++'s inlined
# std::string code where there are none (GCC bugs 105329 and 105651), and,
# with the sanitizers' checks inlined at -O1, uninitialised reads in
# std::variant, std::optional and <regex> internals.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(slot_base INTERFACE -Wno-restrict -Wno-stringop-overflow)
  if(SLOT_SANITIZE)
    target_compile_options(slot_base INTERFACE -Wno-maybe-uninitialized)
  endif()
endif()
if(SLOT_SANITIZE AND SLOT_TSAN)
  message(FATAL_ERROR "SLOT_SANITIZE and SLOT_TSAN cannot be combined: build them in two folders")
endif()
if(SLOT_SANITIZE)
  target_compile_options(slot_base INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
  target_link_options(slot_base INTERFACE -fsanitize=address,undefined)
endif()
if(SLOT_TSAN)
  target_compile_options(slot_base INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(slot_base INTERFACE -fsanitize=thread)
endif()

# Adds every direct sub-folder of DIR (and DIR itself) that has a CMakeLists.txt.
function(slot_add_module_dirs dir)
  set(base ${PROJECT_SOURCE_DIR}/${dir})
  if(NOT EXISTS ${base})
    return()
  endif()
  if(EXISTS ${base}/CMakeLists.txt)
    add_subdirectory(${base})
    return()
  endif()
  file(GLOB children LIST_DIRECTORIES true ${base}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# slot_library(NAME SOURCES ... DEPS ...): a module library linked only downward.
function(slot_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC slot_base ${ARG_DEPS})
endfunction()

# The test binaries share one precompiled header (GoogleTest, gmock, fmt,
# nlohmann-json and the standard containers): every test file used to parse
# them anew. The compile flags are the same for all of them, so one copy serves.
function(slot_test_pch_host)
  if(NOT SLOT_PCH OR TARGET slot_test_pch)
    return()
  endif()
  add_library(slot_test_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch/TestPch.cpp)
  target_link_libraries(slot_test_pch PRIVATE slot_base fmt::fmt nlohmann_json::nlohmann_json GTest::gtest
                                              GTest::gmock)
  slot_test_options(slot_test_pch)
  target_precompile_headers(slot_test_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/TestPch.h)
endfunction()

# Test code is compiled at -O1 in optimised builds: the code under test keeps
# the build's level, and the test files, most of the build, compile in half
# the time. With the precompiled header GCC 12 no longer sees libstdc++'s
# inlined string copies as system code and flags them (-Warray-bounds false
# positives), so that warning is off for test code.
function(slot_test_options target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release,RelWithDebInfo>:-O1>)
  if(SLOT_PCH)
    target_compile_options(${target} PRIVATE -Wno-array-bounds)
  endif()
endfunction()

# slot_test(NAME SOURCES ... DEPS ...): one GoogleTest binary, discovered by CTest.
function(slot_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE slot_base ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  slot_test_options(${name})
  if(SLOT_PCH)
    slot_test_pch_host()
    target_precompile_headers(${name} REUSE_FROM slot_test_pch)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
                       WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
endfunction()

# slot_bench(NAME SOURCES ... DEPS ...): a Google Benchmark binary, never run as a test.
function(slot_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE slot_base ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# slot_glob_library(NAME DIR DEPS ...): a game-code library made of every .cpp
# under DIR. Game code is one web of managers that call each other, so each
# top folder is one target rather than a target per sub-folder.
function(slot_glob_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(pattern ${ARG_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${pattern}")
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC slot_base ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE slot_base ${ARG_DEPS})
  endif()
endfunction()

# slot_glob_test(NAME DIR DEPS ...): one test binary of every *_test.cpp under DIR.
function(slot_glob_test name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  if(srcs)
    slot_test(${name} SOURCES ${srcs} DEPS ${ARG_DEPS})
  endif()
endfunction()

# The platform modules that exist in this tree, in dependency order; game code
# links them all.
function(slot_platform_targets out)
  set(result)
  foreach(m core json num engine task tween anim fx audio ui net assets jni debug)
    if(TARGET platform_${m})
      list(APPEND result platform_${m})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()
