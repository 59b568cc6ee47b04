# A packager's configure, the tests off, on a machine without the tools the
# tests need: it must succeed, add no test and no program but the package's,
# and leave the _FORTIFY_SOURCE of the packager's flags alone. Configured
# only, not built.
#
#   cmake -DSOURCES=DIR -DDOSSIER=DIR -DGENERATEUR=G -DMAKE=PROG -DCOMPILATEUR=CXX
#         -P verifier-sans-tests.cmake

cmake_minimum_required(VERSION 3.21)

# What a build without the tests makes: the package's programs, the tool
# that writes the sample, the icon's renderer; and among the other targets,
# the sample and the package's files.
set(programmes rendu-icone tirlou tirlou-dump tirlou-exemple)
set(autres exemple paquet-fichiers)
# The tools of the tests, hidden from the configure wherever they are.
set(caches "^(python[0-9.]*m?|xvfb-run|Xvfb|xprop|xauth|clang-format(-[0-9]+)?|desktop-file-validate|appstreamcli|xmllint|lintian)$")

set(construction ${DOSSIER}/construction)
set(chemin ${DOSSIER}/chemin)
file(REMOVE_RECURSE ${DOSSIER})
file(MAKE_DIRECTORY ${chemin} ${construction}/.cmake/api/v1/query)
# The targets, as CMake's file API describes them once configured.
file(TOUCH ${construction}/.cmake/api/v1/query/codemodel-v2)

# PATH becomes a folder of links to every program it holds but those; the
# folders themselves, and the system's, are ignored by CMake's searches.
string(REPLACE ":" ";" dossiers "$ENV{PATH}")
list(APPEND dossiers /usr/local/bin /usr/local/sbin /usr/bin /usr/sbin /bin /sbin)
set(ignores "")
foreach(d IN LISTS dossiers)
  if(NOT IS_DIRECTORY "${d}")
    continue()
  endif()
  list(APPEND ignores "${d}")
  file(GLOB noms LIST_DIRECTORIES false RELATIVE "${d}" "${d}/*")
  # A bracket in a name ("[") would join the rest of the list into one item.
  string(REPLACE "[" "" noms "${noms}")
  string(REPLACE "]" "" noms "${noms}")
  foreach(n IN LISTS noms)
    if(EXISTS "${d}/${n}" AND NOT n MATCHES "${caches}" AND NOT EXISTS "${chemin}/${n}")
      file(CREATE_LINK "${d}/${n}" "${chemin}/${n}" SYMBOLIC)
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES ignores)

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env PATH=${chemin}
          ${CMAKE_COMMAND} -S ${SOURCES} -B ${construction} -G ${GENERATEUR}
          -DCMAKE_MAKE_PROGRAM=${MAKE} -DCMAKE_CXX_COMPILER=${COMPILATEUR}
          "-DCMAKE_IGNORE_PATH=${ignores}"
          -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON -DCMAKE_DISABLE_FIND_PACKAGE_Python3=ON
          -DCMAKE_DISABLE_FIND_PACKAGE_Python=ON
          -DBUILD_TESTING=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
          "-DCMAKE_CXX_FLAGS=-O2 -D_FORTIFY_SOURCE=3"
  RESULT_VARIABLE code
  OUTPUT_VARIABLE sortie
  ERROR_VARIABLE sortie)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "The configure without the tests fails:\n${sortie}")
endif()

execute_process(COMMAND ${CMAKE_CTEST_COMMAND} -N WORKING_DIRECTORY ${construction}
                OUTPUT_VARIABLE tests ERROR_VARIABLE tests)
if(NOT tests MATCHES "Total Tests: 0\n")
  message(FATAL_ERROR "The configure without the tests adds tests:\n${tests}")
endif()

file(GLOB index ${construction}/.cmake/api/v1/reply/index-*.json)
file(READ "${index}" json)
string(JSON fichier GET "${json}" reply codemodel-v2 jsonFile)
file(READ ${construction}/.cmake/api/v1/reply/${fichier} json)
string(JSON cibles GET "${json}" configurations 0 targets)
string(JSON n LENGTH "${cibles}")
math(EXPR dernier "${n} - 1")
set(executables "")
set(vues "")
set(fautes "")
foreach(i RANGE ${dernier})
  string(JSON nom GET "${cibles}" ${i} name)
  string(JSON fichier GET "${cibles}" ${i} jsonFile)
  file(READ ${construction}/.cmake/api/v1/reply/${fichier} cible)
  string(JSON type GET "${cible}" type)
  list(APPEND vues ${nom})
  if(type STREQUAL "EXECUTABLE")
    list(APPEND executables ${nom})
  endif()
  # Defined again by the build, the flags' level would be "redefined".
  string(JSON groupes ERROR_VARIABLE aucun GET "${cible}" compileGroups)
  if(NOT aucun)
    if(groupes MATCHES "\"define\" *: *\"(_FORTIFY_SOURCE[^\"]*)\"")
      list(APPEND fautes "${nom} defines ${CMAKE_MATCH_1} over the flags' _FORTIFY_SOURCE=3")
    endif()
  endif()
endforeach()

list(SORT executables)
if(NOT executables STREQUAL programmes)
  list(APPEND fautes "programs built: ${executables}; expected: ${programmes} (a program of the "
                     "tests goes under BUILD_TESTING; a new program of the package, in this list)")
endif()
foreach(a IN LISTS programmes autres)
  if(NOT a IN_LIST vues)
    list(APPEND fautes "no target ${a}")
  endif()
endforeach()
if(fautes)
  list(JOIN fautes "\n" fautes)
  message(FATAL_ERROR "The configure without the tests:\n${fautes}")
endif()
message(STATUS "Configured without the tests: no test, the programs ${executables}")
