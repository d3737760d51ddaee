# Windows of the viewers; the file code above stays free of widgets.
add_library(wk_viewers_ui STATIC
    frm0.cpp frm0.h
    infolayout.cpp infolayout.h
    viewerwindows.cpp viewerwindows.h
)
target_link_libraries(wk_viewers_ui PUBLIC wk_viewerfiles wk_menu_ui)

add_executable(frm0_tests tests/frm0_tests.cpp)
target_link_libraries(frm0_tests PRIVATE wk_viewers_ui Qt6::Test)
add_test(NAME frm0_tests COMMAND frm0_tests)
set_tests_properties(frm0_tests PROPERTIES ENVIRONMENT "${WINKORA_TEST_ENV}")
