# The Lückentext window: its logic without widgets, the window, its tests.
target_sources(wk_questionlogic PRIVATE gaptext/gaptextlogic.cpp gaptext/gaptextlogic.h)
target_sources(wk_questions_ui PRIVATE gaptext/frm6.cpp gaptext/frm6.h)

add_executable(gaptextlogic_tests gaptext/tests/gaptextlogic_tests.cpp)
target_link_libraries(gaptextlogic_tests PRIVATE wk_questionlogic GTest::gtest_main)
gtest_discover_tests(gaptextlogic_tests PROPERTIES ENVIRONMENT "${WINKORA_TEST_ENV}")

winkora_window_test(frm6_tests gaptext/tests/frm6_tests.cpp wk_questions_ui wk_questiondrive)
