/*
 * Builds the field descriptions (kind, label, help text, limits and choices) that an editor needs
 * for each question type and for the lesson. It walks a default-built object with the Describe
 * visitor, whose methods each record the visited field with the kind that visit stands for. add()
 * then looks the name up in a static table keyed with every number written "#"; a table entry can
 * replace the kind and supplies help text, range and choices. questionFields picks the object for
 * a type code and lessonFields uses a default lesson. questionTypeHelp gives a one-line summary
 * per code, and questionTypeCodes lists the codes held by types().
 */
#include "fielddescriptions.h"

#include "questiontypes.h"

#include "gaptextfile.h"
#include "infofile.h"
#include "longmatchfile.h"
#include "matchingfile.h"
#include "monofile.h"
#include "multifile.h"
#include "openfile.h"
#include "picturesfile.h"

#include <QHash>
#include <QRegularExpression>

namespace wk::course {

namespace {

// The kind each visitor method stands for.
class Describe {
public:
    void title(const QByteArray& name, const QString&) { add(name, FieldKind::Text); }
    // Value fields are described as decimals, whatever the value they hold.
    void value(const QByteArray& name, const Value&) { add(name, FieldKind::Decimal); }
    void text(const QByteArray& name, const QString&) { add(name, FieldKind::Text); }
    void scrambled(const QByteArray& name, const QString&) { add(name, FieldKind::Text); }
    void real(const QByteArray& name, double) { add(name, FieldKind::Decimal); }
    void integer(const QByteArray& name, int) { add(name, FieldKind::Whole); }
    void integer16(const QByteArray& name, int) { add(name, FieldKind::Whole); }
    // Records need no marker, because fields are only appended in visit order.
    void endRecord() {}
    // Hands the presence flag back unchanged, so the visited object decides whether an optional
    // group is walked.
    bool beginOptional(bool present) { return present; }
    bool endOptional() { return true; }
    // The flag marker has to be set after add(), because it changes the entry that add() just
    // appended.
    void flag(const QByteArray& name, bool)
    {
        add(name, FieldKind::YesNo);
        m_fields.last().flag = true;
    }

    // The list keeps the visit order, and a name visited twice appears twice.
    QList<FieldInfo> fields() const { return m_fields; }

private:
    void add(const QByteArray& name, FieldKind kind);
    QList<FieldInfo> m_fields;
};

struct Entry {
    // An empty kind leaves the kind from the visitor method in place.
    std::optional<FieldKind> kind; // none: as the visitor names it
    const char* help;
    // Both limits stay 0 where an entry gives no range.
    double minimum = 0;
    double maximum = 0;
    QList<FieldChoice> choices = {};
};

// Keeps the list order and reads the labels as UTF-8.
QList<FieldChoice> choices(std::initializer_list<std::pair<int, const char*>> list)
{
    QList<FieldChoice> out;
    for (const auto& [v, label] : list)
        out.append({v, QString::fromUtf8(label)});
    return out;
}

// Keyed by the field name with each number written "#" ("Antwort #").
const QHash<QString, Entry>& table()
{
    using K = FieldKind;
    // Built once, on the first call. A key with "#" matches the same name with any number in that
    // place.
    static const QHash<QString, Entry> t = {
        // lesson
        {"Modus", {K::Choice, "Test: keine Rückmeldung bis zum Ende; Übung und Kurs zeigen sie sofort", 0, 0,
                   choices({{0, "Test"}, {1, "Übung"}, {2, "Kurs"}})}},
        {"Tipps", {K::YesNo, "Dürfen Schülerinnen und Schüler in dieser Lektion Tipps ansehen?"}},
        {"Name", {{}, "Der kurze Name der Lektion im Menü"}},
        {"Beschreibung", {K::LongText, "Was die Lektion übt; steht im Menü unter dem Namen"}},
        {"Bemerkung", {{}, "Eine Zeile für Lehrkräfte, z. B. die Klassenstufe"}},
        {"Passwort", {K::Password, "Leer: jede und jeder darf die Lektion starten; sonst wird es vorher gefragt"}},
        {"Fragenordner", {{}, "Der Ordner im Kurs, der die Fragen und Bilder dieser Lektion hält, z. B. LEKTION1\\"}},
        {"Lexikon", {{}, "Textdatei im Fragenordner, die das Lexikon zeigt; leer: kein Lexikon"}},
        {"Lexikonabzug", {{}, "Punkte, die ein Blick ins Lexikon kostet", 0, 100}},
        {"Lexikonabzug-Schalter", {K::YesNo, "Zieht der Blick ins Lexikon Punkte ab?"}},
        {"Rasterbild", {K::Picture, "Bild im Hintergrund des Menüs für diese Lektion"}},
        {"Bild volle Punkte", {K::Picture, "Bild, das nach voller Punktzahl erscheint"}},
        {"Bild keine Punkte", {K::Picture, "Bild, das nach 0 Punkten erscheint"}},
        {"Schwelle T#", {K::Whole, "Prozent, ab denen das Urteil gilt; die Schwellen fallen von T0 bis T4", 0, 100}},
        {"Urteil X#", {K::LongText, "Das Urteil am Ende der Lektion für diesen Prozentbereich"}},
        {"Antwortreihenfolge", {K::YesNo, "Werden die Antworten jedes Mal neu gemischt?"}},
        {"Textur", {K::Picture, "Hintergrundmuster der Fragefenster"}},
        {"Fremdprogramm", {{}, "Ein Programm, das die Schülerin aus der Frage heraus starten darf"}},
        {"Fremdprogramm-Text", {{}, "Was das Fremdprogramm tut, als Hinweis beim Start"}},
        // questions
        {"Titelzeile", {{}, "Die erste Zeile der Datei; die Schülerin sieht sie nicht"}},
        {"Nummer", {{}, "Die Nummer der Frage in der Lektion", 0, 999}},
        {"Überschrift", {{}, "Die Überschrift über der Frage"}},
        {"Fragetext", {K::LongText, "Die Frage, wie die Schülerin sie liest"}},
        {"Arbeitsauftrag", {K::LongText, "Was die Schülerin mit den Bildern tun soll"}},
        {"Antwort #", {{}, "Eine Antwort zum Anklicken; leer: die Zeile bleibt weg"}},
        {"Schlüssel #", {K::YesNo, "Ist diese Antwort richtig?"}},
        {"Tipp #", {K::LongText, "Ein Tipp, den die Schülerin abrufen kann"}},
        {"frei Tipp #", {K::LongText, "Ohne Bedeutung für die Schülerin"}},
        {"Rückmeldung volle Punkte", {K::LongText, "Rückmeldung nach einer ganz richtigen Antwort"}},
        {"Rückmeldung sonst", {K::LongText, "Rückmeldung nach jeder anderen Antwort"}},
        {"Rückmeldung alles richtig", {K::LongText, "Rückmeldung, wenn alles richtig ist"}},
        {"Rückmeldung mit Fehlern", {K::LongText, "Rückmeldung, wenn Fehler bleiben"}},
        {"Rückmeldung ohne Fehler", {K::LongText, "Rückmeldung, wenn nichts falsch ist"}},
        {"Rückmeldung richtig #", {K::LongText, "Rückmeldung, wenn die richtige Antwort mit derselben Nummer passt"}},
        {"Rückmeldung falsch #", {K::LongText, "Rückmeldung, wenn die falsche Antwort mit derselben Nummer passt"}},
        {"Punkte", {K::Decimal, "Die volle Punktzahl der Frage", 0, 1000}},
        {"Versuche", {K::Whole, "Wie oft die Schülerin antworten darf (0 wirkt wie 1)", 0, 10}},
        {"Abzug Tipp #", {K::Decimal, "Punkte, die das Ansehen dieses Tipps kostet", 0, 1000}},
        {"Abzug Lexikon", {K::Decimal, "Punkte, die ein Blick ins Lexikon kostet", 0, 1000}},
        {"Abzug Bild", {K::Decimal, "Punkte, die das Vergrößern des Bildes kostet", 0, 1000}},
        {"Abzug je Fehler", {K::Decimal, "Punkte, die jedes falsche Feld kostet", 0, 1000}},
        {"Abzug Blitzwort", {K::Decimal, "Punkte, die ein Blitzwort kostet", 0, 1000}},
        {"Ersatzpunkte", {K::Decimal, "Punkte für die richtige Ersatzantwort", 0, 1000}},
        {"Fragebild", {K::Picture, "Bild neben der Frage"}},
        {"Vorschaubild", {K::Picture, "Kleines Bild, das sich per Klick vergrößert"}},
        {"Zusatzbild", {K::Picture, "Ein weiteres Bild, das die Schülerin öffnen kann"}},
        {"Bildnachweis", {{}, "Woher das Bild stammt"}},
        {"Vorschaubild-Text", {{}, "Text unter dem Vorschaubild"}},
        {"Zusatzbild-Text", {{}, "Text zum Zusatzbild"}},
        {"Courier", {K::YesNo, "Schreibmaschinenschrift (Courier New) statt Arial"}},
        {"Vorwort", {K::LongText, "Text, der vor der Frage erscheint; leer: kein Vorwort"}},
        {"Vorwort-Überschrift", {{}, "Überschrift des Vorworts"}},
        {"Bildrahmen", {K::YesNo, "Rahmen um das Bild"}},
        {"Bildmaßstab", {K::Decimal, "Vergrößerung des Bildes (0 wirkt wie 1)", 0, 10}},
        {"Richtige Antwort #", {{}, "Eine Antwort, die als richtig gilt"}},
        {"Falsche Antwort #", {{}, "Eine erwartete falsche Antwort mit eigener Rückmeldung"}},
        {"Vergleichsart", {K::Choice, "Wie die Eingabe mit den richtigen Antworten verglichen wird", 0, 0,
                           choices({{1, "gleich"}, {2, "gleich, Groß-/Kleinschreibung egal"}, {3, "enthält"},
                                    {4, "enthält, Groß-/Kleinschreibung egal"}})}},
        {"Falsche immer suchen", {K::YesNo, "Falsche Antworten immer als „enthält, Groß-/Kleinschreibung egal“ suchen"}},
        {"Leerzeichen übergehen", {K::YesNo, "Leerzeichen in der Eingabe nicht beachten"}},
        {"Leerzeichen entfernen", {K::YesNo, "Leerzeichen aus der Eingabe entfernen"}},
        {"Vorgabe", {{}, "Text, der schon im Antwortfeld steht (Lücken als _)"}},
        {"Vorgabe #", {{}, "Text, der schon im Antwortfeld steht (Lücken als _)"}},
        {"Zahlenbereich", {K::YesNo, "Jede Zahl zwischen Richtiger Antwort 2 und 3 gilt als richtig"}},
        {"Ersatzauswahl", {K::YesNo, "Nach dem letzten Fehlversuch Antworten zur Auswahl anbieten"}},
        {"Ersatzantwort #", {{}, "Eine Antwort der Ersatzauswahl"}},
        {"Ersatzschlüssel #", {K::YesNo, "Ist diese Ersatzantwort richtig?"}},
        {"Ersatzüberschrift", {{}, "Überschrift der Ersatzauswahl"}},
        {"Aussage #", {{}, "Die Aussage, zu der die Schülerin die Antwort schreibt"}},
        {"Zweite Antwort #", {{}, "Eine weitere richtige Antwort für dieses Feld"}},
        {"Dritte Antwort #", {{}, "Noch eine richtige Antwort für dieses Feld"}},
        {"Farbhilfe", {K::Choice, "Färbt richtige und falsche Felder nach dem Antworten", 0, 0,
                       choices({{0, "keine"}, {1, "richtige Felder grün"}, {2, "richtige grün, falsche rot"}})}},
        {"Listenform", {K::YesNo, "Die Felder als Liste ohne Aussagen zeigen"}},
        {"Kurzform", {K::YesNo, "Kurze Antwortfelder, breitere Aussagen"}},
        {"Spiegelform", {K::YesNo, "Aussagen und Felder vertauscht"}},
        {"Bildknöpfe", {K::YesNo, "Knöpfe für Bilder zeigen"}},
        {"Gruppe 13", {K::YesNo, "Die Datei hat die Felder ab „Leerzeichen entfernen“"}},
        {"Spielart", {K::Choice, "Gewöhnlich oder mit fallenden Wörtern", 0, 0,
                      choices({{0, "gewöhnlich"}, {1, "gewöhnlich (alte Nummer)"}, {2, "fallende Wörter"}})}},
        {"Geheimschrift", {K::YesNo, "Die Aussagen in Geheimschrift zeigen"}},
        {"Schreibmaschine", {K::YesNo, "Die Aussagen in Schreibmaschinenschrift zeigen"}},
        {"Blitzgeschwindigkeit", {K::Decimal, "Millisekunden je Buchstabe für das Blitzwort; 0: kein Blitzwort", 0, 65535}},
        {"Freie Blitze", {K::Whole, "Wie viele Blitzwörter nichts kosten", 0, 100}},
        {"Erfolgstext", {K::LongText, "Text nach dem Lösen"}},
        {"Wiederholungshinweis", {K::LongText, "Hinweis beim Wiederholen"}},
        {"Ausschlusswort", {{}, "Ein Wort, das die Antwort nicht enthalten darf"}},
        {"Ausschluss-Meldung", {{}, "Meldung, wenn das Ausschlusswort vorkommt"}},
        {"Lückentext", {K::LongText, "Der Text mit den Lücken [1] bis [9]"}},
        {"Lösungstext", {K::LongText, "Der Text, wie er richtig lautet"}},
        {"Auswahl #", {{}, "Ein Wort auf den Auswahlfeldern; leer: das Feld bleibt weg"}},
        {"Lücke #", {{}, "Was in die Lücke mit dieser Nummer gehört (steht auf einem Auswahlfeld)"}},
        {"Anzahl Lücken", {K::Whole, "Wie viele Lücken der Text hat", 1, 9}},
        {"Schriftgröße", {K::Decimal, "Schriftgröße in Punkt (0: die übliche)", 0, 72}},
        {"Quellbild #", {K::Picture, "Ein Bild, das die Schülerin unter das passende obere Bild zieht"}},
        {"Quellbild-Text #", {{}, "Text unter dem Quellbild"}},
        {"Oberes Bild #", {K::Picture, "Das obere Bild, unter das Quellbild mit derselben Nummer gehört"}},
        {"Oberes Bild-Text #", {{}, "Text unter dem oberen Bild"}},
        {"Anzahl Bilder", {K::Whole, "Wie viele Bildpaare die Frage zeigt", 3, 5}},
        {"Anordnung", {K::Whole, "Wie die Quellbilder gemischt stehen (0 bis 4)", 0, 4}},
        {"Seitenzahl", {K::Whole, "Wie viele Seiten die Informationsseite hat", 1, 5}},
        {"Farben", {K::Colour, "Die Farben der Informationsseite", 0, 0,
                    choices({{1, "Blau"}, {2, "Hellgrau"}, {3, "Rot"}, {4, "Grün"}})}},
        {"Seite # Text", {K::LongText, "Der Text der Seite"}},
        {"Seite # Bild", {K::Picture, "Das Bild der Seite"}},
        {"Seite # Zusatztext", {K::LongText, "Text unter dem Bild der Seite"}},
        {"Seite # Bildhöhe", {K::Whole, "Wo das Bild beginnt, in Twips von oben (0: unter dem Text)", 0, 20000}},
    };
    // Returns a reference to the static table, so every lookup shares one instance.
    return t;
}

QString pattern(const QString& name)
{
    // Each run of digits becomes one "#": "Seite 12 Bild" gives "Seite # Bild" and "Schwelle T0"
    // gives "Schwelle T#".
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    return QString(name).replace(digits, QStringLiteral("#"));
}

void Describe::add(const QByteArray& rawName, FieldKind kind)
{
    FieldInfo f;
    f.name = QString::fromUtf8(rawName);
    f.kind = kind;
    f.label = f.name;
    // The check is case-sensitive, so "frei Tipp 2" is reserved but "Freie Blitze" is not.
    f.reserved = f.name.startsWith(QStringLiteral("frei"));
    const QString key = pattern(f.name);
    const auto it = table().constFind(key);
    if (it != table().constEnd()) {
        // The visitor's kind is replaced only when the entry sets one.
        if (it->kind)
            f.kind = *it->kind;
        f.help = QString::fromUtf8(it->help);
        f.minimum = it->minimum;
        f.maximum = it->maximum;
        f.choices = it->choices;
    } else if (f.reserved) {
        f.help = QStringLiteral("Ohne Bedeutung für die Schülerin; bleibt, wie es ist");
    } else {
        // Fields missing from the table still get listed, with a plain help text and no range or
        // choices.
        f.help = QStringLiteral("Feld der Datei");
    }
    // This runs after the lookup, so a heading that is still a Text field gets help that covers
    // lessons too, replacing the table's text.
    if (f.name == u"Überschrift" && f.kind == FieldKind::Text)
        f.help = QStringLiteral("Die Überschrift über der Frage oder Lektion");
    m_fields.append(f);
}

// The object is taken by value and only visited, so a default-constructed one describes the fields
// of its type.
template <class Q>
QList<FieldInfo> describe(Q full)
{
    Describe d;
    visitFields(full, d);
    return d.fields();
}

} // namespace

QList<FieldInfo> questionFields(int typeCode)
{
    switch (typeCode) {
    case 0: {
        InfoPage page;
        page.pageCount = Value::number(5); // every page's fields
        return describe(page);
    }
    // Each scored type is described from its default-constructed object.
    case 1: return describe(MonoQuestion());
    case 2: return describe(MultiQuestion());
    case 3: return describe(MatchingQuestion());
    case 4: return describe(OpenQuestion());
    case 6: return describe(GapTextQuestion());
    case 7: return describe(LongMatchQuestion());
    case 9: return describe(PicturesQuestion());
    // Codes with no object here, such as 5 or 8, give an empty list.
    default: return {};
    }
}

QList<FieldInfo> lessonFields()
{
    // A default lesson is walked with visitLesson instead of visitFields.
    Lesson l;
    Describe d;
    visitLesson(l, d);
    return d.fields();
}

// Covers the same codes as questionFields, and other codes give an empty string.
QString questionTypeHelp(int typeCode)
{
    switch (typeCode) {
    case 0: return QStringLiteral("Bis zu fünf Seiten Text mit Bild, ohne Punkte");
    case 1: return QStringLiteral("Eine von bis zu fünf Antworten ist richtig");
    case 2: return QStringLiteral("Mehrere von bis zu fünf Antworten sind richtig");
    case 3: return QStringLiteral("Zu bis zu fünf Aussagen je eine kurze Antwort schreiben");
    case 4: return QStringLiteral("Eine Antwort frei eintippen");
    case 6: return QStringLiteral("Wörter von Auswahlfeldern in Lücken eines Textes ziehen");
    case 7: return QStringLiteral("Zu bis zu fünf Aussagen je eine längere Antwort schreiben");
    case 9: return QStringLiteral("Drei bis fünf Bilder unter die passenden Bilder ziehen");
    default: return {};
    }
}

QList<int> questionTypeCodes()
{
    QList<int> codes;
    // The codes come out in the iteration order of types().
    for (const auto& [code, ops] : types())
        codes.append(code);
    return codes;
}

} // namespace wk::course
