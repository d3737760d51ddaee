# Windows of the viewers; the file code above stays free of widgets.
add_library(wk_viewers_ui STATIC
    frm0.cpp frm0.h
    infolayout.cpp infolayout.h
    viewerwindows.cpp viewerwindows.h
    viewerlayout.cpp viewerlayout.h
    pictureviewers.cpp pictureviewers.h
    tipwindows.cpp tipwindows.h
    studywindows.cpp studywindows.h
)
target_link_libraries(wk_viewers_ui PUBLIC wk_viewerfiles wk_menu_ui)

add_executable(frm0_tests tests/frm0_tests.cpp)
target_link_libraries(frm0_tests PRIVATE wk_viewers_ui Qt6::Test)
add_test(NAME frm0_tests COMMAND frm0_tests)
set_tests_properties(frm0_tests PROPERTIES ENVIRONMENT "${WINKORA_TEST_ENV}")

add_executable(pictureviewers_tests tests/pictureviewers_tests.cpp)
target_link_libraries(pictureviewers_tests PRIVATE wk_viewers_ui Qt6::Test)
add_test(NAME pictureviewers_tests COMMAND pictureviewers_tests)
set_tests_properties(pictureviewers_tests PROPERTIES ENVIRONMENT "${WINKORA_TEST_ENV}")

add_executable(tipwindows_tests tests/tipwindows_tests.cpp)
target_link_libraries(tipwindows_tests PRIVATE wk_viewers_ui Qt6::Test)
add_test(NAME tipwindows_tests COMMAND tipwindows_tests)
set_tests_properties(tipwindows_tests PROPERTIES ENVIRONMENT "${WINKORA_TEST_ENV}")

add_executable(studywindows_tests tests/studywindows_tests.cpp)
target_link_libraries(studywindows_tests PRIVATE wk_viewers_ui Qt6::Test)
add_test(NAME studywindows_tests COMMAND studywindows_tests)
set_tests_properties(studywindows_tests PROPERTIES ENVIRONMENT "${WINKORA_TEST_ENV}")
