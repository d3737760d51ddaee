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

// Builds a course whose lesson 0 has the one question and checks it; the
// other lessons are an information page each.
Report checkOneQuestion(const QString& root, const QByteArray& lessonHead, const QByteArray& question)
{
    const QString src = root + "/quelle";
    QDir(src).removeRecursively();
    QDir(root + "/ziel").removeRecursively();
    QDir().mkpath(src);
    EXPECT_TRUE(wk::replaceFile(
        src + "/LEKTION0.json", "{" + lessonHead + R"("Fragenordner": "L0\\", "Fragen": [)" + question + "]}"));
    for (int k = 1; k < 6; ++k) {
        const QByteArray n = QByteArray::number(k);
        EXPECT_TRUE(wk::replaceFile(src + "/LEKTION" + n + ".json",
                                    R"({"Modus": 2, "Fragenordner": "L)" + n
                                        + R"(\\", "Fragen": [{"Datei": "I.000", "Seite 1 Text": "Lies mich."}]})"));
    }
    const Report built = buildCourse(src, root + "/ziel");
    EXPECT_TRUE(built.errors.isEmpty()) << built.errors.join('\n').toStdString();
    return checkCourse(root + "/ziel");
}

} // namespace

TEST(CourseChecks, WarnAboutTrapsWithFileAndField)
{
    QTemporaryDir dir;
    const QByteArray uebung = R"("Modus": 1, "Tipps": 1, "Schwelle T0": 90, )";
    const QByteArray test = R"("Modus": 0, "Tipps": 0, "Schwelle T0": 90, )";
    const QByteArray locked = R"("Modus": 1, "Tipps": 1, "Passwort": "Zirkel", "Schwelle T0": 90, )";
    struct Case {
        const char* name;
        QByteArray head;
        QByteArray question;
        QString line;   // the warning expected (or, with reported false, a part no warning may hold)
        bool reported;
    };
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
        {"tip 1 that costs all points is not offered", uebung,
         R"({"Datei": "A.003", "Punkte": 2, "Abzug Tipp 1": 2, "Abzug je Fehler": 2, "Aussage 1": "Quadrat", "Antwort 1": "4"})",
         "Tipp 1 setzt", false},
        {"short-code layout offers no tip 1", uebung,
         R"({"Datei": "A.003", "Punkte": 2, "Abzug Tipp 1": 1, "Abzug je Fehler": 2, "Kurzform": 1, "Aussage 1": "gleichseitig", "Antwort 1": "B"})",
         "Tipp 1 setzt", false},
        {"choices in the order of the gaps", uebung,
         R"({"Datei": "A.006", "Punkte": 3, "Abzug je Fehler": 1, "Schriftgröße": 12, "Lückentext": "[1] [2] [3]", "Anzahl Lücken": 3, "Auswahl 1": "a1", "Auswahl 2": "x", "Auswahl 3": "b2", "Auswahl 4": "c3", "Lücke 1": "a1", "Lücke 2": "b2", "Lücke 3": "c3"})",
         "L0\\A.006: Auswahl 1: die richtigen Auswahlfelder stehen in der Reihenfolge der Lücken", true},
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
        {"falling words with a lower-case copy", uebung,
         R"({"Datei": "A.007", "Spielart": 2, "Punkte": 1, "Abzug je Fehler": 1, "Aussage 1": "a", "Antwort 1": "Radius", "Zweite Antwort 1": "radius"})",
         "L0\\A.007: Zweite Antwort 1: die Rückmeldung am Ende zeigt „Radius - radius“", true},
        {"falling words with another name", uebung,
         R"({"Datei": "A.007", "Spielart": 2, "Punkte": 1, "Abzug je Fehler": 1, "Aussage 1": "a", "Antwort 1": "Radius", "Zweite Antwort 1": "Halbmesser"})",
         "Zweite Antwort 1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Report r = checkOneQuestion(dir.path(), c.head, c.question);
        EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join('\n').toStdString();
        const bool found = std::any_of(r.warnings.begin(), r.warnings.end(),
                                       [&](const QString& w) { return w.contains(c.line); });
        EXPECT_EQ(found, c.reported) << c.line.toStdString() << "\n---\n" << r.warnings.join('\n').toStdString();
    }
}

TEST(CourseChecks, WarningsEndTheCheckWithoutAllClear)
{
    QTemporaryDir dir;
    checkOneQuestion(dir.path(), R"("Modus": 0, "Passwort": "Kreis", )",
                     R"({"Datei": "A.004", "Punkte": 2, "Vergleichsart": 2, "Richtige Antwort 1": "Kreis"})");
    QString out;
    QString err;
    EXPECT_EQ(runTool({"check", dir.filePath("ziel")}, &out, &err), 1);
    EXPECT_TRUE(out.isEmpty()) << out.toStdString();
    EXPECT_TRUE(err.contains("Warnung: LEKTION0.VEK: Passwort: „Kreis“ steht auch in L0\\A.004 (Richtige Antwort 1)"))
        << err.toStdString();
    EXPECT_TRUE(err.contains("1 Warnung gefunden")) << err.toStdString();
}

int main(int argc, char** argv)
{
    // Building draws pictures and the check measures texts: fonts, no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
