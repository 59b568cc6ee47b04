# Installs the build into a fresh prefix, puts the dialog's check beside the
# installed programs and runs it there (tst_dossier_installe).
file(REMOVE_RECURSE ${PREFIXE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${CONSTRUCTION} --prefix ${PREFIXE}
                RESULT_VARIABLE r OUTPUT_QUIET)
if(r)
  message(FATAL_ERROR "cmake --install into ${PREFIXE} failed: ${r}")
endif()
file(COPY ${VERIFICATION} DESTINATION ${PREFIXE}/bin)
get_filename_component(nom ${VERIFICATION} NAME)
execute_process(COMMAND ${PREFIXE}/bin/${nom} RESULT_VARIABLE r)
file(REMOVE_RECURSE ${PREFIXE})
if(r)
  message(FATAL_ERROR "the dialog of the installed program: ${r}")
endif()
