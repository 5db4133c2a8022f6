# tessel_add_test(<name> SOURCES <files...> LIBS <libs...> [TIMEOUT <s>] [LABELS <l...>])
# A Qt Test executable registered with CTest. Tests run headless with HOME,
# XDG_RUNTIME_DIR and TMPDIR inside the build tree, so nothing leaks into the
# user's folders and no display is needed.
function(tessel_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set(home ${CMAKE_BINARY_DIR}/testhome)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    LABELS "${T_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_RUNTIME_DIR=${home}/run;TMPDIR=${home}/tmp;TESSEL_BIN_DIR=${CMAKE_BINARY_DIR}/bin;TESSEL_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  file(MAKE_DIRECTORY ${home}/run ${home}/tmp)
  file(CHMOD ${home}/run DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()

# tessel_add_bench(<name> SOURCES <files...> LIBS <libs...>)
# A benchmark program in build/bench; not a test, run by scripts/bench.sh.
function(tessel_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# tessel_add_desktop_run(<test>)
# The test program <test> once more, on a desktop of its own (Xvfb with
# openbox, Qt on xcb) instead of offscreen, as CTest test <test>_desktop.
function(tessel_add_desktop_run name)
  add_test(NAME ${name}_desktop
    COMMAND bash ${CMAKE_SOURCE_DIR}/shared/testsupport/on_desktop.sh $<TARGET_FILE:${name}>)
  set(home ${CMAKE_BINARY_DIR}/testhome)
  set_tests_properties(${name}_desktop PROPERTIES TIMEOUT 180 LABELS desktop
    ENVIRONMENT "HOME=${home};XDG_RUNTIME_DIR=${home}/run;TMPDIR=${home}/tmp;TESSEL_BIN_DIR=${CMAKE_BINARY_DIR}/bin;TESSEL_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# tessel_add_input_method_run(<test>)
# The test program <test> once more on a desktop of its own with a real
# Chinese input method (fcitx5 pinyin, shared/testsupport/with_input_method.sh),
# as CTest test <test>_im; the program sees TESSEL_INPUT_METHOD set.
function(tessel_add_input_method_run name)
  add_test(NAME ${name}_im
    COMMAND bash ${CMAKE_SOURCE_DIR}/shared/testsupport/on_desktop.sh
      bash ${CMAKE_SOURCE_DIR}/shared/testsupport/with_input_method.sh $<TARGET_FILE:${name}>)
  set(home ${CMAKE_BINARY_DIR}/testhome)
  set_tests_properties(${name}_im PROPERTIES TIMEOUT 180 LABELS desktop
    ENVIRONMENT "HOME=${home};XDG_RUNTIME_DIR=${home}/run;TMPDIR=${home}/tmp;TESSEL_BIN_DIR=${CMAKE_BINARY_DIR}/bin;TESSEL_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
