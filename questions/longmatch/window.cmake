# Zuordnung lang (type 7): its logic joins the question logic, its window
# the question windows.
target_sources(wk_questionlogic PRIVATE longmatch/longmatchlogic.cpp longmatch/longmatchlogic.h)
target_include_directories(wk_questionlogic PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/longmatch)

target_sources(wk_questions_ui PRIVATE
    longmatch/frm7.cpp longmatch/frm7.h
    longmatch/symbolfont.cpp longmatch/symbolfont.h)

add_executable(longmatchlogic_tests longmatch/tests/longmatchlogic_tests.cpp)
target_link_libraries(longmatchlogic_tests PRIVATE wk_questionlogic GTest::gtest_main)
gtest_discover_tests(longmatchlogic_tests PROPERTIES ENVIRONMENT "${WINKORA_TEST_ENV}")

winkora_window_test(frm7_tests longmatch/tests/frm7_tests.cpp wk_questions_ui wk_questiondrive)

# Pictures of the word games for scripts/screenshots.sh.
add_executable(frm7_screens longmatch/tests/frm7_screens.cpp)
target_link_libraries(frm7_screens PRIVATE wk_questions_ui Qt6::Test)
