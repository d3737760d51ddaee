# Multiple Choice: evaluation in the logic library, the window frm2.
target_sources(wk_questionlogic PRIVATE ${CMAKE_CURRENT_LIST_DIR}/multilogic.cpp ${CMAKE_CURRENT_LIST_DIR}/multilogic.h)
target_sources(wk_questions_ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/frm2.cpp ${CMAKE_CURRENT_LIST_DIR}/frm2.h)
target_sources(questionlogic_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/multilogic_tests.cpp)
winkora_window_test(frm2_tests ${CMAKE_CURRENT_LIST_DIR}/tests/frm2_tests.cpp wk_questions_ui wk_questiondrive)
