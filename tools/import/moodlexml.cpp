/*
 * Reads a Moodle XML question bank into ImportedQuestion records. Reader walks the file with
 * QXmlStreamReader; each <question> is read whole into a small Node tree, under limits on depth,
 * element count and text length, then turned into one question and let go. Texts are stripped of
 * the reserved characters, reduced to plain text by their format, and passed through keepText,
 * which notes on the question what is lost. Cloze, gapselect and ddwtos texts have their gaps
 * replaced by gapMarker characters before the text is reduced. A DTD ends the reading with no
 * questions; any other fault keeps the questions read before it.
 */
#include "moodlexml.h"

#include "htmltext.h"

#include <QSet>
#include <QXmlStreamReader>

#include <memory>

namespace wk::import {

namespace {

// Limits on what one question may hold; a whole bank is bounded by its
// size, and each question's tree is let go before the next is read.
constexpr int kMaxDepth = 32;
// Counted over all elements of one question, nested ones included; m_elements is set back to zero
// for each question.
constexpr int kMaxElements = 20000;
// Also bounds one text: twice this many UTF-16 characters, 8 million.
constexpr qsizetype kMaxFileBytes = 4 * 1024 * 1024;

// A small tree of one <question>: element names, attributes, text.
struct Node {
    QString name;
    QXmlStreamAttributes attributes;
    QString text;
    std::vector<std::unique_ptr<Node>> children;

    // The first child of that name, or null; later children of the same name are reached only
    // through all().
    const Node* child(QStringView n) const
    {
        for (const auto& c : children)
            if (c->name == n)
                return c.get();
        return nullptr;
    }
    QList<const Node*> all(QStringView n) const
    {
        QList<const Node*> list;
        for (const auto& c : children)
            if (c->name == n)
                list.append(c.get());
        return list;
    }
    // A missing attribute gives an empty string.
    QString attribute(const QString& n) const { return attributes.value(n).toString(); }
    // The <text> of a child such as <name> or <feedback>.
    QString textOf(QStringView n) const
    {
        const Node* c = child(n);
        const Node* t = c ? c->child(u"text") : nullptr;
        // Empty when either the child or its <text> is missing.
        return t ? t->text : QString();
    }
};

class Reader {
public:
    explicit Reader(const QByteArray& bytes) : m_xml(bytes) {}

    // Only <question> elements are read; any other element below <quiz> is skipped whole.
    ParseResult run()
    {
        while (!m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            // A DTD could declare entities; seeing one drops even the questions already read.
            if (token == QXmlStreamReader::DTD) {
                m_result.messages.append(QStringLiteral("Zeile %1: eine DTD ist nicht erlaubt, die Datei wird nicht gelesen")
                                             .arg(m_xml.lineNumber()));
                m_result.questions.clear();
                return m_result;
            }
            if (token == QXmlStreamReader::StartElement) {
                if (m_xml.name() == u"question") {
                    const int line = int(m_xml.lineNumber());
                    m_elements = 0;
                    auto node = element(0);
                    // A null node means a limit or an XML fault was hit; the reader is in error
                    // from then on, so the loop ends.
                    if (!node)
                        break;
                    question(*node, line);
                } else if (m_xml.name() != u"quiz") {
                    m_xml.skipCurrentElement();
                }
            }
        }
        // A reader limit is reported in its own words, not as invalid XML, though both stop the
        // reading at the same place.
        if (!m_limit.isEmpty()) {
            m_result.messages.append(QStringLiteral("Zeile %1: %2; die Datei wird ab hier nicht gelesen, was davor stand, wird übernommen")
                                         .arg(m_xml.lineNumber())
                                         .arg(m_limit));
        } else if (m_xml.hasError()) {
            m_result.messages.append(QStringLiteral("Zeile %1: kein gültiges XML (%2); was davor stand, wird übernommen")
                                         .arg(m_xml.lineNumber())
                                         .arg(m_xml.errorString()));
        }
        return m_result;
    }

private:
    // The element whose start was just read, with everything inside it.
    std::unique_ptr<Node> element(int depth)
    {
        auto node = std::make_unique<Node>();
        node->name = m_xml.name().toString();
        node->attributes = m_xml.attributes();
        // Name and attributes are read first, so the node is complete even when the limit ends it.
        if (depth > kMaxDepth)
            return limitHit(QStringLiteral("eine Frage ist tiefer als %1 Ebenen verschachtelt").arg(kMaxDepth));
        if (++m_elements > kMaxElements)
            return limitHit(QStringLiteral("eine Frage hat mehr als %1 Elemente").arg(kMaxElements));
        while (!m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                auto child = element(depth + 1);
                if (!child)
                    return nullptr;
                node->children.push_back(std::move(child));
            } else if (token == QXmlStreamReader::Characters) {
                // The limit is checked before appending, so a long text in many pieces still stops
                // at 8 million characters.
                if (node->text.size() + m_xml.text().size() > kMaxFileBytes * 2)
                    return limitHit(QStringLiteral("ein Text ist länger als %1 Millionen Zeichen").arg(kMaxFileBytes * 2 / 1024 / 1024));
                node->text += m_xml.text();
            } else if (token == QXmlStreamReader::EndElement) {
                return node;
            } else if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) {
                m_xml.raiseError(QStringLiteral("Entitäten sind nicht erlaubt"));
                return nullptr;
            }
        }
        // Reached only when the input ends inside the element; a node without its end tag is given
        // up.
        return m_xml.hasError() ? nullptr : std::move(node);
    }

    // A limit of this reader, not a fault of the file: said as such.
    std::unique_ptr<Node> limitHit(const QString& what)
    {
        m_limit = what;
        // raiseError puts the stream in error, which ends every loop above; run tells it apart by
        // m_limit.
        m_xml.raiseError(what);
        return nullptr;
    }

    static double number(const Node& n, QStringView child, double fallback)
    {
        const Node* c = n.child(child);
        bool ok = false;
        const double v = c ? c->text.trimmed().toDouble(&ok) : 0;
        // The fallback is used when the child is missing, is not a number, or is infinite or NaN;
        // "1e999" falls back.
        return ok && std::isfinite(v) ? v : fallback;
    }

    static bool flag(const Node& n, QStringView child, bool fallback)
    {
        const Node* c = n.child(child);
        // Only a missing child gives the fallback; a present one is true just for "true" or "1",
        // so "yes" is false.
        if (!c)
            return fallback;
        const QString t = c->text.trimmed().toLower();
        return t == u"true" || t == u"1";
    }

    // A text by its format. Without one (or with the platform's automatic
    // format) the content decides: HTML where it has tags or entities.
    static PlainText reduce(const QString& raw, const QString& format)
    {
        if (format == u"plain_text")
            return PlainText{tidyPlain(raw), {}, {}, {}};
        if (format == u"markdown")
            return markdownToPlain(raw);
        // With no format, or one such as "moodle_auto_format", the content decides by
        // looksLikeHtml.
        if (format == u"html" || looksLikeHtml(raw))
            return htmlToPlain(raw);
        return PlainText{tidyPlain(raw), {}, {}, {}};
    }

    // A text element (<questiontext>, <feedback>...) by its format.
    static QString plainOf(ImportedQuestion& q, const Node* n, TextPlace place, QStringList* images = nullptr)
    {
        if (!n)
            return {};
        const Node* t = n->child(u"text");
        // Reserved characters are replaced before any reduction, so nothing in the input can be
        // read as a gap marker.
        const QString raw = withoutReserved(t ? t->text : QString());
        return keepText(q, reduce(raw, n->attribute(QStringLiteral("format"))), place, images);
    }

    static void files(const Node* n, ImportedQuestion& q)
    {
        if (!n)
            return;
        for (const Node* f : n->all(u"file")) {
            // Only base64 files are kept; others are skipped without a note.
            if (f->attribute(QStringLiteral("encoding")) != u"base64")
                continue;
            const QByteArray bytes = QByteArray::fromBase64(f->text.toLatin1());
            // The limit is on the decoded bytes; the name in the note is cut to 60 characters.
            if (bytes.size() > kMaxFileBytes) {
                q.notes.append(QStringLiteral("Bild „%1“ ist größer als 4 MB und entfällt").arg(f->attribute(QStringLiteral("name")).left(60)));
                continue;
            }
            q.files.append({f->attribute(QStringLiteral("name")), bytes});
        }
    }

    static double fraction(const Node& answer)
    {
        bool ok = false;
        const double v = answer.attribute(QStringLiteral("fraction")).toDouble(&ok);
        // A missing or non-numeric fraction counts as 0, that is, wrong.
        return ok && std::isfinite(v) ? v : 0;
    }

    void question(const Node& n, int line)
    {
        const QString type = n.attribute(QStringLiteral("type"));
        if (type == u"category") {
            // Only the first category is kept, and only its last path part: "$course$/Top/Brüche "
            // gives "Brüche".
            if (m_result.category.isEmpty()) {
                const QString path = withoutReserved(n.textOf(u"category"));
                m_result.category = path.section(u'/', -1).trimmed();
            }
            return;
        }
        ImportedQuestion q;
        q.line = line;
        q.typeName = type;
        q.name = htmlToPlain(withoutReserved(n.textOf(u"name"))).text.simplified();
        const Node* text = n.child(u"questiontext");
        // The raw text is kept unreduced, because the gap readers work on the markup form.
        QString rawText = withoutReserved(text && text->child(u"text") ? text->child(u"text")->text : QString());
        q.generalFeedback = plainOf(q, n.child(u"generalfeedback"), TextPlace::GeneralFeedback);
        q.correctFeedback = plainOf(q, n.child(u"correctfeedback"), TextPlace::Feedback);
        q.incorrectFeedback = plainOf(q, n.child(u"incorrectfeedback"), TextPlace::Feedback);
        q.partialFeedback = plainOf(q, n.child(u"partiallycorrectfeedback"), TextPlace::Feedback);
        q.defaultGrade = number(n, u"defaultgrade", -1);
        for (const Node* h : n.all(u"hint"))
            q.hints.append(plainOf(q, h, TextPlace::Hint));
        files(text, q);
        // Files from the question text and from all four feedbacks go to one list, q.files.
        for (const QString& f : {QStringLiteral("generalfeedback"), QStringLiteral("correctfeedback"),
                                 QStringLiteral("incorrectfeedback"), QStringLiteral("partiallycorrectfeedback")})
            files(n.child(f), q);

        if (type == u"cloze" || type == u"gapselect" || type == u"ddwtos")
            q.kind = SourceKind::Gaps; // the gap readers set Unsupported when a gap does not fit
        if (type == u"cloze") {
            rawText = cloze(rawText, q);
        } else if (type == u"gapselect" || type == u"ddwtos") {
            rawText = choiceGaps(n, rawText, q);
        }
        // Reduced after the gap markers are in; the text's pictures go to q.imageRefs.
        q.text = keepText(q, reduce(rawText, text ? text->attribute(QStringLiteral("format")) : QString()),
                          TextPlace::QuestionText, &q.imageRefs);
        // Called after the text, so the old-format picture comes after the pictures of the text.
        oldPictures(n, q);

        if (type == u"multichoice") {
            q.kind = SourceKind::MultiChoice;
            q.single = flag(n, u"single", true);
            answers(n, q);
        } else if (type == u"truefalse") {
            q.kind = SourceKind::TrueFalse;
            answers(n, q);
        } else if (type == u"shortanswer") {
            q.kind = SourceKind::ShortAnswer;
            q.useCase = flag(n, u"usecase", false);
            answers(n, q);
        } else if (type == u"numerical") {
            q.kind = SourceKind::Numerical;
            answers(n, q);
            for (ImportedAnswer& a : q.answers) {
                bool ok = false;
                const double v = a.text.trimmed().toDouble(&ok);
                if (!ok || !std::isfinite(v)) {
                    q.notes.append(QStringLiteral("„%1“ ist keine Zahl, die Antwort entfällt").arg(a.text.left(40)));
                    continue;
                }
                a.isNumber = true;
                a.value = v;
            }
            // Only answers that parsed as finite numbers remain; each dropped one has a note.
            q.answers.removeIf([](const ImportedAnswer& a) { return !a.isNumber; });
            const Node* units = n.child(u"units");
            if (units && !units->all(u"unit").isEmpty())
                q.notes.append(QStringLiteral("die Einheiten entfallen, nur die Zahl wird verglichen"));
        } else if (type == u"matching") {
            q.kind = SourceKind::Matching;
            for (const Node* s : n.all(u"subquestion")) {
                files(s, q);
                const QString statement = plainOf(q, s, TextPlace::Statement, &q.imageRefs);
                // The answer of a pair is always reduced as HTML, whatever format it is given in;
                // only the statement's pictures are kept, in q.imageRefs.
                q.pairs.append({statement, keepText(q, htmlToPlain(withoutReserved(s->textOf(u"answer"))), TextPlace::Answer)});
            }
        } else if (type == u"description") {
            q.kind = SourceKind::Description;
        } else if (type == u"cloze" || type == u"gapselect" || type == u"ddwtos") {
            // set above
        } else {
            // Any other type name is kept in typeName for the messages.
            q.kind = SourceKind::Unsupported;
        }
        m_result.questions.append(q);
    }

    // Pictures of the first format: <image> names a file, <image_base64>
    // holds it. They are the question's picture after those of the text.
    static void oldPictures(const Node& n, ImportedQuestion& q)
    {
        const Node* image = n.child(u"image");
        const QString name = image ? withoutReserved(image->text.trimmed()) : QString();
        const Node* embedded = n.child(u"image_base64");
        // An embedded picture wins over a named one; without a name it is called "image_base64",
        // and that name is both its file name and its reference.
        if (embedded && !embedded->text.trimmed().isEmpty()) {
            const QByteArray bytes = QByteArray::fromBase64(embedded->text.toLatin1());
            const QString shown = name.isEmpty() ? QStringLiteral("image_base64") : name;
            if (bytes.size() > kMaxFileBytes) {
                q.notes.append(QStringLiteral("Bild „%1“ ist größer als 4 MB und entfällt").arg(shown.left(60)));
                return;
            }
            q.files.append({shown, bytes});
            q.imageRefs.append(shown);
        } else if (!name.isEmpty()) {
            q.imageRefs.append(name);
        }
    }

    static void answers(const Node& n, ImportedQuestion& q)
    {
        for (const Node* a : n.all(u"answer")) {
            ImportedAnswer answer;
            files(a, q);
            answer.text = plainOf(q, a, TextPlace::Answer, &answer.images);
            answer.fraction = fraction(*a);
            answer.feedback = plainOf(q, a->child(u"feedback"), TextPlace::Feedback);
            files(a->child(u"feedback"), q);
            // The tolerance is kept as a magnitude, so "-0.5" and "0.5" both give 0.5; a bad value
            // gives 0.
            if (const Node* tol = a->child(u"tolerance")) {
                bool ok = false;
                const double v = tol->text.trimmed().toDouble(&ok);
                answer.tolerance = ok && std::isfinite(v) ? std::abs(v) : 0;
            }
            q.answers.append(answer);
        }
    }

    // gapselect and ddwtos: "[[n]]" in the text names choice n as the right
    // one; the other choices of its group are offered with it.
    static QString choiceGaps(const Node& n, const QString& raw, ImportedQuestion& q)
    {
        struct Choice {
            QString text;
            QString group;
        };
        QList<Choice> choices;
        // gapselect holds its choices in <selectoption>, ddwtos in <dragbox>.
        const QString element = n.attribute(QStringLiteral("type")) == u"gapselect" ? QStringLiteral("selectoption") : QStringLiteral("dragbox");
        for (const Node* c : n.all(element)) {
            const Node* t = c->child(u"text");
            const Node* group = c->child(u"group");
            choices.append({keepText(q, htmlToPlain(withoutReserved(t ? t->text : QString())), TextPlace::Answer),
                            group ? group->text.trimmed() : QString()});
        }
        QString out;
        QSet<int> used;
        QList<int> gapChoice;
        qsizetype i = 0;
        while (i < raw.size()) {
            const qsizetype open = raw.indexOf(QStringLiteral("[["), i);
            if (open < 0) {
                out += raw.mid(i);
                break;
            }
            const qsizetype close = raw.indexOf(QStringLiteral("]]"), open + 2);
            bool ok = false;
            // At most six characters between the brackets are read as a number, so "[[12]]" gives
            // 12; anything else stays in the text as written.
            const int number = close > 0 && close - open <= 8 ? raw.mid(open + 2, close - open - 2).toInt(&ok) : 0;
            if (!ok) {
                // Only the "[[" is copied and the search goes on after it, so a later "[[1]]" is
                // still found.
                out += raw.mid(i, open + 2 - i);
                i = open + 2;
                continue;
            }
            out += raw.mid(i, open - i);
            i = close + 2;
            // A number outside the choices drops the gap from the text and makes the whole
            // question Unsupported.
            if (number < 1 || number > choices.size()) {
                q.notes.append(QStringLiteral("die Lücke [[%1]] nennt keine Auswahl").arg(number));
                q.kind = SourceKind::Unsupported;
                continue;
            }
            gapChoice.append(number);
            used.insert(number);
            // A marker is written only for gaps 1 to 254; gapChoice and the gap list still hold
            // every gap.
            if (gapChoice.size() < 0xFF)
                out += gapMarker(int(gapChoice.size()));
        }
        // Offered beside each filling: the choices of the same group that are no gap's filling.
        // With choices 1 "rot" and 2 "blau" in group 1 and the text "[[1]]", gap 1 is "rot" with
        // "blau" beside it.
        for (int g = 0; g < gapChoice.size(); ++g) {
            const Choice& right = choices[gapChoice[g] - 1];
            ImportedGap gap;
            gap.right = right.text;
            for (int k = 0; k < choices.size(); ++k) {
                if (!used.contains(k + 1) && choices[k].group == right.group)
                    gap.wrong.append(choices[k].text);
            }
            q.gaps.append(gap);
        }
        return out;
    }

    // Cloze: "{1:MULTICHOICE:=right#feedback~wrong}" and its kin in the text.
    static QString cloze(const QString& raw, ImportedQuestion& q)
    {
        QString out;
        qsizetype i = 0;
        while (i < raw.size()) {
            const qsizetype open = raw.indexOf(u'{', i);
            if (open < 0) {
                out += raw.mid(i);
                break;
            }
            qsizetype k = open + 1;
            // At most five digits may follow the "{".
            while (k < raw.size() && raw[k].isDigit() && k - open < 6)
                ++k;
            const qsizetype typeEnd = k < raw.size() && raw[k] == u':' ? raw.indexOf(u':', k + 1) : -1;
            // Without a ":" right after the digits, or with a type name of 30 characters or more,
            // the "{" is plain text and only it is copied.
            if (typeEnd < 0 || typeEnd - k > 30) {
                out += raw.mid(i, open + 1 - i);
                i = open + 1;
                continue;
            }
            const QString type = raw.mid(k + 1, typeEnd - k - 1).toUpper();
            // The end: the first "}" that is not escaped.
            qsizetype close = typeEnd + 1;
            // A "}" right after a backslash is part of the body; close - 1 is never before
            // typeEnd.
            while (close < raw.size() && !(raw[close] == u'}' && raw[close - 1] != u'\\'))
                ++close;
            if (close >= raw.size()) {
                // With no closing brace the rest of the text is kept as written.
                out += raw.mid(i);
                break;
            }
            out += raw.mid(i, open - i);
            const QString body = raw.mid(typeEnd + 1, close - typeEnd - 1);
            // From here on the whole braced span is out of the text, so a gap that is refused
            // below leaves no trace in it.
            i = close + 1;
            const bool choice = type == u"MULTICHOICE" || type == u"MC" || type.startsWith(QStringLiteral("MULTICHOICE_"))
                || type == u"MCV" || type == u"MCH" || type == u"MCS" || type == u"MCVS" || type == u"MCHS";
            if (!choice) {
                q.notes.append(QStringLiteral("die Lücke vom Typ %1 lässt sich nicht übernehmen (nur Auswahllücken)").arg(type.left(30)));
                q.kind = SourceKind::Unsupported;
                continue;
            }
            QList<ImportedAnswer> choices;
            for (const QString& option : splitCloze(body)) {
                QString t = option;
                const bool right = t.startsWith(u'=');
                if (right || t.startsWith(u'~'))
                    t = t.mid(1);
                double weight = right ? 100 : 0;
                // A "%50%" prefix sets the weight and overrides the "=" or "~"; "=%50%Rom" has
                // weight 50. A weight that does not parse counts as 0.
                if (t.startsWith(u'%')) {
                    const qsizetype end = t.indexOf(u'%', 1);
                    if (end > 0) {
                        weight = t.mid(1, end - 1).toDouble();
                        t = t.mid(end + 1);
                    }
                }
                // The feedback follows the first "#" that is not escaped.
                qsizetype hash = -1;
                for (qsizetype c = 0; c < t.size() && hash < 0; ++c) {
                    // A backslash skips the character after it, so "\\#" stays in the answer text.
                    if (t[c] == u'\\')
                        ++c;
                    else if (t[c] == u'#')
                        hash = c;
                }
                ImportedAnswer choice;
                choice.text = keepText(q, htmlToPlain(unescapeCloze(hash >= 0 ? t.left(hash) : t)), TextPlace::Answer);
                choice.fraction = weight;
                if (hash >= 0)
                    choice.feedback = keepText(q, htmlToPlain(unescapeCloze(t.mid(hash + 1))), TextPlace::Feedback);
                choices.append(choice);
            }
            // gapOf takes the first full-credit choice as the filling; without one the gap is
            // refused, as in "{1:MC:%50%a~b}".
            const ImportedGap gap = gapOf(choices);
            if (gap.right.isEmpty()) {
                q.notes.append(QStringLiteral("eine Lücke hat keine ganz richtige Antwort"));
                q.kind = SourceKind::Unsupported;
                continue;
            }
            q.gaps.append(gap);
            if (q.gaps.size() < 0xFF)
                out += gapMarker(int(q.gaps.size()));
        }
        return out;
    }

    static QStringList splitCloze(const QString& body)
    {
        QStringList parts;
        QString current;
        for (qsizetype i = 0; i < body.size(); ++i) {
            // An escaped character is kept with its backslash, so "\\~" does not split;
            // unescapeCloze removes the backslashes later.
            if (body[i] == u'\\' && i + 1 < body.size()) {
                current += body[i];
                current += body[++i];
            } else if (body[i] == u'~') {
                parts.append(current);
                current.clear();
            } else {
                current += body[i];
            }
        }
        parts.append(current);
        // Empty options, as from "~~", are dropped.
        parts.removeIf([](const QString& s) { return s.trimmed().isEmpty(); });
        return parts;
    }

    static QString unescapeCloze(const QString& s)
    {
        QString out;
        for (qsizetype i = 0; i < s.size(); ++i) {
            // A trailing lone backslash is kept as it is.
            if (s[i] == u'\\' && i + 1 < s.size())
                ++i;
            out += s[i];
        }
        return out;
    }

    QXmlStreamReader m_xml;
    ParseResult m_result;
    int m_elements = 0; // in the question being read
    QString m_limit;
};

} // namespace

ParseResult parseMoodleXml(const QByteArray& bytes)
{
    // A file over the limit gives no questions, only the message.
    if (bytes.size() > kMaxMoodleXmlBytes) {
        ParseResult r;
        r.messages.append(QStringLiteral("die Datei ist größer als %1 MB, die Grenze für Moodle XML").arg(kMaxMoodleXmlBytes / 1024 / 1024));
        return r;
    }
    return Reader(bytes).run();
}

} // namespace wk::import
