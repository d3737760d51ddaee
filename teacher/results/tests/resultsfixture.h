#pragma once

// The small class folder the figures' and the page's tests both read; the
// figures it must give are summed by hand in the comments.
#include "resultsfile.h"

#include <QByteArray>

namespace wk::teacher::testing {

inline const QByteArray kBom = "\xEF\xBB\xBF";

// Anna plays Winkel three times, Ben once and repeats his error file, Carla
// plays Dreiecke twice in January (her second line written first: the
// clocks of a shared folder's computers differ).
inline const QByteArray kResults = kBom + resultsHeader()
    + "01.12.2026;10:00:00;Anna;Winkel;Übung;6,00;10,00;60,00;3;1;nein\r\n"
      "03.12.2026;10:00:00;Anna;Winkel;Übung;9,00;10,00;90,00;3;0;nein\r\n"
      "05.12.2026;10:00:00;Anna;Winkel;Übung;7,00;10,00;70,00;3;1;nein\r\n"
      "02.12.2026;11:00:00;Ben;Winkel;Übung;4,00;10,00;40,00;3;0;nein\r\n"
      "04.12.2026;11:00:00;Ben;Winkel;Übung;2,00;2,00;100,00;1;0;ja\r\n"
      "06.12.2026;11:00:00;Ben;Dreiecke;Übung;5,50;10,00;55,00;4;0;nein\r\n"
      "10.01.2027;09:00:00;Carla;Dreiecke;Test;8,00;10,00;80,00;4;0;nein\r\n"
      "08.01.2027;09:00:00;Carla;Dreiecke;Test;9,50;10,00;95,00;4;0;nein\r\n"
      "06.12.2026;11:00:00;Ben;Dreie\r\n"; // damaged

inline QByteArray answer(const char* date, const char* pupil, int number, const char* file, const char* earned,
                  bool gaveUp, bool repetition = false)
{
    return QByteArray(date) + ";10:00:00;" + pupil + ";Winkel;Übung;" + QByteArray::number(number) + ";" + file
        + ";Frage " + QByteArray(file).toUpper() + ";Mono Choice;" + earned + ";2,00;" + (gaveUp ? "ja" : "nein") + ";"
        + (repetition ? "ja" : "nein") + "\r\n";
}

// Question   tries  full  gave up  points              mean   share
// A.001      4      3     0        2 + 2 + 2 + 1 = 7   1,75   3/4
// B.004      4      2     1        1 + 2 + 0 + 2 = 5   1,25   2/4
// C.006      5      1     1        0 + 1 + 1 + 0 + 2   0,80   1/5  (the repetition counts, its number not)
inline const QByteArray kAnswers = kBom + answersHeader()
    + answer("01.12.2026", "Anna", 1, "A.001", "2,00", false) + answer("01.12.2026", "Anna", 2, "B.004", "1,00", false)
    + answer("01.12.2026", "Anna", 3, "C.006", "0,00", true) + answer("03.12.2026", "Anna", 1, "A.001", "2,00", false)
    + answer("03.12.2026", "Anna", 2, "B.004", "2,00", false) + answer("03.12.2026", "Anna", 3, "C.006", "1,00", false)
    + answer("05.12.2026", "Anna", 1, "A.001", "2,00", false) + answer("05.12.2026", "Anna", 2, "B.004", "0,00", true)
    + answer("05.12.2026", "Anna", 3, "C.006", "1,00", false) + answer("02.12.2026", "Ben", 1, "A.001", "1,00", false)
    + answer("02.12.2026", "Ben", 2, "B.004", "2,00", false) + answer("02.12.2026", "Ben", 3, "C.006", "0,00", false)
    + answer("04.12.2026", "Ben", 1, "c.006", "2,00", false, true);

} // namespace wk::teacher::testing
