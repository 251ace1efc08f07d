# Shared helpers for the project's targets.

# ll_add_library(NAME [LINK libs...]): a static library of every .cpp in the calling folder.
function(ll_add_library name)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_LINK)
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
  endif()
endfunction()

# ll_add_tests(LINK libs...): one test program per *_test.cpp in the calling folder.
# Fixtures live in the folder's data/ and reach the tests as LL_TEST_DATA.
function(ll_add_tests)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  foreach(test_source ${tests})
    get_filename_component(test_name ${test_source} NAME_WE)
    set(target ${folder}_${test_name})
    add_executable(${target} ${test_source})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    target_link_libraries(${target} PRIVATE ${ARG_LINK} GTest::gtest GTest::gmock GTest::gtest_main)
    if(TARGET Qt6::Test)
      target_link_libraries(${target} PRIVATE Qt6::Test)
    endif()
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    target_compile_definitions(${target} PRIVATE LL_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
      LL_SAMPLE_ALIASES="${LL_SAMPLE_ALIASES}")
    if(TARGET sample_database)
      add_dependencies(${target} sample_database)
    endif()
    # A test that hangs (a modal loop that never returns) fails by its timeout.
    # One environment entry only: the discovery splits a list at its semicolons, which would cost the
    # timeout too. Tests that need batch messages set LEDGERLENS_BATCH themselves.
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      TEST_PREFIX "${folder}."
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
  endforeach()
endfunction()
