#pragma once

#include <QString>

namespace wk::questiontext {

// Shown when a question file cannot be read; the question is skipped.
inline QString damagedFile(const QString& questionPath)
{
    return questionPath
        + QStringLiteral(" hat eine fehlerhafte Datenstruktur. Vermutlich Handarbeit mit einem Editor. Die Frage "
                         "wird ausgelassen.");
}

// A question type this program has no window for; the question counts as
// answered with no points.
inline QString unavailableType()
{
    return QStringLiteral("Diese Art von Frage kann diese Programmversion noch nicht zeigen. Die Frage wird übersprungen.");
}

inline QString testModeWarning()
{
    return QStringLiteral("Im Test könnte der Punktestand fehlerhaft sein, bitte dies bei der Bewertung beachten!");
}

} // namespace wk::questiontext
