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

inline QString testModeWarning()
{
    return QStringLiteral("Im Test könnte der Punktestand fehlerhaft sein, bitte dies bei der Bewertung beachten!");
}

} // namespace wk::questiontext
