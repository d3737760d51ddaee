#pragma once

#include <QStringList>

namespace wk::course {

// What a build or a check found, each problem as "file: field: problem".
struct Report {
    QStringList errors;  // each "file: field: problem"
    QStringList warnings; // traps a pupil runs into: mend before the course is used
    QStringList hints;   // worth a look, not wrong
    int lessons = 0;
    int questions = 0;
    int pictures = 0;
};

} // namespace wk::course
