# Under Wayland: the window tests again, each under a compositor of its own
# (weston on its X11 backend, inside an Xvfb of its own, tests/wayland/
# compositeur.py), and the real viewer end to end there, at scale 1 and 2.
# They are left out of the build folder's ctest: `make test-wayland` runs
# them from build/wayland, where their list is written.

# The drag source the end-to-end test drops a file with.
add_executable(tirlou-glisser ${CMAKE_CURRENT_LIST_DIR}/glisser.cpp)
target_link_libraries(tirlou-glisser PRIVATE Qt6::Widgets)

# The system's own Python, which holds the accessibility bindings
# (python3-pyatspi); else whichever Python was found.
find_program(TIRLOU_PYTHON_SYSTEME python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT TIRLOU_PYTHON_SYSTEME)
  set(TIRLOU_PYTHON_SYSTEME ${Python3_EXECUTABLE})
endif()

set(TIRLOU_WAYLAND_SOURCES ${CMAKE_CURRENT_LIST_DIR})
# The end-to-end test runs in a session bus of its own.
find_program(TIRLOU_DBUS_RUN_SESSION dbus-run-session)
if(NOT TIRLOU_DBUS_RUN_SESSION)
  set(TIRLOU_DBUS_RUN_SESSION dbus-run-session)
endif()

# A test of this directory that runs the window offscreen, with the program
# it runs when that is not the test's own name (property TIRLOU_PROGRAMME).
# Its twin runs it on Wayland with the same environment; a QT_SCALE_FACTOR
# becomes the compositor's scale, as a desktop at that scale gives it.
function(tirlou_essais_wayland)
  set(compositeur ${TIRLOU_PYTHON_SYSTEME} ${TIRLOU_WAYLAND_SOURCES}/compositeur.py)
  set(liste "")
  get_property(essais DIRECTORY PROPERTY TESTS)
  foreach(essai IN LISTS essais)
    get_test_property(${essai} ENVIRONMENT env)
    if(NOT env MATCHES "QT_QPA_PLATFORM=offscreen")
      continue()
    endif()
    get_test_property(${essai} TIRLOU_PROGRAMME programme)
    if(NOT programme)
      set(programme ${essai})
    endif()
    if(NOT TARGET ${programme})
      continue()
    endif()
    get_target_property(bibliotheques ${programme} LINK_LIBRARIES)
    if(NOT tirlou_fixture_fenetre IN_LIST bibliotheques)
      continue()
    endif()
    set(echelle 1)
    if(env MATCHES "QT_SCALE_FACTOR=([0-9]+)")
      set(echelle ${CMAKE_MATCH_1})
      list(FILTER env EXCLUDE REGEX "^QT_SCALE_FACTOR=")
    endif()
    list(TRANSFORM env REPLACE "^QT_QPA_PLATFORM=offscreen$" "QT_QPA_PLATFORM=wayland")
    string(APPEND liste
      "add_test([==[${essai}]==] [==[${TIRLOU_PYTHON_SYSTEME}]==] "
      "[==[${TIRLOU_WAYLAND_SOURCES}/compositeur.py]==] --scale=${echelle} -- "
      "[==[$<TARGET_FILE:${programme}>]==])\n"
      "set_tests_properties([==[${essai}]==] PROPERTIES ENVIRONMENT [==[${env}]==] "
      "LABELS wayland TIMEOUT 120 WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==])\n")
  endforeach()

  # The real viewer, started as a user starts it, at both scales.
  foreach(echelle 1 2)
    set(nom wayland-bout-en-bout-${echelle}x)
    string(APPEND liste
      "add_test([==[${nom}]==] [==[${TIRLOU_DBUS_RUN_SESSION}]==] -- "
      "[==[${TIRLOU_PYTHON_SYSTEME}]==] "
      "[==[${TIRLOU_WAYLAND_SOURCES}/bout_en_bout.py]==] --scale=${echelle} "
      "[==[$<TARGET_FILE:tirlou>]==] [==[$<TARGET_FILE:tirlou-dump>]==] "
      "[==[$<TARGET_FILE:tirlou-glisser>]==] "
      "[==[${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/exemple.wzk]==] "
      "[==[${CMAKE_CURRENT_SOURCE_DIR}/corpus/dimensions-5.wzk]==])\n"
      "set_tests_properties([==[${nom}]==] PROPERTIES ENVIRONMENT [==[LC_ALL=C.UTF-8]==] "
      "LABELS wayland TIMEOUT 300)\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/wayland/CTestTestfile.cmake CONTENT "${liste}")
endfunction()
cmake_language(DEFER CALL tirlou_essais_wayland)
