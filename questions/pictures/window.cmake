# The Bilder-zuordnen window: its logic without widgets, the window, its tests.
target_sources(wk_questionlogic PRIVATE pictures/pictureslogic.cpp pictures/pictureslogic.h)
target_sources(wk_questions_ui PRIVATE pictures/frm9.cpp pictures/frm9.h)

add_executable(pictureslogic_tests pictures/tests/pictureslogic_tests.cpp)
target_link_libraries(pictureslogic_tests PRIVATE wk_questionlogic GTest::gtest_main)
gtest_discover_tests(pictureslogic_tests PROPERTIES ENVIRONMENT "${WINKORA_TEST_ENV}")

winkora_window_test(frm9_tests pictures/tests/frm9_tests.cpp wk_questions_ui wk_questiondrive)
