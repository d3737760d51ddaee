// The content traps of the course check, each on the smallest lesson that
// shows it, built and checked the way a teacher runs the tool.
#include "coursetool.h"

#include "files.h"
#include "tooltestsupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wk::course;
using wk::course::testing::runTool;

namespace {

// A drawing in the question folder of lesson 0: its name and SVG text.
struct Drawing {
    // The picture name exactly as a question refers to it (such as "B.BMP"); the drawing is
    // written beside it as that name plus ".svg", so "B.BMP" lies at "L0/B.BMP.svg".
    QString name;
    // Written to the file byte for byte, with no check that it is well-formed SVG.
    QByteArray svg;
};

// Builds a course whose lesson 0 has the one question (and its drawings)
// and checks it; the other lessons are an information page each.
Report checkOneQuestion(const QString& root, const QByteArray& lessonHead, const QByteArray& question,
                        const QList<Drawing>& drawings = {})
{
    // The source lesson files go under root "/quelle" and the built course under root "/ziel"; the
    // check reads only the built one.
    const QString src = root + "/quelle";
    // Both folders are emptied first because every case of a test passes the same root. Without
    // this, a drawing or built file left by an earlier case would still be there and could change
    // what the next case finds.
    QDir(src).removeRecursively();
    QDir(root + "/ziel").removeRecursively();
    // mkpath makes "quelle" and its "L0" question folder in one call; the drawings of lesson 0 go
    // into "L0".
    QDir().mkpath(src + "/L0");
    // EXPECT rather than ASSERT is used here and below, since gtest's ASSERT only works in
    // functions returning void. A failed write is reported, and the case still goes on to build
    // and check.
    for (const Drawing& d : drawings)
        EXPECT_TRUE(wk::replaceFile(src + "/L0/" + d.name + ".svg", d.svg));
    // The lesson head is pasted straight after "{", so it must be empty or end in ", ". In the raw
    // string "L0\\" is a JSON escape that gives the folder L0 and a backslash. That is why
    // expected lines start with "L0\\A.004" in C++ text, meaning one backslash. The question is
    // pasted as the only element of "Fragen".
    EXPECT_TRUE(wk::replaceFile(
        src + "/LEKTION0.json", "{" + lessonHead + R"("Fragenordner": "L0\\", "Fragen": [)" + question + "]}"));
    for (int k = 1; k < 6; ++k) {
        // Gives the digit used in both the file name LEKTION<n>.json and the folder name L<n>.
        const QByteArray n = QByteArray::number(k);
        EXPECT_TRUE(wk::replaceFile(src + "/LEKTION" + n + ".json",
                                    R"({"Modus": 2, "Fragenordner": "L)" + n
                                        + R"(\\", "Fragen": [{"Datei": "I.000", "Seite 1 Text": "Lies mich."}]})"));
    }
    // Builds the course from the JSON sources into "ziel". A build error fails the case here with
    // its text, so a broken fixture is not mistaken for a missing or unexpected warning.
    const Report built = buildCourse(src, root + "/ziel");
    EXPECT_TRUE(built.errors.isEmpty()) << built.errors.join('\n').toStdString();
    // The check runs on the built folder, which is why findings name built files such as
    // "LEKTION0.VEK". The returned Report's errors and warnings are what the callers compare.
    return checkCourse(root + "/ziel");
}

} // namespace

// Each case builds a course whose lesson 0 holds one question and then looks at the warnings. With
// reported true, some warning must contain line; with reported false, no warning may contain it. A
// case can therefore be the exact trap or a near twin that must stay silent.
TEST(CourseChecks, WarnAboutTrapsWithFileAndField)
{
    // One temporary folder serves every case; checkOneQuestion clears its "quelle" and "ziel"
    // before each build. The folder is removed when the test ends.
    QTemporaryDir dir;
    // The three lesson heads, each ending in ", " for pasting. uebung is Modus 1 with tips on.
    // test is Modus 0 with tips off. locked is uebung plus the password "Zirkel". All set Schwelle
    // T0 to 90.
    const QByteArray uebung = R"("Modus": 1, "Tipps": 1, "Schwelle T0": 90, )";
    // Several traps below show up only in this head or only in uebung (colour help, free help,
    // spelling in a test), so the two are not interchangeable.
    const QByteArray test = R"("Modus": 0, "Tipps": 0, "Schwelle T0": 90, )";
    // The password "Zirkel" differs only in letter case from the answer "zirkel" of the password
    // case, yet that case is expected to warn.
    const QByteArray locked = R"("Modus": 1, "Tipps": 1, "Passwort": "Zirkel", "Schwelle T0": 90, )";
    // One trap: its label for SCOPED_TRACE, the lesson head and question JSON, the expected text
    // and whether it must appear.
    struct Case {
        const char* name;
        QByteArray head;
        QByteArray question;
        QString line;   // the warning expected (or, with reported false, a part no warning may hold)
        // With true, a warning must hold line; with false, none may.
        bool reported;
    };
    // line is matched with QString::contains, so it may be a whole warning "file: field: problem",
    // its start, or only a middle part such as a quoted answer. A false case uses a short part so
    // that any related warning at all counts as a failure.
    const Case cases[] = {
        // Answer keys: "enthält" takes a hedge between the choices as right.
        {"contains takes a hedge with a wrong answer", uebung,
         R"({"Datei": "A.004", "Punkte": 2, "Vergleichsart": 4, "Richtige Antwort 1": "spitz", "Rückmeldung richtig 1": "Ja.", "Falsche Antwort 1": "stumpf"})",
         "L0\\A.004: Richtige Antwort 1: „spitz oder stumpf“ zählt als richtig", true},
        {"contains takes a hedge even with no choice listed", test,
         R"({"Datei": "A.004", "Punkte": 2, "Vergleichsart": 4, "Richtige Antwort 1": "Quadrat"})",
         "L0\\A.004: Richtige Antwort 1: „Quadrat oder etwas anderes“ zählt als richtig", true},
        {"excluding \"oder\" still takes \"und\"", test,
         R"({"Datei": "A.004", "Punkte": 2, "Vergleichsart": 3, "Ausschlusswort": "oder", "Richtige Antwort 1": "Quadrat"})",
         "L0\\A.004: Richtige Antwort 1: „Quadrat und etwas anderes“ zählt als richtig", true},
        {"a hedge with a wrong fallback option", uebung,
         R"({"Datei": "A.004", "Punkte": 2, "Vergleichsart": 4, "Richtige Antwort 1": "Symmetrieachse", "Rückmeldung richtig 1": "Ja.", "Ersatzauswahl": 1, "Ersatzantwort 1": "Diagonale", "Ersatzantwort 2": "Symmetrieachse", "Ersatzschlüssel 2": 1})",
         "„Symmetrieachse oder Diagonale“ zählt als richtig", true},
        {"exact comparison takes no hedge", uebung,
         R"({"Datei": "A.004", "Punkte": 2, "Vergleichsart": 2, "Richtige Antwort 1": "spitz", "Rückmeldung richtig 1": "Ja.", "Falsche Antwort 1": "stumpf"})",
         "zählt als richtig", false},

        // Zuordnung: the colour help locks a field at an answer that begins a longer one.
        {"colour help locks at the singular", uebung,
         R"({"Datei": "A.003", "Punkte": 1, "Abzug je Fehler": 1, "Farbhilfe": 1, "Aussage 1": "Die Seiten am rechten Winkel", "Antwort 1": "Katheten", "Zweite Antwort 1": "Kathete"})",
         "L0\\A.003: Zweite Antwort 1: die Farbhilfe schließt das Feld schon bei „Kathete“, bevor „Katheten“ (Antwort 1) zu Ende getippt ist", true},
        {"level 0 counts letter case", uebung,
         R"({"Datei": "A.003", "Punkte": 1, "Abzug je Fehler": 1, "Farbhilfe": 0, "Aussage 1": "Viereck", "Antwort 1": "Drachenviereck", "Zweite Antwort 1": "drachen"})",
         "Farbhilfe schließt", false},
        {"no colour help, no lock", uebung,
         R"({"Datei": "A.003", "Punkte": 1, "Abzug je Fehler": 1, "Farbhilfe": 2, "Aussage 1": "Viereck", "Antwort 1": "Drachenviereck", "Zweite Antwort 1": "Drachen"})",
         "Farbhilfe schließt", false},
        {"a test has no colour help", test,
         R"({"Datei": "A.003", "Punkte": 1, "Abzug je Fehler": 1, "Farbhilfe": 1, "Aussage 1": "Seiten", "Antwort 1": "Katheten", "Zweite Antwort 1": "Kathete"})",
         "Farbhilfe schließt", false},
        {"long matching locks at the shorter form", uebung,
         R"({"Datei": "A.007", "Punkte": 1, "Abzug je Fehler": 1, "Farbhilfe": 1, "Aussage 1": "Winkel", "Antwort 1": "rechter Winkel", "Zweite Antwort 1": "rechter"})",
         "L0\\A.007: Zweite Antwort 1: die Farbhilfe schließt das Feld schon bei „rechter“", true},

        // Accepted though wrong in form.
        {"a capital letter inside an accepted answer", test,
         R"({"Datei": "A.007", "Punkte": 1, "Abzug je Fehler": 1, "Aussage 1": "45°", "Antwort 1": "ein spitzer Winkel", "Zweite Antwort 1": "ein Spitzer Winkel"})",
         "L0\\A.007: Zweite Antwort 1: „ein Spitzer Winkel“ unterscheidet sich von „ein spitzer Winkel“ nur in der Groß- und Kleinschreibung mitten im Text", true},
        {"a capital first letter is a spelling of its own", test,
         R"({"Datei": "A.003", "Punkte": 1, "Abzug je Fehler": 1, "Aussage 1": "60°, 60°, 60°", "Antwort 1": "spitzwinklig", "Zweite Antwort 1": "Spitzwinklig"})",
         "Groß- und Kleinschreibung", false},

        // Solutions given away.
        {"the dotted tip shows a digit whole", uebung,
         R"({"Datei": "A.003", "Punkte": 2, "Abzug Tipp 1": 1, "Abzug je Fehler": 1, "Aussage 1": "Quadrat", "Antwort 1": "4", "Aussage 2": "Rechteck", "Antwort 2": "zwei"})",
         "L0\\A.003: Antwort 1: Tipp 1 setzt Punkte an jede zweite Stelle und zeigt „4“ damit ganz", true},
        {"the dotted tip hides every second letter", uebung,
         R"({"Datei": "A.003", "Punkte": 2, "Abzug Tipp 1": 1, "Abzug je Fehler": 1, "Aussage 1": "Quadrat", "Antwort 1": "4", "Aussage 2": "Rechteck", "Antwort 2": "zwei"})",
         "Antwort 2: Tipp 1", false},
        {"tip 1 that costs all points comes back as free help", uebung,
         R"({"Datei": "A.003", "Punkte": 2, "Abzug Tipp 1": 2, "Abzug je Fehler": 2, "Aussage 1": "Quadrat", "Antwort 1": "4"})",
         "L0\\A.003: Antwort 1: Tipp 1 setzt Punkte an jede zweite Stelle und zeigt „4“ damit ganz; ein Abzug so hoch "
         "wie die Punkte verbirgt ihn nicht, denn unter 50 % sind Hilfen kostenlos", true},
        {"a test has no free help: tip 1 that costs all points stays hidden",
         R"("Modus": 0, "Tipps": 1, "Schwelle T0": 90, )",
         R"({"Datei": "A.003", "Punkte": 2, "Abzug Tipp 1": 2, "Abzug je Fehler": 2, "Aussage 1": "Quadrat", "Antwort 1": "4", "Zweite Antwort 1": "vier"})",
         "Tipp 1 setzt", false},
        {"a one-letter statement hides tip 1 for good", uebung,
         R"({"Datei": "A.003", "Punkte": 2, "Abzug Tipp 1": 1, "Abzug je Fehler": 2, "Aussage 1": "A", "Antwort 1": "4"})",
         "Tipp 1 setzt", false},
        {"short-code layout offers no tip 1", uebung,
         R"({"Datei": "A.003", "Punkte": 2, "Abzug Tipp 1": 1, "Abzug je Fehler": 2, "Kurzform": 1, "Aussage 1": "gleichseitig", "Antwort 1": "B"})",
         "Tipp 1 setzt", false},
        {"choices in the order of the gaps", uebung,
         R"({"Datei": "A.006", "Punkte": 3, "Abzug je Fehler": 1, "Schriftgröße": 12, "Lückentext": "[1] [2] [3]", "Anzahl Lücken": 3, "Auswahl 1": "a1", "Auswahl 2": "x", "Auswahl 3": "b2", "Auswahl 4": "c3", "Lücke 1": "a1", "Lücke 2": "b2", "Lücke 3": "c3"})",
         "L0\\A.006: Auswahl 1: die richtigen Auswahlfelder stehen in der Reihenfolge der Lücken", true},
        {"choices in the order of the gaps along the top row", uebung,
         R"({"Datei": "A.006", "Punkte": 3, "Abzug je Fehler": 1, "Schriftgröße": 12, "Lückentext": "[1] [2] [3]", "Anzahl Lücken": 3, "Auswahl 1": "a1", "Auswahl 2": "c3", "Auswahl 3": "x", "Auswahl 4": "b2", "Lücke 1": "a1", "Lücke 2": "b2", "Lücke 3": "c3"})",
         "L0\\A.006: Auswahl 1: die richtigen Auswahlfelder stehen in der Reihenfolge der Lücken, Zeile für Zeile", true},
        {"choices mixed", uebung,
         R"({"Datei": "A.006", "Punkte": 3, "Abzug je Fehler": 1, "Schriftgröße": 12, "Lückentext": "[1] [2] [3]", "Anzahl Lücken": 3, "Auswahl 1": "b2", "Auswahl 2": "x", "Auswahl 3": "a1", "Auswahl 4": "c3", "Lücke 1": "a1", "Lücke 2": "b2", "Lücke 3": "c3"})",
         "Auswahl 1", false},
        {"a tip that names the answers in order", uebung,
         R"({"Datei": "A.007", "Punkte": 2, "Abzug je Fehler": 1, "Tipp 2": "Es sind Scheitel und Schenkel.", "Aussage 1": "a", "Antwort 1": "Scheitel", "Aussage 2": "b", "Antwort 2": "Schenkel"})",
         "L0\\A.007: Tipp 2: der Tipp nennt alle Antworten in der Reihenfolge der Lösung (Scheitel, Schenkel)", true},
        {"a tip that names the answers in another order", uebung,
         R"({"Datei": "A.007", "Punkte": 2, "Abzug je Fehler": 1, "Tipp 2": "Es sind Schenkel und Scheitel.", "Aussage 1": "a", "Antwort 1": "Scheitel", "Aussage 2": "b", "Antwort 2": "Schenkel"})",
         "Tipp 2", false},
        {"a free flash shows every answer", uebung,
         R"({"Datei": "A.007", "Punkte": 2, "Abzug je Fehler": 2, "Aussage 1": "a", "Antwort 1": "Zirkel", "Blitzgeschwindigkeit": 150, "Freie Blitze": 1, "Abzug Blitzwort": 1})",
         "L0\\A.007: Freie Blitze: ein Blitz ohne Abzug zeigt alle Antworten", true},
        {"a flash that costs", uebung,
         R"({"Datei": "A.007", "Punkte": 2, "Abzug je Fehler": 2, "Aussage 1": "a", "Antwort 1": "Zirkel", "Blitzgeschwindigkeit": 150, "Abzug Blitzwort": 1})",
         "Blitz", false},
        {"the password is an answer", locked,
         R"({"Datei": "A.007", "Punkte": 2, "Abzug je Fehler": 2, "Aussage 1": "Werkzeug", "Antwort 1": "zirkel"})",
         "LEKTION0.VEK: Passwort: „Zirkel“ steht auch in L0\\A.007 (Antwort 1)", true},
        {"a password no text holds", locked,
         R"({"Datei": "A.007", "Punkte": 2, "Abzug je Fehler": 2, "Aussage 1": "Werkzeug", "Antwort 1": "Lineal"})",
         "Passwort", false},

        // The end of a lesson without points.
        {"a lesson without points speaks of the error file", R"("Modus": 2, "Urteil X0": "Arbeite die Fehlerdatei durch.", )",
         R"({"Datei": "A.000", "Seite 1 Text": "Der Mittelpunkt M."})",
         "LEKTION0.VEK: Urteil X0: spricht von „Fehlerdatei“, aber die Lektion vergibt keine Punkte", true},
        {"a lesson without points speaks of the midpoint", R"("Modus": 2, "Urteil X0": "Du kennst jetzt den Mittelpunkt.", )",
         R"({"Datei": "A.000", "Seite 1 Text": "Der Mittelpunkt M."})",
         "Urteil X0", false},

        // Tips the window of the type cannot show.
        {"a gap text has no tip buttons", uebung,
         R"({"Datei": "A.006", "Punkte": 1, "Abzug je Fehler": 1, "Schriftgröße": 12, "Tipp 1": "Denk nach.", "Lückentext": "Ein [1].", "Anzahl Lücken": 1, "Auswahl 1": "Kreis", "Lücke 1": "Kreis"})",
         "L0\\A.006: Tipp 1: ein Lückentext hat keine Tipp-Knöpfe; der Tipp ist nie zu sehen", true},
        {"falling words cover the tip buttons", uebung,
         R"({"Datei": "A.007", "Spielart": 2, "Punkte": 1, "Abzug je Fehler": 1, "Tipp 2": "Denk nach.", "Aussage 1": "a", "Antwort 1": "Radius"})",
         "L0\\A.007: Tipp 2: das Spiel mit fallenden Wörtern deckt das Fenster mit den Tipp-Knöpfen zu", true},
        {"secret writing turns tip 1 into the alphabet", uebung,
         R"({"Datei": "A.007", "Geheimschrift": 1, "Punkte": 1, "Abzug je Fehler": 1, "Tipp 1": "Denk nach.", "Aussage 1": "a", "Antwort 1": "Radius"})",
         "L0\\A.007: Tipp 1: bei Geheimschrift öffnet Tipp 1 das Geheimalphabet", true},
        {"a matching question never shows its tip 1 text", uebung,
         R"({"Datei": "A.003", "Punkte": 1, "Abzug je Fehler": 1, "frei Tipp 1": "Denk nach.", "Aussage 1": "Kreis", "Antwort 1": "rund"})",
         "L0\\A.003: frei Tipp 1: eine Zuordnung zeigt als Tipp 1 die Antworten mit Punkten", true},

        // The end of the falling-word game shows "first - second".
        {"falling words take the small letter as a second answer", uebung,
         R"({"Datei": "A.007", "Spielart": 2, "Punkte": 1, "Abzug je Fehler": 1, "Aussage 1": "a", "Antwort 1": "Radius", "Zweite Antwort 1": "radius"})",
         "Antwort 1", false},
        {"falling words with another name", uebung,
         R"({"Datei": "A.007", "Spielart": 2, "Punkte": 1, "Abzug je Fehler": 1, "Aussage 1": "a", "Antwort 1": "Radius", "Zweite Antwort 1": "Halbmesser"})",
         "Zweite Antwort 1", false},

        // The question text lists the answers in the order of the fields.
        {"a question text that lists the answers in order", uebung,
         R"({"Datei": "A.003", "Punkte": 2, "Abzug je Fehler": 1, "Farbhilfe": 1, "Fragetext": "Schreibe spitz oder stumpf.", "Aussage 1": "35°", "Antwort 1": "spitz", "Aussage 2": "150°", "Antwort 2": "stumpf"})",
         "L0\\A.003: Fragetext: der Fragetext nennt alle Antworten in der Reihenfolge der Felder (spitz, stumpf)", true},
        {"a question text of long matching in order", test,
         R"({"Datei": "A.007", "Punkte": 2, "Abzug je Fehler": 1, "Fragetext": "Radius oder Sehne?", "Aussage 1": "a", "Antwort 1": "Radius", "Zweite Antwort 1": "radius", "Aussage 2": "b", "Antwort 2": "Sehne", "Zweite Antwort 2": "sehne"})",
         "L0\\A.007: Fragetext: der Fragetext nennt alle Antworten", true},
        {"a question text that lists them in another order", uebung,
         R"({"Datei": "A.003", "Punkte": 2, "Abzug je Fehler": 1, "Farbhilfe": 1, "Fragetext": "Schreibe stumpf oder spitz.", "Aussage 1": "35°", "Antwort 1": "spitz", "Aussage 2": "150°", "Antwort 2": "stumpf"})",
         "Fragetext", false},

        // Exact spelling where no colour help runs: the variants a pupil types.
        {"a test refuses the small letter at the start", test,
         R"({"Datei": "A.003", "Punkte": 1, "Abzug je Fehler": 1, "Aussage 1": "Strecke von M zur Kreislinie", "Antwort 1": "Radius"})",
         "L0\\A.003: Antwort 1: „radius“ zählt nicht als richtig: in einem Test gilt nur, was genau so eingetragen ist", true},
        {"the small letter written down", test,
         R"({"Datei": "A.003", "Punkte": 1, "Abzug je Fehler": 1, "Aussage 1": "Strecke von M zur Kreislinie", "Antwort 1": "Radius", "Zweite Antwort 1": "radius"})",
         "zählt nicht als richtig", false},
        {"colour help 2 refuses the other spelling on -klig", uebung,
         R"({"Datei": "A.003", "Punkte": 1, "Abzug je Fehler": 1, "Farbhilfe": 2, "Aussage 1": "Zwei gleich lange Seiten", "Antwort 1": "gleichschenklig"})",
         "L0\\A.003: Antwort 1: „gleichschenkelig“ zählt nicht als richtig: ohne Farbhilfe gilt nur", true},
        {"the short code has no colour help", uebung,
         R"({"Datei": "A.003", "Punkte": 1, "Abzug je Fehler": 1, "Kurzform": 1, "Farbhilfe": 1, "Aussage 1": "gleichseitig", "Antwort 1": "B"})",
         "L0\\A.003: Antwort 1: „b“ zählt nicht als richtig: in der Kurzform ohne Farbhilfe", true},
        {"falling words refuse the small letter", uebung,
         R"({"Datei": "A.007", "Spielart": 2, "Punkte": 1, "Abzug je Fehler": 1, "Aussage 1": "a", "Antwort 1": "Tangente", "Zweite Antwort 1": "Kreistangente"})",
         "L0\\A.007: Antwort 1: „tangente“ zählt nicht als richtig: bei fallenden Wörtern", true},
        {"a test of long matching refuses the longer form", test,
         R"({"Datei": "A.007", "Punkte": 1, "Abzug je Fehler": 1, "Aussage 1": "20°, 40°, 120°", "Antwort 1": "stumpfwinklig", "Zweite Antwort 1": "Stumpfwinklig"})",
         "„stumpfwinkelig“ zählt nicht als richtig", true},
        {"colour help takes any letter case", uebung,
         R"({"Datei": "A.003", "Punkte": 1, "Abzug je Fehler": 1, "Farbhilfe": 1, "Aussage 1": "Strecke von M zur Kreislinie", "Antwort 1": "Radius"})",
         "zählt nicht als richtig", false},

        // A number range that ignores the unit.
        {"a number range takes a length in another unit", uebung,
         R"({"Datei": "A.004", "Punkte": 2, "Vergleichsart": 2, "Zahlenbereich": 1, "Richtige Antwort 1": "8 cm", "Richtige Antwort 2": "8", "Richtige Antwort 3": "8", "Rückmeldung richtig 1": "Ja.", "Rückmeldung richtig 2": "Ja."})",
         "L0\\A.004: Zahlenbereich: „8 dm“ zählt als richtig: der Zahlenbereich liest nur die Ziffern und übergeht die Einheit", true},
        {"a number range of an angle", uebung,
         R"({"Datei": "A.004", "Punkte": 2, "Vergleichsart": 2, "Zahlenbereich": 1, "Richtige Antwort 1": "90°", "Richtige Antwort 2": "90", "Richtige Antwort 3": "90", "Rückmeldung richtig 1": "Ja.", "Rückmeldung richtig 2": "Ja."})",
         "Zahlenbereich", false},
        {"lengths compared with their unit", uebung,
         R"({"Datei": "A.004", "Punkte": 2, "Vergleichsart": 2, "Leerzeichen übergehen": 1, "Richtige Antwort 1": "8cm", "Rückmeldung richtig 1": "Ja."})",
         "Zahlenbereich", false},

        // An information page whose hint promises more than a page holds.
        {"a page without the extra text its neighbour has", R"("Modus": 2, )",
         R"({"Datei": "A.000", "Seitenzahl": 2, "Seite 1 Text": "Eins.", "Seite 1 Zusatztext": "Mehr.", "Seite 2 Text": "Zwei."})",
         "L0\\A.000: Seite 2 Zusatztext: leer, aber eine andere Seite hat einen", true},
        {"pages without any extra text", R"("Modus": 2, )",
         R"({"Datei": "A.000", "Seitenzahl": 2, "Seite 1 Text": "Eins.", "Seite 2 Text": "Zwei."})",
         "Zusatztext", false},

        // A caption shown before the answer that names it.
        {"a preview caption names an answer", uebung,
         R"({"Datei": "A.003", "Punkte": 1, "Abzug je Fehler": 1, "Farbhilfe": 1, "Aussage 1": "Die Seiten am rechten Winkel", "Antwort 1": "Katheten", "Vorschaubild": "B.BMP", "Vorschaubild-Text": "Ein Dreieck mit Kathete"})",
         "L0\\A.003: Vorschaubild-Text: nennt „Katheten“, was der Schüler selbst finden soll", true},
        {"an extra picture shown first names an answer", uebung,
         R"({"Datei": "A.004", "Punkte": 1, "Vergleichsart": 2, "Richtige Antwort 1": "Symmetrieachse", "Rückmeldung richtig 1": "Ja.", "Zusatzbild": "B.BMP", "Zusatzbild-Text": "#Die Symmetrieachse ist rot."})",
         "L0\\A.004: Zusatzbild-Text: nennt „Symmetrieachse“", true},
        {"an extra picture shown after the answer may name it", uebung,
         R"({"Datei": "A.004", "Punkte": 1, "Vergleichsart": 2, "Richtige Antwort 1": "Symmetrieachse", "Rückmeldung richtig 1": "Ja.", "Zusatzbild": "B.BMP", "Zusatzbild-Text": "Die Symmetrieachse ist rot."})",
         "nennt", false},
    };
    // This drawing holds a title and a rectangle but no text element. Every case in the loop
    // receives it as the drawing of "B.BMP", whether or not the question names that picture.
    const QByteArray plain = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><title>Ein Dreieck</title><rect width="40" height="20"/></svg>)";
    // Every case runs the full build and check from scratch, so a case depends only on its own
    // head, question and drawing.
    for (const Case& c : cases) {
        // Tags any failure inside this iteration with the case's label, since all cases share the
        // same assertions.
        SCOPED_TRACE(c.name);
        // Uses the default-free overload with one drawing, so the picture cases find "B.BMP" in
        // L0.
        const Report r = checkOneQuestion(dir.path(), c.head, c.question, {{"B.BMP", plain}});
        // No case may cause a check error: every trap here must come out as a warning, and an
        // error would point to a fixture the check rejects.
        EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join('\n').toStdString();
        // Searches every warning, not just the first, because one question can trip more than one
        // check.
        const bool found = std::any_of(r.warnings.begin(), r.warnings.end(),
                                       [&](const QString& w) { return w.contains(c.line); });
        // On a mismatch, prints the expected text and then every warning found, split by "---", so
        // the actual wording can be compared.
        EXPECT_EQ(found, c.reported) << c.line.toStdString() << "\n---\n" << r.warnings.join('\n').toStdString();
    }
}

// The words drawn into a preview picture are read from its drawing.
TEST(CourseChecks, APreviewPictureThatShowsAnAnswer)
{
    // A fresh temporary folder for this test; the cases reuse it through checkOneQuestion's
    // clearing.
    QTemporaryDir dir;
    // Two answers, "Hypotenuse" and "Katheten", with colour help in an exercise lesson. The
    // preview picture "D.BMP" is given no caption, so any warning must come from the words in its
    // drawing.
    const QByteArray question =
        R"({"Datei": "A.003", "Punkte": 2, "Abzug je Fehler": 1, "Farbhilfe": 1, "Aussage 1": "Gegenüber dem rechten Winkel", "Antwort 1": "Hypotenuse", "Aussage 2": "Am rechten Winkel", "Antwort 2": "Katheten", "Vorschaubild": "D.BMP"})";
    // Each case pairs a drawing for "D.BMP" with whether the warning must appear.
    struct Case {
        const char* name;
        QByteArray svg;
        // True when the drawing's words name answers the pupil is meant to find.
        bool reported;
    } cases[] = {
        {"labels drawn in the picture",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="90" height="40"><text x="1" y="15">Kathete</text><text x="1" y="35"><tspan>Hypotenuse</tspan></text></svg>)",
         true},
        {"only the corners named",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="90" height="40"><text x="1" y="15">A</text><text x="50" y="15">B</text></svg>)",
         false},
    };
    // Each case rebuilds the course with only its own drawing, so the two drawings never meet.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The head is the same exercise head as uebung in the other test, written out here.
        const Report r = checkOneQuestion(dir.path(), R"("Modus": 1, "Tipps": 1, "Schwelle T0": 90, )", question,
                                          {{"D.BMP", c.svg}});
        // A drawing with text elements must still build and check without errors.
        EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join('\n').toStdString();
        // The first drawing reads "Kathete" in one text element and "Hypotenuse" inside a tspan.
        // The expected warning names "Hypotenuse" and "Katheten" in answer order, so text nested
        // in a tspan counts. The drawn singular also counts as naming the answer "Katheten".
        const QString line = "L0\\A.003: Vorschaubild: nennt „Hypotenuse“, „Katheten“, was der Schüler selbst finden soll";
        // startsWith is used because the warning text may go on after this part.
        const bool found = std::any_of(r.warnings.begin(), r.warnings.end(),
                                       [&](const QString& w) { return w.startsWith(line); });
        // The second drawing only labels corners A and B, which names no answer, so no such
        // warning may appear.
        EXPECT_EQ(found, c.reported) << r.warnings.join('\n').toStdString();
    }
}

// A check that finds only warnings still ends the tool with exit code 1, not 0. It writes nothing
// to standard output, and the warning and its count go to standard error.
TEST(CourseChecks, WarningsEndTheCheckWithoutAllClear)
{
    QTemporaryDir dir;
    // The returned Report is discarded; this call only builds "ziel". The head sets the password
    // "Kreis" and the only answer is "Kreis", so the password warning is due.
    checkOneQuestion(dir.path(), R"("Modus": 0, "Passwort": "Kreis", )",
                     R"({"Datei": "A.004", "Punkte": 2, "Vergleichsart": 2, "Richtige Antwort 1": "Kreis"})");
    QString out;
    QString err;
    // Runs the tool as a teacher would, with the command "check" and the built folder, and
    // captures both output streams.
    EXPECT_EQ(runTool({"check", dir.filePath("ziel")}, &out, &err), 1);
    // Standard output stays empty: findings go only to standard error.
    EXPECT_TRUE(out.isEmpty()) << out.toStdString();
    // Each warning line on standard error is prefixed with "Warnung: " in front of the same "file:
    // field: problem" form the Report holds.
    EXPECT_TRUE(err.contains("Warnung: LEKTION0.VEK: Passwort: „Kreis“ steht auch in L0\\A.004 (Richtige Antwort 1)"))
        << err.toStdString();
    // The summary counts the warnings found, here exactly the one from the password.
    EXPECT_TRUE(err.contains("1 Warnung gefunden")) << err.toStdString();
}

// Runs every test of this program inside one GUI application object.
int main(int argc, char** argv)
{
    // Building draws pictures and the check measures texts: fonts, no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application must exist before any test runs, because building draws pictures and the
    // check measures text widths with fonts. It stays alive until RUN_ALL_TESTS returns.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Returns nonzero when any test failed.
    return RUN_ALL_TESTS();
}
