#pragma once

#include <QString>

namespace wk::teacher {

// What a try-out of a question or a lesson in the pupil's own windows gave.
// message is German and shown to the teacher as it is: the error when !ok,
// else a line such as "Erreicht: 3 von 4 P".
struct TryOutResult {
    bool ok = false;
    QString message;
    double earned = 0;
    double possible = 0;
};

} // namespace wk::teacher
