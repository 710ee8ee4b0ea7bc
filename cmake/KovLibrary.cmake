# kov_library(NAME DIRS [DEPS ...]): a static library of every .cpp directly in the folders
# DIRS (one folder, or a ;-list). A library without sources yet is an interface library,
# so later work only adds files.
function(kov_library name dirs)
  set(patterns)
  foreach(dir IN LISTS dirs)
    list(APPEND patterns "${dir}/*.cpp")
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# kov_test(NAME DIR [DEPS ...]): one GoogleTest executable of every .cpp directly in DIR,
# registered with CTest test by test, on SDL's dummy drivers (one property each: the
# discovered tests' properties take one value apiece), and listed in the global
# property KOV_TEST_TARGETS. Tests whose names hold "UnderXvfb" drive a real X server
# (tests/support/x11_session.h): they hold the resource lock "x11", so two never run at
# once, and count as two of CTest's parallel jobs (the game and the server).
function(kov_test name dir)
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  set_property(GLOBAL APPEND PROPERTY KOV_TEST_TARGETS ${name})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  set(dummy_drivers ENVIRONMENT "SDL_VIDEODRIVER=dummy" ENVIRONMENT_MODIFICATION "SDL_AUDIODRIVER=set:dummy")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "-*UnderXvfb*" PROPERTIES ${dummy_drivers})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "*UnderXvfb*"
    PROPERTIES ${dummy_drivers} RESOURCE_LOCK x11 PROCESSORS 2)
endfunction()
