# The Debian package: `cpack -G DEB` in the build folder (scripts/package.sh)
# gives winkora_<version>_amd64.deb. The program folder with the course goes
# to /usr/lib/winkora, where the program finds it as its own folder; the
# working folder stays per user. The settings file is left out: the program
# falls back to its default when it cannot write into its folder. The
# results setting and the setting naming the school's own course folder
# (/var/lib/winkora/kurs, which the package never owns) are configuration
# files in /etc/winkora, which an upgrade keeps; the program folder reaches
# them through relative links.
include(GNUInstallDirs)
set(WINKORA_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/winkora)

install(TARGETS winkora winkora-kurs RUNTIME DESTINATION ${WINKORA_INSTALL_DIR})
# The teacher program comes along when this build has it (it needs Qt Charts).
set(WINKORA_LINKED_PROGRAMS winkora winkora-kurs)
if(TARGET winkora-lehrer)
    install(TARGETS winkora-lehrer RUNTIME DESTINATION ${WINKORA_INSTALL_DIR})
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/winkora-lehrer.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    list(APPEND WINKORA_LINKED_PROGRAMS winkora-lehrer)
endif()
install(DIRECTORY ${WINKORA_PROGRAM_DIR}/ DESTINATION ${WINKORA_INSTALL_DIR}
        REGEX "/winkora/winkora$" EXCLUDE
        PATTERN VEK.INI EXCLUDE
        PATTERN ERGEBNIS.INI EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/app/ERGEBNIS.INI ${CMAKE_CURRENT_LIST_DIR}/KURS.INI DESTINATION /etc/winkora)
install(CODE "
    file(MAKE_DIRECTORY \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR})
    foreach(program ${WINKORA_LINKED_PROGRAMS})
        file(CREATE_LINK ../${WINKORA_INSTALL_DIR}/\${program}
             \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program} SYMBOLIC)
    endforeach()
    foreach(setting ERGEBNIS.INI KURS.INI)
        file(CREATE_LINK ../../../etc/winkora/\${setting}
             \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${WINKORA_INSTALL_DIR}/\${setting} SYMBOLIC)
    endforeach()")
install(FILES ${CMAKE_CURRENT_LIST_DIR}/winkora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/ui/art/logo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME winkora.svg)

set(CPACK_PACKAGE_NAME winkora)
set(CPACK_PACKAGE_VENDOR "Winkora")
set(CPACK_PACKAGE_CONTACT "Winkora <winkora@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Geometriekurs für die Klassen 5 bis 7")
set(CPACK_PACKAGE_DESCRIPTION "Ein Schüler meldet sich mit seinem Vornamen an, wählt eine von sechs Lektionen
und beantwortet Fragen in acht Fragearten, mit Rückmeldung, Urteil und einer
Fehlerdatei zum Wiederholen. Mit einem Demokurs, dem Kurswerkzeug
winkora-kurs und dem Kurseditor winkora-lehrer für eigene Kurse.")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so no library dependency names them: the window system
# plugin, the German standard buttons, the fonts of the layouts and of the
# secret writing.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-liberation2, fonts-dejavu-core")
set(CPACK_GENERATOR DEB)
file(WRITE ${CMAKE_BINARY_DIR}/debian/conffiles "/etc/winkora/ERGEBNIS.INI\n/etc/winkora/KURS.INI\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/debian/conffiles)
set(CPACK_PACKAGE_INSTALL_DIRECTORY winkora)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)

add_test(NAME debian_package COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/package-test.sh ${CMAKE_BINARY_DIR})
