/*
 * Holds the German texts the menu shows: what the speech bubble says for each thing the pointer or
 * the focus rests on, the questions and notices asked through the prompt, and the names a screen
 * reader reads for controls that show only a picture. Each text is an inline function that builds
 * a new QString from literals. Callers compare against these functions and append to them, so the
 * tests stay in step with the window when a wording changes.
 */
#pragma once

#include <QString>

namespace wk::menutext {

// The speech bubble's texts; line breaks are CR LF.
inline const QString kBr = QStringLiteral("\r\n");
// The leading kBr pairs are part of the text, so any comparison with the bubble must include them,
// as the tests do by calling these functions.
inline QString teacher() { return kBr + kBr + QStringLiteral("Wähle eine der Lektionen durch Mausklick aus.") + kBr + QStringLiteral("Viel Spaß!"); }
inline QString user() { return kBr + kBr + QStringLiteral("Diese/r Schüler/in hat sich im Moment angemeldet."); }
inline QString points() { return kBr + QStringLiteral("Hier stehen die Punkte, welche du geschafft hast und wie viele du bis jetzt hättest schaffen können."); }
inline QString percent() { return kBr + kBr + QStringLiteral("Das ist die Prozentzahl der bis jetzt erreichten Punkten."); }
// Index 3 has no case and falls to default, as does any index outside 0 to 5; the result is then
// an empty QString.
inline QString word(int index)
{
    switch (index) {
    case 0: return kBr + kBr + QStringLiteral("Mausklick beendet das Programm.");
    case 1: return kBr + QStringLiteral("Mausklick beendet das Programm, dass sich ein anderer Schüler anmelden kann.");
    case 2: return kBr + kBr + QStringLiteral("Zeigt dein Zwischenergebnis in Prozenten der bis dahin erreichbaren Punkte.");
    case 4: return kBr + QStringLiteral("Hier kannst du im Handbuch nachlesen, wenn du mehr über das Programm erfahren möchtest.");
    case 5: return kBr + kBr + QStringLiteral("Liefert Informationen über Verlag und die Autoren.");
    default: return {};
    }
}
inline QString hint() { return QStringLiteral("Bewege die Maus über die Symbole und du bekommst Informationen zu den Lektionen. Ein Mausklick startet die gewählte Lektion."); }
// The bubble and the screen reader's description use this form, ending in a full stop; the tests
// compare against it when the pointer or the keyboard rests on the repeat symbol.
inline QString noErrorFile() { return QStringLiteral("Keine Fehlerdatei vorhanden."); }
// Same words ending in an exclamation mark, kept apart from the bubble text above.
inline QString noErrorFileClick() { return QStringLiteral("Keine Fehlerdatei vorhanden!"); }
inline QString reallyEnd() { return QStringLiteral("Programm wirklich beenden?"); }
inline QString reallyRestart() { return QStringLiteral("Du willst wirklich neu beginnen?"); }
inline QString noPointsYet() { return QStringLiteral("Du hast noch keine Punkte gemacht!"); }
// What a screen reader says for the controls that show only a picture.
inline QString lessonName(int n, const QString& heading)
{
    // Example: lessonName(1, "Winkel") gives "Lektion 1: Winkel", and an empty heading gives only
    // "Lektion 1", which is the form the Tab walk expects for lessons without a heading.
    return heading.isEmpty() ? QStringLiteral("Lektion %1").arg(n) : QStringLiteral("Lektion %1: %2").arg(n).arg(heading);
}
inline QString repeatName() { return QStringLiteral("Fehler wiederholen"); }
inline QString envelopeName() { return QStringLiteral("Rückmeldung per E-Mail"); }
inline QString windowName() { return QStringLiteral("Winkora: Handlungsorientierte Geometrie"); }
inline QString questionButtonName(int number, bool information, bool deferred)
{
    // The number is the one the pupil reads, so the first button is "Frage 1". A deferred question
    // gets the suffix, giving "Frage 1, zurückgestellt".
    QString name = (information ? QStringLiteral("Informationsseite %1") : QStringLiteral("Frage %1")).arg(number);
    if (deferred)
        name += QStringLiteral(", zurückgestellt");
    return name;
}
inline QString mailSubject() { return QStringLiteral("VEK Winkora Feedback"); }

} // namespace wk::menutext
