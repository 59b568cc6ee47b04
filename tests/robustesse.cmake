# Robustness: the headless pipeline shared with the fuzz target, the
# regression corpus replayed through it, and the reader's bounded memory.
add_library(tirlou_parcours STATIC ${CMAKE_SOURCE_DIR}/fuzz/parcours.cpp)
target_link_libraries(tirlou_parcours PUBLIC tirlou_core)

tirlou_test(tst_regression)
target_link_libraries(tst_regression PRIVATE tirlou_parcours)
target_compile_definitions(tst_regression PRIVATE TIRLOU_CORPUS="${CMAKE_CURRENT_SOURCE_DIR}/corpus")

tirlou_test(tst_memoire)

# The same corpus through the real window, where the window is built.
if(COMMAND tirlou_test_fenetre)
  tirlou_test_fenetre(tst_regression_fenetre)
  target_compile_definitions(tst_regression_fenetre PRIVATE TIRLOU_CORPUS="${CMAKE_CURRENT_SOURCE_DIR}/corpus")
endif()
