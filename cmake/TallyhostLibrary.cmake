# tallyhost_library(NAME LINKS...): a static library of every .cpp and .h in the calling folder
# (sub-folders named in SUBDIRS are included too), so adding a file needs no edit here.
function(tallyhost_library name)
  cmake_parse_arguments(ARG "" "" "LINKS;SUBDIRS" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(sub IN LISTS ARG_SUBDIRS)
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.h)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(NOT sources)
    # A folder that holds no code yet still takes its place in the link order.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()

# tallyhost_test(NAME [USES_CUPS] LINKS...): one GoogleTest program of every .cpp in the calling folder.
# USES_CUPS: the program makes queues on the tests' one print server, or sets its default printer; such
# programs take turns, since a queue one adds makes another's kept queue list read again and the default
# printer is the server's, not the program's.
function(tallyhost_test name)
  cmake_parse_arguments(ARG "USES_CUPS" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} th_testsupport GTest::gtest GTest::gmock)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TALLYHOST_STRICT_REPORTS=1;TALLYHOST_SOURCE_DIR=${CMAKE_SOURCE_DIR};TALLYHOST_BUILD_DIR=${CMAKE_BINARY_DIR}"
    TIMEOUT 600)
  if(ARG_USES_CUPS)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK test_cups)
  endif()
endfunction()
