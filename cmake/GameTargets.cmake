# Sources of a folder, gathered so that adding a file needs no edit here.
function(game_glob_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# A library with no sources yet still has to link.
function(game_finish_library target)
  get_target_property(srcs ${target} SOURCES)
  if(NOT srcs)
    set(stub ${CMAKE_BINARY_DIR}/${target}_empty.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "// no sources yet\n")
    endif()
    target_sources(${target} PRIVATE ${stub})
  endif()
endfunction()

# How long one test may run: the sanitizer build plays whole scripted games some fifteen times slower.
if(GAME_SANITIZE)
  set(GAME_TEST_TIMEOUT 600)
else()
  set(GAME_TEST_TIMEOUT 120)
endif()

# The test files of a folder are compiled four to a unit: most of a test file's cost is the headers and
# templates its neighbours read as well (the test framework, the folder's fixture, the JSON records), so
# a unit of four costs about what two files alone do. A unit includes its files by their path in the
# source tree, so that its text is the same in every checkout and the compiler cache serves them all.
# Each file still includes what it uses and compiles alone: GAME_UNITY_TESTS=OFF builds them one by one,
# and the files of GAME_TEST_FILES_ALONE are always built alone.
function(game_group_test_units target folder)
  set(srcs ${ARGN})
  if(NOT GAME_UNITY_TESTS)
    target_sources(${target} PRIVATE ${srcs})
    return()
  endif()
  list(SORT srcs)
  # Files whose own helpers share names with a neighbour's are compiled alone.
  foreach(src ${srcs})
    file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR}/tests ${src})
    if(path IN_LIST GAME_TEST_FILES_ALONE)
      target_sources(${target} PRIVATE ${src})
      list(REMOVE_ITEM srcs ${src})
    endif()
  endforeach()
  list(LENGTH srcs count)
  set(index 0)
  set(unit 0)
  while(index LESS count)
    set(content "// The test files of tests/${folder}/ compiled together (cmake/GameTargets.cmake).\n")
    foreach(offset RANGE 3)
      math(EXPR at "${index} + ${offset}")
      if(at LESS count)
        list(GET srcs ${at} src)
        file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${src})
        string(APPEND content "#include \"${path}\"\n")
      endif()
    endforeach()
    set(file ${CMAKE_BINARY_DIR}/test_units/${folder}_${unit}.cpp)
    file(CONFIGURE OUTPUT ${file} CONTENT "${content}")
    target_sources(${target} PRIVATE ${file})
    # A test file's fixtures live in its anonymous namespace; included in a unit, the file reads to the
    # compiler as a header, whose anonymous types it would warn about.
    set_source_files_properties(${file} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
    math(EXPR index "${index} + 4")
    math(EXPR unit "${unit} + 1")
  endwhile()
endfunction()

# Test programs are compiled lighter than the game they test: line tables only (a failing test's
# backtrace and a sanitizer report still name files and lines) and, in the optimised build, -O1. Their
# units are the build's largest, mostly the test framework's templates: a unit of four player tests
# takes 39 s and 1.3 GB instead of 47 s and 1.9 GB, and 30 s at -O1. The game's own code keeps the
# build type's flags.
function(game_test_compile_options target)
  target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O1> -g1)
endfunction()

# One GoogleTest executable per tests/<folder>, registered with CTest, linked with the libraries
# given after the folder: those of the folder under test, which bring what it builds on.
function(game_add_test_folder folder)
  game_glob_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  if(NOT srcs)
    return()
  endif()
  set(exe ${folder}_tests)
  add_executable(${exe})
  target_link_libraries(${exe} PRIVATE ${ARGN} game_test_paths GTest::gtest GTest::gmock GTest::gtest_main)
  game_group_test_units(${exe} ${folder} ${srcs})
  game_test_compile_options(${exe})
  gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT ${GAME_TEST_TIMEOUT}
                       WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()
