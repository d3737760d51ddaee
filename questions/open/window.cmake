# Open question: evaluation in the logic library, the window frm4.
target_sources(wk_questionlogic PRIVATE ${CMAKE_CURRENT_LIST_DIR}/openlogic.cpp ${CMAKE_CURRENT_LIST_DIR}/openlogic.h)
target_sources(wk_questions_ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/frm4.cpp ${CMAKE_CURRENT_LIST_DIR}/frm4.h)
target_sources(questionlogic_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/openlogic_tests.cpp)
winkora_window_test(frm4_tests ${CMAKE_CURRENT_LIST_DIR}/tests/frm4_tests.cpp wk_questions_ui wk_questiondrive)
