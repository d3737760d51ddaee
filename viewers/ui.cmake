# Windows of the viewers; the file code above stays free of widgets.
add_library(wk_viewers_ui STATIC
    frm0.cpp frm0.h
    infolayout.cpp infolayout.h
    viewerwindows.cpp viewerwindows.h
    viewerlayout.cpp viewerlayout.h
    pictureviewers.cpp pictureviewers.h
    tipwindows.cpp tipwindows.h
    studywindows.cpp studywindows.h
    frmhilfe.cpp frmhilfe.h
    frminformation.cpp frminformation.h
)
target_link_libraries(wk_viewers_ui PUBLIC wk_viewerfiles wk_run_ui)
set_source_files_properties(frminformation.cpp PROPERTIES COMPILE_DEFINITIONS WINKORA_VERSION="${winkora_VERSION}")

winkora_window_test(frm0_tests tests/frm0_tests.cpp wk_viewers_ui)

winkora_window_test(pictureviewers_tests tests/pictureviewers_tests.cpp wk_viewers_ui)

winkora_window_test(tipwindows_tests tests/tipwindows_tests.cpp wk_viewers_ui)

winkora_window_test(studywindows_tests tests/studywindows_tests.cpp wk_viewers_ui)

winkora_window_test(helpabout_tests tests/helpabout_tests.cpp wk_viewers_ui)
