# The question windows: the shared frame and one window per type. Their
# evaluation logic is plain C++ in wk_questionlogic, tested without a display.
add_library(wk_questionlogic STATIC
    frame/framelogic.cpp frame/framelogic.h
    mono/monologic.cpp mono/monologic.h
)
target_include_directories(wk_questionlogic PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/frame)
target_link_libraries(wk_questionlogic PUBLIC wk_questionfiles wk_run)

add_library(wk_questions_ui STATIC
    frame/questionwindow.cpp frame/questionwindow.h
    mono/frm1.cpp mono/frm1.h
    questionwindowsregistry.cpp questionwindowsregistry.h
)
target_include_directories(wk_questions_ui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(wk_questions_ui PUBLIC wk_questionlogic wk_run_ui)

add_executable(questionlogic_tests frame/tests/framelogic_tests.cpp mono/tests/monologic_tests.cpp)
target_link_libraries(questionlogic_tests PRIVATE wk_questionlogic GTest::gtest_main)
gtest_discover_tests(questionlogic_tests PROPERTIES ENVIRONMENT "${WINKORA_TEST_ENV}")

# The temporary drive and program state every question window test starts from.
add_library(wk_questiondrive INTERFACE)
target_include_directories(wk_questiondrive INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/frame/tests)

winkora_window_test(frm1_tests mono/tests/frm1_tests.cpp wk_questions_ui wk_questiondrive)

winkora_window_test(questionwindow_tests frame/tests/questionwindow_tests.cpp wk_questions_ui wk_viewers_ui)

include(multi/window.cmake)
include(open/window.cmake)

include(matching/window.cmake)
include(gaptext/window.cmake)
include(pictures/window.cmake)
include(longmatch/window.cmake)
