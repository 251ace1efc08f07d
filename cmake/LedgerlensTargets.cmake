# Shared helpers for the project's targets.
#
# Engines and widgets: an engine library (ll_add_library ENGINE) links no Qt Widgets and has a guard first
# on its include path that turns every header of Qt Widgets and Qt PrintSupport into a compile error; its
# sources compile only after the include check has passed. ll_setup_layers() prepares both, once Qt is
# found and before the first library.

# ll_setup_layers(): the widget-header guard and the include check as a step of the build.
function(ll_setup_layers)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  # The folders of the widget headers, for the guard and for the include check.
  set(widget_header_folders)
  foreach(module Widgets PrintSupport)
    get_target_property(folders Qt6::${module} INTERFACE_INCLUDE_DIRECTORIES)
    list(FILTER folders INCLUDE REGEX "/Qt${module}$")
    list(APPEND widget_header_folders ${folders})
  endforeach()

  # Qt's include root comes with Qt Core, and with it <QtWidgets/...>: the guard answers those names first.
  set(guard ${CMAKE_BINARY_DIR}/widget-header-guard)
  foreach(folder ${widget_header_folders})
    get_filename_component(module ${folder} NAME)
    file(GLOB headers RELATIVE ${folder} LIST_DIRECTORIES false ${folder}/*)
    foreach(header ${headers})
      if(NOT EXISTS ${guard}/${module}/${header})
        file(WRITE ${guard}/${module}/${header}
          "#error \"${module}/${header} is a widget header: engine code includes none, widgets live in a widgets/ folder\"\n")
      endif()
    endforeach()
  endforeach()
  set(LL_WIDGET_HEADER_GUARD ${guard} PARENT_SCOPE)

  # Every #include of the system read against who may include whom, again whenever a source changes.
  set(checked_sources)
  foreach(folder formatlib platform browser report sheetloader demos bridge sampledata)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.cpp
      ${PROJECT_SOURCE_DIR}/${folder}/*.c)
    list(APPEND checked_sources ${found})
  endforeach()
  set(check_includes ${PROJECT_SOURCE_DIR}/scripts/check-includes)
  set(widget_header_arguments)
  foreach(folder ${widget_header_folders})
    list(APPEND widget_header_arguments --widget-headers ${folder})
  endforeach()
  set(check_command Python3::Interpreter ${check_includes} --root ${PROJECT_SOURCE_DIR} ${widget_header_arguments})
  # The tests run the same command.
  set(LL_CHECK_INCLUDES_COMMAND ${check_command} PARENT_SCOPE)
  set(stamp ${CMAKE_BINARY_DIR}/include-check.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${check_command}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${check_includes} ${checked_sources}
    COMMENT "Checking who includes whom"
    VERBATIM)
  add_custom_target(include_check DEPENDS ${stamp})
endfunction()

# ll_add_library(NAME [ENGINE] [FOLDERS dirs...] [SOURCES files...] [LINK libs...]): a static library of
# every .cpp and .h in the calling folder, in the given FOLDERS of it, or of the SOURCES named. Its folders
# are its include path. ENGINE: a library that links no widgets (see above).
function(ll_add_library name)
  cmake_parse_arguments(ARG "ENGINE" "" "FOLDERS;SOURCES;LINK" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
    set(folders ${CMAKE_CURRENT_SOURCE_DIR})
  else()
    if(NOT ARG_FOLDERS)
      set(ARG_FOLDERS .)
    endif()
    set(sources)
    set(folders)
    foreach(folder ${ARG_FOLDERS})
      get_filename_component(folder ${folder} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      file(GLOB found CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
      list(APPEND sources ${found})
      list(APPEND folders ${folder})
    endforeach()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${folders})
  if(ARG_LINK)
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
  endif()
  if(ARG_ENGINE)
    foreach(link ${ARG_LINK})
      if(link MATCHES "^Qt6::(Widgets|PrintSupport)$|_widgets$")
        message(FATAL_ERROR "${name} is an engine library and links ${link}: widgets go into a widget library")
      endif()
    endforeach()
    target_include_directories(${name} BEFORE PRIVATE ${LL_WIDGET_HEADER_GUARD})
    add_dependencies(${name} include_check)
    set_property(GLOBAL APPEND PROPERTY LL_ENGINE_LIBRARIES ${name})
  endif()
endfunction()

# ll_add_shared_library(NAME MAP file [CONTENTS libs...] [SOURCES files...] [LINK libs...] [RUN_PATH_ORIGIN]):
# a deliverable's shared object. It holds every object of the CONTENTS libraries and its own SOURCES,
# exports only what the version script MAP lists, and keeps everything else hidden. Its public C headers are
# the calling folder's include/. RUN_PATH_ORIGIN: libraries beside it are found through its run path.
function(ll_add_shared_library name)
  cmake_parse_arguments(ARG "RUN_PATH_ORIGIN" "MAP" "CONTENTS;SOURCES;LINK" ${ARGN})
  set(map ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_MAP})
  set(objects)
  foreach(library ${ARG_CONTENTS})
    list(APPEND objects $<TARGET_OBJECTS:${library}>)
  endforeach()
  add_library(${name} SHARED ${map} ${ARG_SOURCES} ${objects})
  # The contents' own links and include paths come along; their archives add nothing the objects lack.
  target_link_libraries(${name} PRIVATE ${ARG_CONTENTS} ${ARG_LINK})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  endif()
  set_target_properties(${name} PROPERTIES
    LINKER_LANGUAGE CXX
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${map})
  target_link_options(${name} PRIVATE "LINKER:--version-script=${map}")
  if(ARG_RUN_PATH_ORIGIN)
    set_target_properties(${name} PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "$ORIGIN")
  endif()
endfunction()

# ll_add_tests(LINK libs...): one test program per *_test.cpp in the calling folder, tests/<part>/ or
# tests/<part>/widgets/. Test names start with the folder ("report.", "report.widgets."). The widget tests
# share the fixtures and helpers of their part's tests: fixtures in tests/<part>/data reach both as
# LL_TEST_DATA, tests/support (shared helpers, shared fixtures in its data/) as LL_TEST_SUPPORT.
function(ll_add_tests)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" target_prefix ${folder})
  string(REPLACE "/" "." test_prefix ${folder})
  set(part_folder ${CMAKE_CURRENT_SOURCE_DIR})
  if(folder MATCHES "/widgets$")
    get_filename_component(part_folder ${part_folder} DIRECTORY)
  endif()
  foreach(test_source ${tests})
    get_filename_component(test_name ${test_source} NAME_WE)
    set(target ${target_prefix}_${test_name})
    add_executable(${target} ${test_source})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    target_link_libraries(${target} PRIVATE ${ARG_LINK} GTest::gtest GTest::gmock GTest::gtest_main)
    if(TARGET Qt6::Test)
      target_link_libraries(${target} PRIVATE Qt6::Test)
    endif()
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support ${part_folder})
    target_compile_definitions(${target} PRIVATE LL_TEST_DATA="${part_folder}/data"
      LL_TEST_SUPPORT="${PROJECT_SOURCE_DIR}/tests/support" LL_SAMPLE_ALIASES="${LL_SAMPLE_ALIASES}")
    if(TARGET sample_database)
      add_dependencies(${target} sample_database)
    endif()
    # A test that hangs (a modal loop that never returns) fails by its timeout.
    # One environment entry only: the discovery splits a list at its semicolons, which would cost the
    # timeout too. Tests that need batch messages set LEDGERLENS_BATCH themselves.
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      TEST_PREFIX "${test_prefix}."
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
  endforeach()
endfunction()
