# The Zuordnung window: its logic without widgets, the window, its tests.
target_sources(wk_questionlogic PRIVATE matching/matchinglogic.cpp matching/matchinglogic.h)
target_sources(wk_questions_ui PRIVATE matching/frm3.cpp matching/frm3.h)

add_executable(matchinglogic_tests matching/tests/matchinglogic_tests.cpp)
target_link_libraries(matchinglogic_tests PRIVATE wk_questionlogic GTest::gtest_main)
gtest_discover_tests(matchinglogic_tests PROPERTIES ENVIRONMENT "${WINKORA_TEST_ENV}")

winkora_window_test(frm3_tests matching/tests/frm3_tests.cpp wk_questions_ui wk_questiondrive)
