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

# One GoogleTest executable per tests/<folder>, registered with CTest, linked with the libraries
# given after the folder: those of the folder under test, which bring what it builds on.
function(game_add_test_folder folder)
  game_glob_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  if(NOT srcs)
    return()
  endif()
  set(exe ${folder}_tests)
  add_executable(${exe} ${srcs})
  target_link_libraries(${exe} PRIVATE ${ARGN} game_test_paths GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT ${GAME_TEST_TIMEOUT}
                       WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()
