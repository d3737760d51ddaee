/*
 * Builds every German text the try-out shows the teacher after a question or a lesson. Point
 * counts all go through points, so "Erreicht: … von … P" reads the same in every message. The
 * answers for giving up, stopping and ending a lesson are that line with a short lead-in in front
 * of it.
 */
#include "tryouttexts.h"

#include <cmath>

namespace wk::teacher::tryouttext {

// Rounds to two places, prints with two decimals, then strips trailing zeros and a bare dot. For
// example, 2.5 becomes "2.50", then "2.5", then "2,5", and 3 becomes "3.00", then "3". Comparing
// with zero turns a rounded -0.0 into 0.0, so -0.001 prints "0" and not "-0".
QString points(double value)
{
    const double rounded = std::round(value * 100) / 100;
    QString text = QString::number(rounded == 0 ? 0.0 : rounded, 'f', 2);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    text.replace(u'.', u',');
    return text;
}

QString reached(double earned, double possible)
{
    return QStringLiteral("Erreicht: %1 von %2 P").arg(points(earned), points(possible));
}

QString gaveUp(double earned, double possible)
{
    return QStringLiteral("Aufgegeben. ") + reached(earned, possible);
}

QString deferred()
{
    return QStringLiteral("Zurückgestellt: Die Frage bleibt offen, noch keine Punkte.");
}

QString stopped(double earned, double possible)
{
    return QStringLiteral("Abgebrochen. ") + reached(earned, possible);
}

QString informationPage()
{
    return QStringLiteral("Eine Informationsseite hat keine Punkte.");
}

QString notOpened()
{
    return QStringLiteral("Die Frage ließ sich nicht öffnen (siehe die Meldung des Fragefensters).");
}

QString lessonDone(double earned, double possible)
{
    return QStringLiteral("Lektion beendet. ") + reached(earned, possible);
}

QString lessonWithoutPoints()
{
    return QStringLiteral("Lektion beendet. Sie hat nur Informationsseiten und keine Punkte.");
}

QString lessonStopped(int answered, int questions, double earned, double possible)
{
    return QStringLiteral("Lektion abgebrochen nach %1 von %2 Fragen. ").arg(answered).arg(questions)
        + reached(earned, possible);
}

QString lessonNotStarted()
{
    return QStringLiteral("Die Lektion wurde nicht gestartet.");
}

QString noLesson(int lessonIndex)
{
    return QStringLiteral("Die Lektion %1 gibt es in diesem Kurs nicht.").arg(lessonIndex);
}

QString noQuestion(int lessonIndex, int questionIndex)
{
    // The lesson number is shown as passed in, but the question number is counted from 1 for the
    // teacher.
    return QStringLiteral("Die Lektion %1 hat keine Frage %2.").arg(lessonIndex).arg(questionIndex + 1);
}

QString buildFailed(const QStringList& errors)
{
    return QStringLiteral("Der Kurs lässt sich so nicht ausprobieren:\n") + errors.join(u'\n');
}

QString noTemporaryFolder()
{
    return QStringLiteral("Für das Ausprobieren lässt sich kein vorübergehender Ordner anlegen.");
}

} // namespace wk::teacher::tryouttext
