# GoogleTest for the tests: the host's library in a native tree; in a cross
# tree, built from its sources for the target (Debian's googletest package
# ships them), since find_package would find the host's library.  Sets
# VELMORA_SCOPERTA, when gtest_discover_tests lists the tests.
if(CMAKE_CROSSCOMPILING)
  set(VELMORA_GTEST_SOURCES /usr/src/googletest CACHE PATH "GoogleTest's sources, for cross trees")
  if(NOT EXISTS ${VELMORA_GTEST_SOURCES}/CMakeLists.txt)
    message(FATAL_ERROR "A cross tree needs GoogleTest's sources in ${VELMORA_GTEST_SOURCES}: "
                        "install the googletest package, or set VELMORA_GTEST_SOURCES")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${VELMORA_GTEST_SOURCES} googletest EXCLUDE_FROM_ALL)
  if(NOT TARGET GTest::gtest_main)  # GoogleTest 1.11 and later name it themselves
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
  # Nothing runs at build time: tests are listed when ctest runs, through
  # CMAKE_CROSSCOMPILING_EMULATOR.
  set(VELMORA_SCOPERTA PRE_TEST)
else()
  find_package(GTest)
  if(NOT GTest_FOUND)
    message(FATAL_ERROR "The tests need GoogleTest: install libgtest-dev "
                        "(apt-get install libgtest-dev), or configure without -DBUILD_TESTING=ON")
  endif()
  set(VELMORA_SCOPERTA POST_BUILD)
endif()
include(GoogleTest)
