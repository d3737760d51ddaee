/*
 * Turns a question bank, read as Moodle XML or GIFT, into one Winkora lesson in JSON form with its
 * picture files. parseBank picks the reader by the file's first character. importLesson hands each
 * imported question to mapQuestion, which runs a one-off Mapper: the Mapper picks a type code by
 * the question's kind, fills a JSON object under German field names, takes at most one picture
 * through pictureBytes and decodePicture, and collects one-line German notes on whatever is
 * dropped or changed. Calling skip at any point discards the object and pictures so the question
 * is left out; a question that survives has every string passed through finishTexts before the
 * file name is added. importLesson then numbers the kept questions, stops at 24, and adds the
 * lesson's name, thresholds and judgements.
 */
#include "courseimport.h"

#include "cp1252.h"
#include "gift.h"
#include "htmltext.h"
#include "moodlexml.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QSet>
#include <QUrl>

#include <cmath>

namespace wk::import {

namespace {

// importLesson stops here and reports all further questions in one message.
constexpr int kMaxQuestions = 24;
// stored cuts every text to this many characters, and finishTexts names each field that was cut.
constexpr int kMaxTextLength = 2000;
// Checked twice: on the decoded bytes in decodePicture, and for a data URL already from its Base64
// length before decoding.
constexpr qsizetype kMaxPictureBytes = 4 * 1024 * 1024;
// Read from the image header by QImageReader::size, so an oversized picture is refused before its
// pixels are decoded.
constexpr int kMaxPictureSide = 4096; // larger pictures are not decoded at all
// A picture with either side above this is scaled down, keeping its aspect ratio: 2000 × 1500
// becomes 1024 × 768.
constexpr int kFitPictureSide = 1024; // what a question window can show, with room to spare
// A matching answer longer than this, or with a line break, rules out the short form (type 3) and
// gives the long form (type 7).
constexpr int kMatchingFieldLength = 30; // the answer fields of Zuordnung take 30 characters

// Rounds to the cent: round2(33.3333) is 33.33; used for points, deductions and the percentages in
// notes.
double round2(double v) { return std::round(v * 100) / 100; }
// A deduction per wrong field, rounded up to the cent, so that every field
// wrong costs at least all the points.
double perFieldDeduction(double points, double fields) { return std::ceil(points / fields * 100 - 1e-9) / 100; }

// Cut to 40 characters so that long answers do not swell the notes; the quotes are the German low
// and high ones.
QString quoted(const QString& s) { return QStringLiteral("„%1“").arg(s.left(40)); }

// A share in percent as the notes write it: "33,33 %".
QString percent(double v) { return QString::number(round2(v), 'g', 10).replace(u'.', u',') + QStringLiteral(" %"); }
// Points as the notes write them: "1,5 P".
QString pointsText(double v) { return QString::number(round2(v), 'g', 10).replace(u'.', u',') + QStringLiteral(" P"); }

// Each entry is quoted and cut on its own, then joined with ", "; an empty list gives an empty
// string.
QString quotedList(const QStringList& list)
{
    QStringList q;
    for (const QString& s : list)
        q.append(quoted(s));
    return q.join(QStringLiteral(", "));
}

// A number as the course files write it: point as decimal mark, no exponent.
QString numberText(double v)
{
    // Fixed six decimals, so no exponent ever appears; the loop then strips trailing zeros and the
    // point: 2.5 gives "2.500000" and then "2.5", 10 gives "10.000000" and then "10".
    QString s = QString::number(v, 'f', 6);
    // The loop stops once the point is gone, so the zero of "10" is kept.
    while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.')))
        s.chop(1);
    // A tiny negative value such as -0.0000001 prints as "-0.000000", is stripped to "-0", and is
    // written as "0".
    return s == u"-0" ? QStringLiteral("0") : s;
}

// Each part is trimmed and empty parts are dropped, so missing feedback sources leave no blank
// lines; when all are empty the result is "", which put then leaves out.
QString joinLines(const QStringList& parts)
{
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            kept.append(p.trimmed());
    return kept.join(u'\n');
}

// numbered("Antwort", 3) gives "Antwort 3", the form of every numbered field key.
QString numbered(const char* name, int k) { return QString::fromUtf8(name) + u' ' + QString::number(k); }

// A text as it will be stored: shortened, every character code page 1252
// cannot store (a whole character, not each half of it) as one "?", CR LF
// line breaks. `unstorable` collects the characters replaced.
QString stored(const QString& text, QStringList* unstorable = nullptr)
{
    // The output is reserved at the input size, but it may grow past it, since each LF becomes two
    // characters.
    QString out;
    // Cut before the line breaks are widened, so the limit counts characters of the original text.
    const QString s = text.left(kMaxTextLength);
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        unsigned char byte = 0;
        // LF becomes CR LF; a CR already present is passed through unchanged by the next test.
        if (c == u'\n') {
            out += QStringLiteral("\r\n");
            continue;
        }
        // unicodeToCp1252 reports whether the character has a byte in code page 1252; the byte
        // itself is not used here.
        if (c == u'\r' || unicodeToCp1252(c.unicode(), byte)) {
            out += c;
            continue;
        }
        // A surrogate pair is taken as one character, so a character outside the BMP gives a
        // single "?" and is reported once, not as two halves.
        QString whole(c);
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            whole += s[++i];
        // Each distinct character is recorded once, in the order first met.
        if (unstorable && !unstorable->contains(whole))
            unstorable->append(whole);
        out += u'?';
    }
    return out;
}

// Notes are one line each.
QString oneLine(const QString& text)
{
    // CR LF is replaced first so that it becomes one space, not two.
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
    return s;
}

// ---- pictures -------------------------------------------------------------

struct DecodedPicture {
    // The encoded picture file, ready to be written.
    QByteArray bytes;
    // Upper-case file extension, "JPG" or "BMP", appended to the question's stem.
    QString suffix;
};

// Only PNG, JPEG, GIF and BMP are taken; what Winkora's own loader reads
// best comes out: JPEG as it was (unless it is too large), all else as BMP.
std::optional<DecodedPicture> decodePicture(const QByteArray& bytes, QString& why)
{
    // The size check comes before any decoding, so a large file costs no work.
    if (bytes.size() > kMaxPictureBytes) {
        why = QStringLiteral("ist größer als 4 MB");
        return std::nullopt;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The format is judged from the bytes, since the buffer carries no file name.
    reader.setDecideFormatFromContent(true);
    // Lower-cased so the comparison below does not depend on how the plugin spells its format.
    const QByteArray format = reader.format().toLower();
    if (format != "png" && format != "jpeg" && format != "jpg" && format != "gif" && format != "bmp") {
        why = QStringLiteral("ist kein Bild im Format PNG, JPEG, GIF oder BMP");
        return std::nullopt;
    }
    // An unreadable header gives an invalid size, which is refused here with the size message.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) {
        why = QStringLiteral("ist größer als %1 × %1 Bildpunkte").arg(kMaxPictureSide);
        return std::nullopt;
    }
    QImage image = reader.read();
    if (image.isNull()) {
        why = QStringLiteral("lässt sich nicht lesen");
        return std::nullopt;
    }
    // Only scaled pictures count as too large; a small JPEG keeps its original bytes below.
    const bool tooLarge = image.width() > kFitPictureSide || image.height() > kFitPictureSide;
    if (tooLarge)
        image = image.scaled(kFitPictureSide, kFitPictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // A JPEG within the limits is passed through unchanged; a scaled JPEG is re-encoded as BMP
    // like every other format.
    if ((format == "jpeg" || format == "jpg") && !tooLarge)
        return DecodedPicture{bytes, QStringLiteral("JPG")};
    // BMP has no transparency: what was transparent becomes white.
    QImage flat(image.size(), QImage::Format_RGB32);
    // White background, so that pixels the loop leaves untouched are white too.
    flat.fill(Qt::white);
    {
        // Premultiplied colours make adding 255 − alpha the same as blending over white: fully
        // transparent becomes 255 (white), opaque stays as it is, and black at alpha 128 becomes
        // 127, a mid grey.
        QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < flat.height(); ++y) {
            auto* dst = reinterpret_cast<QRgb*>(flat.scanLine(y));
            const auto* src = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            for (int x = 0; x < flat.width(); ++x) {
                const QRgb s = src[x];
                const int a = qAlpha(s);
                // Each channel stays within 0…255 because a premultiplied channel never exceeds
                // its alpha.
                dst[x] = qRgb(qRed(s) + 255 - a, qGreen(s) + 255 - a, qBlue(s) + 255 - a);
            }
        }
    }
    // The BMP is encoded into memory; nothing is written to disk here.
    QByteArray out;
    QBuffer target(&out);
    target.open(QIODevice::WriteOnly);
    // On failure the caller notes why and the question keeps no picture.
    if (!flat.save(&target, "BMP")) {
        why = QStringLiteral("lässt sich nicht umwandeln");
        return std::nullopt;
    }
    return DecodedPicture{out, QStringLiteral("BMP")};
}

// The bytes behind an <img src>: a data URL, a file embedded in the bank, or
// (through the loader) a file beside the bank.
std::optional<QByteArray> pictureBytes(const ImportedQuestion& q, const QString& src, const PictureLoader& loader,
                                       QString& why)
{
    // A reference of only spaces counts as having no name.
    const QString ref = src.trimmed();
    if (ref.isEmpty()) {
        why = QStringLiteral("hat keinen Namen");
        return std::nullopt;
    }
    // The "data:" test ignores case, like the ";base64" test below.
    if (ref.startsWith(QStringLiteral("data:"), Qt::CaseInsensitive)) {
        const qsizetype comma = ref.indexOf(u',');
        // The comma ends the header; only Base64 data URLs are taken, plain percent-encoded ones
        // are refused.
        if (comma < 0 || !ref.left(comma).endsWith(QStringLiteral(";base64"), Qt::CaseInsensitive)) {
            why = QStringLiteral("ist keine Base64-Daten-URL");
            return std::nullopt;
        }
        // Four Base64 characters carry three bytes, so about 6 MB of text (some 4.5 MB of data) is
        // refused here without decoding.
        if ((ref.size() - comma) / 4 * 3 > kMaxPictureBytes) {
            why = QStringLiteral("ist größer als 4 MB");
            return std::nullopt;
        }
        // decodePicture checks the decoded size again, since this estimate counts the text after
        // the comma only roughly.
        return QByteArray::fromBase64(ref.mid(comma + 1).toLatin1());
    }
    const QString lower = ref.toLower();
    // Remote references, including protocol-relative "//", are refused and never fetched.
    if (lower.startsWith(QStringLiteral("http:")) || lower.startsWith(QStringLiteral("https:"))
        || lower.startsWith(QStringLiteral("ftp:")) || lower.startsWith(QStringLiteral("//"))) {
        why = QStringLiteral("liegt im Internet und wird nicht geladen");
        return std::nullopt;
    }
    // Percent escapes are undone first: "mein%20Bild.png" becomes "mein Bild.png", matching the
    // names of embedded files.
    QString name = QUrl::fromPercentEncoding(ref.toUtf8());
    const QString plugin = QStringLiteral("@@PLUGINFILE@@/");
    // The @@PLUGINFILE@@ prefix marks a file embedded in the bank; such a name is never looked up
    // beside the bank.
    const bool embedded = name.startsWith(plugin);
    if (embedded)
        name = name.mid(plugin.size());
    // A query such as "?time=…" is cut off before the name is looked up.
    const qsizetype query = name.indexOf(u'?');
    if (query >= 0)
        name = name.left(query);
    // A file matches by its full path or by the last path segment of the reference.
    for (const EmbeddedFile& f : q.files) {
        if (f.name == name || f.name == name.section(u'/', -1))
            return f.bytes;
    }
    // A missing embedded file, or any file when there is no loader, is reported as missing from
    // the file.
    if (embedded || !loader) {
        why = QStringLiteral("fehlt in der Datei");
        return std::nullopt;
    }
    // The loader returns the bytes or sets why itself and returns nothing.
    return loader(name, why);
}

// ---- the mapping ----------------------------------------------------------

class Mapper {
public:
    // Keeps references to the question, loader and fit test, so a Mapper must not outlive them;
    // mapQuestion uses it as a temporary. m_images is a copy, since answerPictures may add to it.
    Mapper(const ImportedQuestion& q, QString stem, const PictureLoader& loader, const LabelFit& fits)
        : m_q(q), m_stem(std::move(stem)), m_loader(loader), m_fits(fits), m_images(q.imageRefs)
    {
    }

    // Each call of run fills m_out afresh from the question; a second call on the same Mapper
    // would add to the same notes and fields.
    MappedQuestion run()
    {
        // The readers' own notes come first, so a question's messages stay together and in order.
        for (const QString& n : m_q.notes)
            note(n);
        // Descriptions and unsupported kinds give no points; only scored types are refused for
        // sound or video.
        const bool scored = m_q.kind != SourceKind::Description && m_q.kind != SourceKind::Unsupported;
        // A scored question needing media is skipped; a description merely loses its media with a
        // note.
        if (!m_q.media.isEmpty() && scored) {
            skip(QStringLiteral("die Frage braucht Ton oder Video (%1), das Winkora nicht abspielt").arg(quotedList(m_q.media)));
            return m_out;
        }
        if (!m_q.media.isEmpty())
            note(QStringLiteral("Ton oder Video %1 entfällt").arg(quotedList(m_q.media)));
        // No type of Winkora tells a partly right answer from a wrong one.
        if (scored && !m_q.partialFeedback.trimmed().isEmpty())
            note(QStringLiteral("die Rückmeldung für teilweise richtige Antworten entfällt"));
        // Every branch either fills m_json and copies it into m_out.json or calls skip, leaving
        // m_out.json empty.
        switch (m_q.kind) {
        case SourceKind::MultiChoice:
            if (m_q.single)
                mono();
            else
                multi();
            break;
        case SourceKind::TrueFalse: trueFalse(); break;
        case SourceKind::ShortAnswer: shortAnswer(); break;
        case SourceKind::Numerical: numerical(); break;
        case SourceKind::Matching: matching(); break;
        case SourceKind::Gaps: gaps(); break;
        case SourceKind::Description: description(); break;
        case SourceKind::Unsupported: {
            // A type we know failed for the reasons noted above.
            static const QStringList known = {
                QStringLiteral("multichoice"), QStringLiteral("truefalse"), QStringLiteral("shortanswer"),
                QStringLiteral("numerical"),   QStringLiteral("matching"),  QStringLiteral("description"),
                QStringLiteral("gapselect"),   QStringLiteral("ddwtos"),    QStringLiteral("cloze"),
                QStringLiteral("GIFT")};
            // When the reader knew the type and already noted why it failed, only the consequence
            // is added; an unknown type name is cut to 30 characters in the note.
            if (known.contains(m_q.typeName) && !m_q.notes.isEmpty())
                note(QStringLiteral("die Frage entfällt deshalb"));
            else
                skip(QStringLiteral("der Fragetyp „%1“ lässt sich nicht übernehmen").arg(m_q.typeName.left(30)));
            break;
        }
        }
        // Only a question that was taken gets its texts finished and a file name.
        if (m_out.json) {
            finishTexts();
            // The file name is the stem, ".00" and the type code: stem "L1F03" with type 1 gives
            // "L1F03.001", an information page gives "L1F03.000".
            m_out.json->insert(QStringLiteral("Datei"), m_stem + QStringLiteral(".00") + QString::number(m_out.typeCode));
        }
        return m_out;
    }

private:
    // Each note is prefixed with the question's label and flattened to one line.
    void note(const QString& text) { m_out.messages.append(oneLine(questionLabel(m_q) + QStringLiteral(": ") + text)); }

    // Without a fit test every text fits; with one, the text is measured as it will be stored.
    bool fits(FitLabel label, const QString& text) const { return !m_fits || m_fits(label, stored(text)); }

    // Pictures inside answers: the first one becomes the question picture
    // where the type shows one and the text brought none; the rest is named.
    void answerPictures(const QList<ImportedAnswer>& answers, bool typeShowsPicture)
    {
        // Every picture of every answer gets a note, whether it is taken or dropped.
        for (const ImportedAnswer& a : answers) {
            for (const QString& i : a.images) {
                const QString shown = i.startsWith(QStringLiteral("data:")) ? QStringLiteral("eingebettet") : i;
                // Only the first answer picture becomes the question picture, and only when the
                // question text brought none.
                if (typeShowsPicture && m_images.isEmpty()) {
                    m_images.append(i);
                    note(QStringLiteral("das Bild %1 der Antwort %2 wird zum Fragebild").arg(quoted(shown), quoted(a.text)));
                } else {
                    note(QStringLiteral("das Bild %1 der Antwort %2 entfällt").arg(quoted(shown), quoted(a.text)));
                }
            }
        }
    }

    // Answers too wide for their fields move into the question text under
    // the letters A to E, which the fields then show.
    void lettersForWideAnswers(QList<ImportedAnswer>& answers, FitLabel label, QString& text)
    {
        // Nothing changes when every answer fits; otherwise all of them are lettered, not just the
        // wide ones.
        if (std::all_of(answers.begin(), answers.end(), [&](const ImportedAnswer& a) { return fits(label, a.text); }))
            return;
        QStringList lines;
        for (qsizetype k = 0; k < answers.size(); ++k) {
            // Callers have cut the list to five by fitFive, so the letters run from A to at most
            // E.
            const QString letter(QChar(u'A' + int(k)));
            lines.append(letter + QStringLiteral(") ") + answers[k].text);
            answers[k].text = letter;
        }
        // Example: text "Welche Farbe?" and two answers give "Welche Farbe?\n\nA) …\nB) …"; an
        // empty text gives just the lettered lines.
        text = text.trimmed().isEmpty() ? lines.join(u'\n') : text.trimmed() + QStringLiteral("\n\n") + lines.join(u'\n');
        note(QStringLiteral("die Antworten sind zu breit für ihre Felder; sie stehen mit A bis %1 im Fragetext, die "
                            "Felder zeigen die Buchstaben")
                 .arg(QChar(u'A' + int(answers.size()) - 1)));
    }

    // A deduction per wrong field: the platforms score a matching or a
    // gap text by the share of fields right, so a wrong field costs its
    // share of the points (rounded up, so that every field wrong costs all
    // of them). The bank's penalty is what a further try costs there, no
    // deduction per field.
    double perError(int fields) const { return perFieldDeduction(points(), double(fields)); }
    // Clears the result and its pictures; the notes stay. Callers return right after it, so
    // nothing is added to m_out.json later.
    void skip(const QString& why)
    {
        note(why + QStringLiteral(", die Frage entfällt"));
        m_out.json.reset();
        m_out.pictures.clear();
    }

    // Empty texts are left out, as the readable form leaves out every default.
    void put(const QString& key, const QJsonValue& v)
    {
        // Only empty strings are left out; numbers, including 0, are always stored.
        if (!(v.isString() && v.toString().isEmpty()))
            m_json.insert(key, v);
    }
    void put(const char* key, const QJsonValue& v) { put(QString::fromUtf8(key), v); }

    // A name of only spaces falls back to "Frage".
    QString heading() const
    {
        const QString name = m_q.name.simplified();
        return name.isEmpty() ? QStringLiteral("Frage") : name;
    }

    // A missing, zero or negative grade counts as 1 point.
    double points() const { return m_q.defaultGrade > 0 ? m_q.defaultGrade : 1; }

    // Sets the type code that run later uses for the file name. Type 7 stores its attempts as a
    // whole number, every other type as a double.
    void head(int code, double attempts)
    {
        m_out.typeCode = code;
        put("Überschrift", heading());
        put("Punkte", points());
        if (code == 7)
            put("Versuche", int(attempts));
        else
            put("Versuche", attempts);
    }

    // Hints become the tips; a tip costs a quarter of the points.
    void tips(int available)
    {
        // Hints of only spaces do not count, neither for the tips nor for the note on extra hints.
        const QStringList hints = [&] {
            QStringList h;
            for (const QString& t : m_q.hints)
                if (!t.trimmed().isEmpty())
                    h.append(t);
            return h;
        }();
        if (hints.isEmpty())
            return;
        // A tip costs a quarter of the points, to the cent: 3 points give 0.75, 1 point gives
        // 0.25.
        const double deduction = round2(points() / 4);
        // With one slot the first hint goes into "Tipp 2"; with two, the first two hints fill
        // "Tipp 1" and "Tipp 2".
        if (available == 1) {
            // Zuordnung has only the second tip of its own text.
            put("Tipp 2", hints[0]);
            put("Abzug Tipp 2", deduction);
        } else {
            put("Tipp 1", hints[0]);
            put("Abzug Tipp 1", deduction);
            if (hints.size() > 1) {
                put("Tipp 2", hints[1]);
                put("Abzug Tipp 2", deduction);
            }
        }
        // Extra hints are dropped with one note, not one per hint.
        if (hints.size() > available)
            note(available == 1 ? QStringLiteral("mehr als ein Hinweis: die übrigen entfallen")
                               : QStringLiteral("mehr als zwei Hinweise: die übrigen entfallen"));
    }

    // The question picture: the first picture of the text.
    void picture(const char* field)
    {
        // No picture at all: nothing is noted and no field is written.
        if (m_images.isEmpty())
            return;
        if (m_images.size() > 1)
            note(QStringLiteral("nur das erste Bild wird übernommen, %1 entfällt").arg(quotedList(m_images.mid(1))));
        const QString src = m_images.first();
        const QString shown = src.startsWith(QStringLiteral("data:")) ? QStringLiteral("eingebettet") : src;
        // A null field means the type has no picture field; the first picture is still named in a
        // note.
        if (!field) {
            note(QStringLiteral("dieser Fragetyp zeigt kein Fragebild, Bild %1 entfällt").arg(quoted(shown)));
            return;
        }
        QString why;
        const auto bytes = pictureBytes(m_q, src, m_loader, why);
        // A failure in either step leaves its reason in why, which the note then quotes.
        const auto decoded = bytes ? decodePicture(*bytes, why) : std::nullopt;
        if (!decoded) {
            note(QStringLiteral("Bild %1 %2 und entfällt").arg(quoted(shown), why));
            return;
        }
        // One picture per question named after its stem, such as "L1F03.BMP", so names within a
        // lesson do not clash.
        const QString name = m_stem + u'.' + decoded->suffix;
        m_out.pictures.append({name, decoded->bytes});
        put(field, name);
    }

    // Per-answer feedback of several answers: one line each, named by its
    // answer; the same text on every one of them once.
    static QString answerFeedback(const QList<ImportedAnswer>& answers)
    {
        // With no answers, same starts false and the result is the empty join.
        QStringList lines;
        bool same = !answers.isEmpty();
        for (const ImportedAnswer& a : answers) {
            // Compared trimmed, so feedback differing only in surrounding spaces counts as the
            // same.
            same = same && a.feedback.trimmed() == answers.first().feedback.trimmed();
            if (!a.feedback.trimmed().isEmpty())
                lines.append(QStringLiteral("%1: %2").arg(a.text, a.feedback));
        }
        if (same)
            return answers.first().feedback;
        return lines.join(u'\n');
    }

    // At most five answers: wrong ones are dropped from the end first.
    bool fitFive(QList<ImportedAnswer>& answers)
    {
        QStringList dropped;
        // Walks from the end and drops only wrong answers (fraction 0 or less), stopping as soon
        // as five remain: with seven answers whose last two are wrong, both go.
        for (qsizetype k = answers.size() - 1; k >= 0 && answers.size() > 5; --k) {
            if (answers[k].fraction <= 0) {
                dropped.prepend(answers[k].text);
                answers.removeAt(k);
            }
        }
        // Still more than five means there were more than five right answers; the question is
        // skipped.
        if (answers.size() > 5) {
            skip(QStringLiteral("mehr als fünf richtige Antworten"));
            return false;
        }
        if (!dropped.isEmpty())
            note(QStringLiteral("mehr als fünf Antworten: %1 entfällt").arg(quotedList(dropped)));
        return true;
    }

    bool dropEmptyAnswers(QList<ImportedAnswer>& answers)
    {
        // Walks backwards so that removeAt never shifts an index still to be visited.
        for (qsizetype k = answers.size() - 1; k >= 0; --k) {
            if (!answers[k].text.trimmed().isEmpty())
                continue;
            if (answers[k].fraction > 0) {
                skip(QStringLiteral("eine richtige Antwort hat keinen Text"));
                return false;
            }
            note(QStringLiteral("eine Antwort ohne Text entfällt"));
            answers.removeAt(k);
        }
        return true;
    }

    void mono()
    {
        QList<ImportedAnswer> answers = m_q.answers;
        if (!dropEmptyAnswers(answers))
            return;
        // The answer with the highest positive fraction wins; of several equal, the first.
        qsizetype best = -1;
        for (qsizetype k = 0; k < answers.size(); ++k)
            if (answers[k].fraction > 0 && (best < 0 || answers[k].fraction > answers[best].fraction))
                best = k;
        if (best < 0)
            return skip(QStringLiteral("keine Antwort ist richtig"));
        for (qsizetype k = 0; k < answers.size(); ++k) {
            if (k != best && answers[k].fraction > 0) {
                // Every other positive answer is set to wrong; the note says "also right" when it
                // scored as high as the winner, "partial credit" when lower.
                note(answers[k].fraction >= answers[best].fraction
                         ? QStringLiteral("die Antwort %1 ist auch richtig, zählt hier aber als falsch (nur %2 zählt)")
                               .arg(quoted(answers[k].text), quoted(answers[best].text))
                         : QStringLiteral("die Antwort %1 gab Teilpunkte und zählt hier als falsch").arg(quoted(answers[k].text)));
                answers[k].fraction = 0;
            }
        }
        // Counted after empty answers are gone, so one real answer plus an empty one is skipped.
        if (answers.size() < 2)
            return skip(QStringLiteral("weniger als zwei Antworten"));
        if (!fitFive(answers))
            return;
        answerPictures(answers, true);
        QString text = m_q.text;
        lettersForWideAnswers(answers, FitLabel::MonoAnswer, text);
        // Of two answers the second try is always right: one attempt.
        head(1, answers.size() == 2 ? 1 : 2);
        monoAnswers(answers, text);
        tips(2);
        picture("Fragebild");
        // Copied only at the end, so a skip earlier leaves no object behind.
        m_out.json = m_json;
    }

    void monoAnswers(const QList<ImportedAnswer>& answers, const QString& text)
    {
        // After mono only one answer is positive, so exactly one key is 1; the other answers'
        // feedback goes into the text for a wrong choice.
        put("Fragetext", text);
        QList<ImportedAnswer> wrong;
        QString rightFeedback;
        for (qsizetype k = 0; k < answers.size(); ++k) {
            put(numbered("Antwort", int(k + 1)), answers[k].text);
            put(numbered("Schlüssel", int(k + 1)), answers[k].fraction > 0 ? 1 : 0);
            if (answers[k].fraction > 0)
                rightFeedback = answers[k].feedback;
            else
                wrong.append(answers[k]);
        }
        // The right answer's own feedback comes first, then the bank's feedback for a right
        // answer, then the general one.
        put("Rückmeldung volle Punkte", joinLines({rightFeedback, m_q.correctFeedback, m_q.generalFeedback}));
        put("Rückmeldung sonst",
            joinLines({m_q.incorrectFeedback, answerFeedback(wrong), m_q.generalFeedback}));
    }

    void trueFalse()
    {
        // Without any positively graded answer the question is skipped; with several, the last one
        // decides.
        bool trueIsRight = false;
        bool found = false;
        QString rightFeedback;
        QString wrongFeedback;
        for (const ImportedAnswer& a : m_q.answers) {
            const QString t = a.text.trimmed().toLower();
            // Only "true", "wahr" and "richtig", in any case, count as true; every other text of
            // the right answer makes "Falsch" the right one.
            const bool isTrue = t == u"true" || t == u"wahr" || t == u"richtig";
            if (a.fraction > 0) {
                trueIsRight = isTrue;
                found = true;
                rightFeedback = a.feedback;
            } else {
                wrongFeedback = a.feedback;
            }
        }
        if (!found)
            return skip(QStringLiteral("weder „Wahr“ noch „Falsch“ ist als richtig markiert"));
        answerPictures(m_q.answers, true);
        head(1, 1);
        put("Fragetext", m_q.text);
        put("Antwort 1", QStringLiteral("Wahr"));
        put("Schlüssel 1", trueIsRight ? 1 : 0);
        put("Antwort 2", QStringLiteral("Falsch"));
        put("Schlüssel 2", trueIsRight ? 0 : 1);
        put("Rückmeldung volle Punkte", joinLines({rightFeedback, m_q.correctFeedback, m_q.generalFeedback}));
        put("Rückmeldung sonst", joinLines({wrongFeedback, m_q.incorrectFeedback, m_q.generalFeedback}));
        tips(2);
        picture("Fragebild");
        m_out.json = m_json;
    }

    // Unlike mono, every positive answer stays right here, and the answers' own fractions only
    // shape the deduction.
    void multi()
    {
        QList<ImportedAnswer> answers = m_q.answers;
        if (!dropEmptyAnswers(answers))
            return;
        if (std::none_of(answers.begin(), answers.end(), [](const ImportedAnswer& a) { return a.fraction > 0; }))
            return skip(QStringLiteral("keine Antwort ist richtig"));
        if (answers.size() < 2)
            return skip(QStringLiteral("weniger als zwei Antworten"));
        if (!fitFive(answers))
            return;
        answerPictures(answers, true);
        QString text = m_q.text;
        lettersForWideAnswers(answers, FitLabel::MultiAnswer, text);
        head(2, 2);
        put("Fragetext", text);
        QList<ImportedAnswer> wrong;
        for (qsizetype k = 0; k < answers.size(); ++k) {
            put(numbered("Antwort", int(k + 1)), answers[k].text);
            put(numbered("Schlüssel", int(k + 1)), answers[k].fraction > 0 ? 1 : 0);
            if (answers[k].fraction <= 0)
                wrong.append(answers[k]);
        }
        QList<ImportedAnswer> right;
        for (const ImportedAnswer& a : answers)
            if (a.fraction > 0)
                right.append(a);
        put("Rückmeldung ohne Fehler", joinLines({m_q.correctFeedback, answerFeedback(right), m_q.generalFeedback}));
        put("Rückmeldung mit Fehlern",
            joinLines({m_q.incorrectFeedback, answerFeedback(wrong), m_q.generalFeedback}));
        // The deduction per error comes from the bank's grades through multiDeduction, which may
        // also add notes.
        put("Abzug je Fehler", multiDeduction(answers));
        tips(2);
        picture("Fragebild");
        m_out.json = m_json;
    }

    // Winkora's deduction per error of a Multiple Choice from the bank's
    // grades: a ticked wrong answer costs what its negative grade takes off
    // in the bank; with none, what an unticked right one loses there. At
    // least so much that every box wrong costs all the points. Where the
    // bank scored otherwise, the note says so.
    double multiDeduction(const QList<ImportedAnswer>& answers)
    {
        // Fractions are percentages; rightShare starts at 100 so that the smallest right fraction
        // wins the minimum.
        double rightShare = 100;
        double mostRight = 0;
        double wrongShare = 0;
        double leastWrong = 0;
        double sumRight = 0;
        bool anyWrong = false;
        for (const ImportedAnswer& a : answers) {
            if (a.fraction > 0) {
                rightShare = std::min(rightShare, a.fraction);
                mostRight = std::max(mostRight, a.fraction);
                sumRight += a.fraction;
            } else {
                // leastWrong is the smallest penalty among the wrong answers; the first wrong
                // answer sets it, later ones can only lower it.
                leastWrong = anyWrong ? std::min(leastWrong, -a.fraction) : -a.fraction;
                wrongShare = std::max(wrongShare, -a.fraction);
                anyWrong = true;
            }
        }
        // The floor: 2 points over 3 answers gives ceil(66.67) cents, 0.67 each, and three errors
        // cost 2.01, at least all the points.
        const double least = perFieldDeduction(points(), double(answers.size()));
        // Example: 2 points with wrong answers at −50 % gives round2(2 × 50 / 100) = 1, above the
        // floor of 0.67; with no negative grades and right answers at 33.33 % it gives 0.67.
        const double perError = std::max(round2(points() * (wrongShare > 0 ? wrongShare : rightShare) / 100), least);
        // Differences of a hundredth of a percent or less are taken as rounding, not as different
        // weights.
        if (mostRight - rightShare > 0.01)
            note(QStringLiteral("die richtigen Antworten zählten verschieden viel (%1 bis %2); hier zählt jede gleich")
                     .arg(percent(rightShare), percent(mostRight)));
        // Wrong answers graded 0 while the right ones add up to 100 % meant ticking everything
        // scored fully in the bank; the note names the deduction charged here instead.
        if (anyWrong && wrongShare == 0 && sumRight >= 99.99)
            note(QStringLiteral("in der Sammlung kostete eine falsch angekreuzte Antwort nichts (alle anzukreuzen gab volle "
                                "Punkte); hier kostet jeder Fehler %1")
                     .arg(pointsText(perError)));
        else if (anyWrong && wrongShare - leastWrong > 0.01)
            note(QStringLiteral("die falschen Antworten zogen verschieden viel ab (%1 bis %2); hier kostet jeder Fehler %3")
                     .arg(percent(leastWrong), percent(wrongShare), pointsText(perError)));
        return perError;
    }

    void shortAnswer()
    {
        QList<ImportedAnswer> right;
        QList<ImportedAnswer> wrong;
        QStringList droppedPatterns;
        // Answers between 0 and 100 % are kept only for their notes; they never become right
        // answers.
        QList<ImportedAnswer> partial;
        for (const ImportedAnswer& a : m_q.answers) {
            if (a.text.trimmed().isEmpty())
                continue;
            // Partial credit is no right answer: the open question knows
            // only right and wrong.
            if (a.fraction >= 100)
                right.append(a);
            else if (a.fraction > 0)
                partial.append(a);
            // A wrong answer is kept only when it carries feedback; partial answers with feedback
            // count as wrong ones too.
            if (a.fraction < 100 && !a.feedback.trimmed().isEmpty())
                wrong.append(a);
        }
        // "*word*" everywhere: a search for the word inside the answer.
        const auto wrapped = [](const QString& s) {
            // "*Katze*" is wrapped; "**" (too short) and "*a*b*" (a star inside) are not.
            return s.size() > 2 && s.startsWith(u'*') && s.endsWith(u'*') && !s.mid(1, s.size() - 2).contains(u'*');
        };
        // The contains search is chosen only when every right answer is wrapped, and never with no
        // right answers.
        const bool contains = !right.isEmpty()
            && std::all_of(right.begin(), right.end(), [&](const ImportedAnswer& a) { return wrapped(a.text.trimmed()); });
        // Wrapping stars are stripped only in contains mode; any star left after that drops the
        // answer, so outside contains mode "*Katze*" is dropped.
        const auto stripStars = [&](QList<ImportedAnswer>& list) {
            for (qsizetype k = list.size() - 1; k >= 0; --k) {
                QString t = list[k].text.trimmed();
                if (contains && wrapped(t))
                    t = t.mid(1, t.size() - 2);
                if (t.contains(u'*')) {
                    droppedPatterns.prepend(t);
                    list.removeAt(k);
                } else {
                    list[k].text = t;
                }
            }
        };
        // Right answers are stripped first, so their dropped patterns come before the wrong ones
        // in the note.
        stripStars(right);
        stripStars(wrong);
        if (!droppedPatterns.isEmpty())
            note(QStringLiteral("Antworten mit dem Platzhalter „*“ entfallen: %1").arg(quotedList(droppedPatterns)));
        for (const ImportedAnswer& a : partial)
            note(QStringLiteral("die Antwort %1 gab %2 der Punkte und zählt hier als falsch")
                     .arg(quoted(a.text.trimmed()), percent(a.fraction)));
        if (right.isEmpty())
            return skip(partial.isEmpty() ? QStringLiteral("keine richtige Antwort") : QStringLiteral("keine ganz richtige Antwort"));
        // A word of one or two letters is inside far too many answers to be
        // searched for.
        bool search = contains;
        QStringList tooShort;
        for (const QList<ImportedAnswer>* list : {&right, &wrong})
            for (const ImportedAnswer& a : *list)
                if (search && a.text.size() <= 2)
                    tooShort.append(a.text);
        if (!tooShort.isEmpty()) {
            search = false;
            note(QStringLiteral("%1 ist zu kurz für „enthält“: verglichen wird die ganze Antwort").arg(quotedList(tooShort)));
        }
        answerPictures(m_q.answers, true);
        head(4, 2);
        put("Fragetext", m_q.text);
        // Searching with case gives 3, searching without 4, whole answers with case 1, whole
        // answers without 2.
        const int mode = search ? (m_q.useCase ? 3 : 4) : (m_q.useCase ? 1 : 2);
        put("Vergleichsart", mode);
        // Six slots for right answers, from slot 1.
        openAnswers(right, wrong, 6);
        tips(2);
        picture("Fragebild");
        m_out.json = m_json;
    }

    // Right answers are cut to the slots from firstSlot up to rightSlots, wrong ones to five, each
    // time keeping the first and noting the rest.
    void openAnswers(QList<ImportedAnswer> right, QList<ImportedAnswer> wrong, int rightSlots, int firstSlot = 1)
    {
        QStringList dropped;
        while (right.size() > rightSlots - firstSlot + 1)
            dropped.prepend(right.takeLast().text);
        if (!dropped.isEmpty())
            note(QStringLiteral("mehr als sechs richtige Antworten: %1 entfällt").arg(quotedList(dropped)));
        dropped.clear();
        while (wrong.size() > 5)
            dropped.prepend(wrong.takeLast().text);
        if (!dropped.isEmpty())
            note(QStringLiteral("mehr als fünf falsche Antworten mit Rückmeldung: %1 entfällt").arg(quotedList(dropped)));
        for (qsizetype k = 0; k < right.size(); ++k) {
            put(numbered("Richtige Antwort", int(firstSlot + k)), right[k].text);
            // Every right answer says so: an empty feedback panel would
            // leave a pupil who answered right without a word.
            const QString feedback =
                joinLines({right[k].feedback.isEmpty() ? m_q.correctFeedback : right[k].feedback, m_q.generalFeedback});
            put(numbered("Rückmeldung richtig", int(firstSlot + k)),
                feedback.trimmed().isEmpty() ? QStringLiteral("Richtig!") : feedback);
        }
        for (qsizetype k = 0; k < wrong.size(); ++k) {
            put(numbered("Falsche Antwort", int(k + 1)), wrong[k].text);
            put(numbered("Rückmeldung falsch", int(k + 1)), wrong[k].feedback);
        }
    }

    void numerical()
    {
        // Only the first number with full credit becomes right; wrong numbers are kept only with
        // feedback.
        QList<ImportedAnswer> right;
        QList<ImportedAnswer> wrong;
        for (const ImportedAnswer& a : m_q.answers) {
            // Values or tolerances beyond 1e9 are dropped with a note.
            if (std::abs(a.value) > 1e9 || a.tolerance > 1e9) {
                note(QStringLiteral("die Zahl %1 ist zu groß und entfällt").arg(quoted(a.text)));
                continue;
            }
            // A second full-credit number lands in the partial branch and is noted as dropped.
            if (a.fraction >= 100 && right.isEmpty())
                right.append(a);
            else if (a.fraction > 0)
                note(QStringLiteral("die Zahl %1 (Teilpunkte oder weitere richtige Zahl) entfällt").arg(quoted(a.text)));
            else if (!a.feedback.trimmed().isEmpty())
                wrong.append(a);
        }
        if (right.isEmpty())
            return skip(QStringLiteral("keine ganz richtige Zahl"));
        const ImportedAnswer& a = right.first();
        answerPictures(m_q.answers, true);
        head(4, 2);
        put("Fragetext", m_q.text);
        put("Vergleichsart", 2);
        put("Zahlenbereich", 1);
        // Answer 1 is the number as a German pupil writes it (the solution
        // shows it); 2 and 3 bound the range, with the point the course
        // files use for numbers.
        const QString value = numberText(a.value).replace(u'.', u',');
        QString feedback = joinLines({a.feedback.isEmpty() ? m_q.correctFeedback : a.feedback, m_q.generalFeedback});
        // A right answer must say so: an empty box would greet the pupil.
        if (feedback.isEmpty())
            feedback = QStringLiteral("Richtig!");
        // Example: 2.5 with tolerance 0.1 gives "2,5", "2.4" and "2.6"; the last two bound the
        // accepted range.
        const QStringList texts = {value, numberText(a.value - a.tolerance), numberText(a.value + a.tolerance)};
        for (qsizetype k = 0; k < texts.size(); ++k) {
            put(numbered("Richtige Antwort", int(k + 1)), texts[k]);
            put(numbered("Rückmeldung richtig", int(k + 1)), feedback);
        }
        // Wrong numbers are written from their values, so their form matches the bounds.
        for (ImportedAnswer& w : wrong)
            w.text = numberText(w.value);
        // No right answers are passed, since the three right slots are written above; only the
        // wrong ones are filled.
        openAnswers({}, wrong, 6);
        tips(2);
        picture("Fragebild");
        m_out.json = m_json;
    }

    void matching()
    {
        // A pair without an answer is ignored altogether; one with an answer but no statement is a
        // distractor.
        QList<ImportedPair> pairs;
        QStringList distractors;
        for (const ImportedPair& p : m_q.pairs) {
            if (p.answer.trimmed().isEmpty())
                continue;
            if (p.statement.trimmed().isEmpty())
                distractors.append(p.answer);
            else
                pairs.append(p);
        }
        if (!distractors.isEmpty())
            note(QStringLiteral("die Ablenker %1 entfallen (hier werden die Begriffe eingetippt)").arg(quotedList(distractors)));
        if (pairs.isEmpty())
            return skip(QStringLiteral("kein Paar aus Aussage und Antwort"));
        // The first five pairs are kept and the statements of the rest are named in the note.
        if (pairs.size() > 5) {
            QStringList dropped;
            for (qsizetype k = 5; k < pairs.size(); ++k)
                dropped.append(pairs[k].statement);
            pairs.resize(5);
            note(QStringLiteral("mehr als fünf Paare: %1 entfällt").arg(quotedList(dropped)));
        }
        // Answers are checked trimmed against the 30-character field, and must be one line.
        const bool shortAnswers = std::all_of(pairs.begin(), pairs.end(), [](const ImportedPair& p) {
            return p.answer.trimmed().size() <= kMatchingFieldLength && !p.answer.contains(u'\n');
        });
        const auto allFit = [&](FitLabel label) {
            return std::all_of(pairs.begin(), pairs.end(), [&](const ImportedPair& p) { return fits(label, p.statement); });
        };
        // Statements too wide for "Zuordnung" get the wider rows of
        // "Zuordnung lang"; too wide even there, they move into the text.
        const bool shortForm = shortAnswers && allFit(FitLabel::MatchingStatement);
        // Answers short enough but statements too wide: the long form is used, and the note says
        // so.
        if (shortAnswers && !shortForm)
            note(QStringLiteral("die Aussagen sind zu breit für „Zuordnung“, die Frage wird eine „Zuordnung lang“"));
        QString text = m_q.text;
        // Statements too wide even for the long form are numbered "(1)", "(2)" … in the question
        // text, and the rows show only the numbers.
        if (!shortForm && !allFit(FitLabel::LongMatchStatement)) {
            QStringList lines;
            for (qsizetype k = 0; k < pairs.size(); ++k) {
                const QString label = QStringLiteral("(%1)").arg(k + 1);
                lines.append(label + u' ' + pairs[k].statement);
                pairs[k].statement = label;
            }
            text = text.trimmed().isEmpty() ? lines.join(u'\n') : text.trimmed() + QStringLiteral("\n\n") + lines.join(u'\n');
            note(QStringLiteral("die Aussagen sind zu breit für ihre Zeilen; sie stehen mit (1) bis (%1) im Fragetext")
                     .arg(pairs.size()));
        }
        // Example: 3 points and 4 pairs give ceil(75) cents, 0.75 per wrong pair.
        const double perError = this->perError(int(pairs.size()));
        // The short form (type 3) has feedback for success and for errors and a picture field, but
        // only one tip slot.
        if (shortForm) {
            head(3, 2);
            put("Fragetext", text);
            for (qsizetype k = 0; k < pairs.size(); ++k) {
                put(numbered("Aussage", int(k + 1)), pairs[k].statement);
                put(numbered("Antwort", int(k + 1)), pairs[k].answer.trimmed());
            }
            put("Rückmeldung alles richtig", joinLines({m_q.correctFeedback, m_q.generalFeedback}));
            put("Rückmeldung mit Fehlern", joinLines({m_q.incorrectFeedback, m_q.generalFeedback}));
            put("Abzug je Fehler", perError);
            tips(1);
            picture("Fragebild");
        } else {
            // The long form (type 7) has only a success text, two tips and no picture field.
            head(7, 2);
            put("Fragetext", text);
            for (qsizetype k = 0; k < pairs.size(); ++k) {
                QString statement = pairs[k].statement;
                // A trailing "#" would hide the statement while typing.
                while (statement.endsWith(u'#'))
                    statement.chop(1);
                put(numbered("Aussage", int(k + 1)), statement);
                // Answers are simplified here, so line breaks and runs of spaces become single
                // spaces.
                put(numbered("Antwort", int(k + 1)), pairs[k].answer.simplified());
            }
            put("Erfolgstext", joinLines({m_q.correctFeedback, m_q.generalFeedback}));
            if (!m_q.incorrectFeedback.trimmed().isEmpty())
                note(QStringLiteral("„Zuordnung lang“ hat keine Rückmeldung bei Fehlern, sie entfällt"));
            put("Abzug je Fehler", perError);
            tips(2);
            // The long form shows no picture, so any picture is only named in a note.
            picture(nullptr);
        }
        m_out.json = m_json;
    }

    void gaps()
    {
        // One to nine gaps are taken; anything else skips the question.
        const int count = int(m_q.gaps.size());
        if (count == 0)
            return skip(QStringLiteral("der Text hat keine Lücke"));
        if (count > 9)
            return skip(QStringLiteral("mehr als neun Lücken (%1)").arg(count));
        // A literal "[n]" in the text could not be told from a gap placeholder, so the question is
        // skipped.
        for (int n = 1; n <= 9; ++n) {
            if (m_q.text.contains(QStringLiteral("[%1]").arg(n)))
                return skip(QStringLiteral("der Text enthält selbst „[%1]“, das Zeichen einer Lücke").arg(n));
        }
        QString gapText;
        QString solution;
        // Each character that gapNumber maps to a gap from 1 to count becomes "[n]" in the gap
        // text and that gap's right filling in the solution.
        for (QChar c : m_q.text) {
            const int n = gapNumber(c);
            if (n >= 1 && n <= count) {
                gapText += QStringLiteral("[%1]").arg(n);
                solution += m_q.gaps[n - 1].right;
            } else {
                gapText += c;
                solution += c;
            }
        }
        QStringList panels;
        QStringList feedback;
        for (int g = 0; g < count; ++g) {
            const ImportedGap& gap = m_q.gaps[g];
            // A gap without a right filling skips the question, even after earlier gaps were
            // handled.
            if (gap.right.trimmed().isEmpty())
                return skip(QStringLiteral("eine Lücke hat keine richtige Füllung"));
            // A gap has one right filling and no feedback of its own.
            const QString where = count == 1 ? QStringLiteral("in der Lücke") : QStringLiteral("in Lücke %1").arg(g + 1);
            for (const QString& r : gap.alsoRight)
                note(QStringLiteral("%1 ist auch %2 richtig, zählt hier aber als falsch (nur %3 zählt)")
                         .arg(where, quoted(r), quoted(gap.right)));
            for (const auto& [text, fraction] : gap.partial)
                note(QStringLiteral("%1 gab %2 %3 der Punkte und zählt hier als falsch").arg(where, quoted(text), percent(fraction)));
            for (const auto& [text, why] : gap.feedback)
                feedback.append(text + QStringLiteral(": ") + why);
            // The right fillings enter the panels first, one per gap in gap order; with at most
            // nine gaps they always fit.
            panels.append(gap.right);
            // The platform refuses such a gap; here the other gaps' choices
            // still stand beside it, but it gives little away.
            if (std::none_of(gap.wrong.begin(), gap.wrong.end(), [&](const QString& w) { return !w.trimmed().isEmpty() && w != gap.right; }))
                note(QStringLiteral("die Lücke %1 hat nur eine Auswahl (%2)").arg(g + 1).arg(quoted(gap.right)));
        }
        QStringList dropped;
        // Wrong choices are added across all gaps, skipping empty ones and any already in the
        // panels, until nine panels are full; the rest are noted once each.
        for (const ImportedGap& g : m_q.gaps) {
            for (const QString& w : g.wrong) {
                if (w.trimmed().isEmpty() || panels.contains(w))
                    continue;
                if (panels.size() < 9)
                    panels.append(w);
                else if (!dropped.contains(w))
                    dropped.append(w);
            }
        }
        if (!dropped.isEmpty())
            note(QStringLiteral("höchstens neun Auswahlfelder: %1 entfällt").arg(quotedList(dropped)));
        // In a fixed order that does not give the solution away.
        std::stable_sort(panels.begin(), panels.end(),
                         [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        // Two panels fill the gaps in at most two ways (each panel fills one
        // gap): the second try would always be right, so there is one.
        head(6, panels.size() <= 2 ? 1 : 2);
        put("Lückentext", gapText);
        put("Lösungstext", solution);
        put("Anzahl Lücken", count);
        put("Abzug je Fehler", perError(count));
        // Every gap text is stored with 12 under "Schriftgröße".
        put("Schriftgröße", 12);
        // Up to nine choice fields and one field per gap are written; the gap fields hold the
        // right fillings.
        for (int k = 0; k < 9; ++k) {
            if (k < panels.size())
                put(numbered("Auswahl", k + 1), panels[k]);
            if (k < count)
                put(numbered("Lücke", k + 1), m_q.gaps[k].right);
        }
        // The bank's three feedback texts are dropped with one note if any of them is not empty.
        if (!joinLines({m_q.correctFeedback, m_q.incorrectFeedback, m_q.generalFeedback}).isEmpty())
            note(QStringLiteral("„Lückentext“ hat keine Rückmeldungstexte, sie entfallen"));
        if (!feedback.isEmpty())
            note(QStringLiteral("„Lückentext“ hat keine Rückmeldung zu einzelnen Auswahlen: %1 entfällt").arg(quotedList(feedback)));
        // The window has no tip buttons: a tip there would never be seen.
        QStringList hints;
        for (const QString& h : m_q.hints)
            if (!h.trimmed().isEmpty())
                hints.append(h);
        if (!hints.isEmpty())
            note(QStringLiteral("„Lückentext“ hat keine Tipp-Knöpfe: der Hinweis %1 entfällt").arg(quotedList(hints)));
        // The gap type has no picture field, so a picture is only named.
        picture(nullptr);
        m_out.json = m_json;
    }

    void description()
    {
        // An empty text with a picture is still taken as a page with only the picture.
        if (m_q.text.trimmed().isEmpty() && m_q.imageRefs.isEmpty())
            return skip(QStringLiteral("die Beschreibung ist leer"));
        // Type code 0, an information page: the file name ends in ".000".
        m_out.typeCode = 0;
        put("Seitenzahl", 1);
        // The title heads the page, as the pages of the course begin with theirs.
        const QString title = m_q.name.simplified();
        const QString text = m_q.text.trimmed();
        // A title the text already begins with is not repeated; otherwise it heads the text, or
        // stands alone when the text is empty.
        if (title.isEmpty() || text.startsWith(title))
            put("Seite 1 Text", text);
        else
            put("Seite 1 Text", text.isEmpty() ? title : title + QStringLiteral("\n\n") + text);
        // The first picture of the text becomes the picture of page 1.
        picture("Seite 1 Bild");
        m_out.json = m_json;
    }

    // Every text: shortened to a sane length, CR LF line breaks, and each
    // character code page 1252 cannot store replaced and reported.
    void finishTexts()
    {
        // Only string values change; numbers stay as they are. Length is checked before stored
        // shortens it, so each cut field is named.
        QJsonObject& o = *m_out.json;
        QStringList unstorable;
        QStringList shortened;
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (!it.value().isString())
                continue;
            const QString s = it.value().toString();
            if (s.size() > kMaxTextLength)
                shortened.append(it.key());
            it.value() = stored(s, &unstorable);
        }
        if (!shortened.isEmpty())
            note(QStringLiteral("Text zu lang, gekürzt auf %1 Zeichen: %2").arg(kMaxTextLength).arg(shortened.join(QStringLiteral(", "))));
        // At most the first ten distinct unstorable characters are listed in the note.
        if (!unstorable.isEmpty())
            note(QStringLiteral("Zeichen außerhalb von Windows-1252 werden durch „?“ ersetzt: %1")
                     .arg(quotedList(unstorable.mid(0, 10))));
    }

    // Borrowed from mapQuestion's caller, like m_loader and m_fits.
    const ImportedQuestion& m_q;
    QString m_stem;
    const PictureLoader& m_loader;
    const LabelFit& m_fits;
    // Starts as the text's pictures; answerPictures may add one when the text had none.
    QStringList m_images; // the question's pictures, the text's first
    // Filled by put; a branch copies it into m_out.json only when it succeeds.
    QJsonObject m_json;
    MappedQuestion m_out;
};

// The platform's own category of every course ("Default for …", in German
// "Standard für …", or its root "top") says nothing about the questions.
bool isDefaultCategory(const QString& name)
{
    // Compared trimmed and lower-case, so "Default for Kurs 1" matches.
    const QString n = name.trimmed().toLower();
    return n == u"top" || n == u"default" || n == u"standard" || n.startsWith(QStringLiteral("default for "))
        || n.startsWith(QStringLiteral("standard für ")) || n.startsWith(QStringLiteral("standard for "));
}

// For lesson names and descriptions: characters code page 1252 cannot store and control characters
// become "?", a double quote becomes an apostrophe, and the result is cut to 80 characters.
QString storable(QString s)
{
    for (QChar& c : s) {
        unsigned char byte = 0;
        if (!unicodeToCp1252(c.unicode(), byte) || c == u'"' || c.unicode() < 0x20)
            c = c == u'"' ? QChar(u'\'') : QChar(u'?');
    }
    return s.left(80);
}

} // namespace

// Each question gets its own Mapper, so no state passes from one question to the next.
MappedQuestion mapQuestion(const ImportedQuestion& q, const QString& fileStem, const PictureLoader& loader,
                           const LabelFit& fits)
{
    return Mapper(q, fileStem, loader, fits).run();
}

// Only the first 4096 bytes are decoded, enough to see the first character.
ParseResult parseBank(const QByteArray& bytes)
{
    // By the first character, in whatever encoding the file has.
    const QString head = decodeBankText(bytes.left(4096)).trimmed();
    // A leading byte-order mark is stepped over; anything not starting with "<" goes to the GIFT
    // reader.
    const bool xml = head.startsWith(u'<') || (head.startsWith(QChar(0xFEFF)) && head.mid(1).trimmed().startsWith(u'<'));
    return xml ? parseMoodleXml(bytes) : parseGift(bytes);
}

ImportedLesson importLesson(const ParseResult& bank, const LessonOptions& options, const PictureLoader& loader)
{
    ImportedLesson out;
    // The readers' own messages quote the XML parser, whose texts may
    // break lines.
    for (const QString& m : bank.messages)
        out.messages.append(oneLine(m));
    // The lesson number is held to 0…5: 9 becomes 5; it names both the folder and the file stems.
    const int lesson = std::clamp(options.lesson, 0, 5);
    out.questionFolder = QStringLiteral("LEKTION%1").arg(lesson);
    QJsonArray questions;
    for (const ImportedQuestion& q : bank.questions) {
        // The limit counts questions taken, not questions read, so skipped ones leave room for
        // later ones.
        if (questions.size() >= kMaxQuestions) {
            // One line for all of them: a large bank would bury the notes.
            const qsizetype rest = bank.questions.size() - (&q - bank.questions.data());
            out.messages.append(questionLabel(q) + QStringLiteral(": eine Lektion hat höchstens 24 Fragen; ")
                                + (rest == 1 ? QStringLiteral("die Frage entfällt")
                                             : QStringLiteral("von hier an entfallen %1 Fragen").arg(rest)));
            out.skipped += int(rest);
            break;
        }
        // Stems count only questions taken, so skipped ones leave no gap: the seventh question
        // taken in lesson 2 is "L2F07".
        const QString stem = QStringLiteral("L%1F%2").arg(lesson).arg(questions.size() + 1, 2, 10, QLatin1Char('0'));
        MappedQuestion m = mapQuestion(q, stem, loader, options.fits);
        out.messages.append(m.messages);
        // A question without JSON was skipped by the mapper; its notes are already in the list.
        if (!m.json) {
            ++out.skipped;
            continue;
        }
        questions.append(*m.json);
        // Picture names follow their question's stem, so they do not clash within the lesson.
        out.pictures.append(m.pictures);
        ++out.imported;
    }
    const QString category = bank.category.trimmed();
    // An empty or default category gives way to the source's name; either way it is made storable.
    const QString name = storable(category.isEmpty() || isDefaultCategory(category) ? options.sourceName : category);
    QJsonObject& l = out.lesson;
    l.insert(QStringLiteral("Modus"), int(options.mode));
    l.insert(QStringLiteral("Tipps"), 1);
    l.insert(QStringLiteral("Name"), name);
    l.insert(QStringLiteral("Überschrift"), name);
    l.insert(QStringLiteral("Beschreibung"), QStringLiteral("Übernommen aus %1").arg(storable(options.sourceName)));
    // The folder is stored with a trailing backslash, as "LEKTION2\".
    l.insert(QStringLiteral("Fragenordner"), out.questionFolder + u'\\');
    // A lesson of information pages only always ends at 0 %: every threshold
    // at 0 lets the first judgement close it.
    const bool pagesOnly = std::all_of(questions.begin(), questions.end(), [](const QJsonValue& q) {
        // A file name ending in "0" belongs to an information page (type code 0); with no
        // questions at all the test holds too.
        return q.toObject().value(QStringLiteral("Datei")).toString().endsWith(u'0');
    });
    // The note is given only when there are pages; an empty lesson gets zero thresholds without
    // one.
    if (pagesOnly && !questions.isEmpty())
        out.messages.append(QStringLiteral("die Lektion hat nur Informationsseiten und vergibt keine Punkte: alle "
                                           "Schwellen stehen auf 0, das Urteil X0 schließt sie ab"));
    // Thresholds T0 to T4 in percent, falling from 90 to 10.
    const int thresholds[] = {90, 75, 50, 30, 10};
    for (int k = 0; k < 5; ++k)
        l.insert(QStringLiteral("Schwelle T%1").arg(k), pagesOnly ? 0 : thresholds[k]);
    const char* judgements[] = {
        "Hervorragend! Du beherrschst das Thema sicher.",
        "Sehr gut! Nur wenige Kleinigkeiten fehlen noch.",
        "Gut gemacht. Schau dir die Fehler noch einmal an.",
        "Das war ein Anfang. Wiederhole die Lektion mit der Fehlerdatei.",
        "Lies die Erklärungen noch einmal in Ruhe durch und versuche es erneut.",
        "Nicht aufgeben! Arbeite die Lektion noch einmal von vorn durch.",
    };
    // Six judgements X0 to X5, one more than there are thresholds.
    for (int k = 0; k < 6; ++k)
        l.insert(QStringLiteral("Urteil X%1").arg(k), QString::fromUtf8(judgements[k]));
    // A lesson of pages only overwrites X0, the judgement its 0 % always reaches.
    if (pagesOnly)
        l.insert(QStringLiteral("Urteil X0"), QStringLiteral("Du hast alle Seiten dieser Lektion gelesen."));
    // Inserted last, holding the questions in the order they were taken.
    l.insert(QStringLiteral("Fragen"), questions);
    return out;
}

} // namespace wk::import
