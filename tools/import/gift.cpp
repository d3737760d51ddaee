/*
 * Reads a GIFT question bank into ImportedQuestion records and decides which character encoding a
 * bank's bytes are in. parseGift decodes the bytes with decodeBankText and evens out line endings.
 * It cuts the text into blocks at blank lines and hands each block, with its escapes replaced by
 * reserved characters, to BlockReader. BlockReader sorts the block by the shape of its brace part.
 * It fills the question and restores the escapes only when each text is finished through
 * finalPlain. Escapes must be protected before any splitting on "=", "~", "#", "->" or braces, so
 * that an escaped sign is never read as syntax.
 */
#include "gift.h"

#include "htmltext.h"

#include "cp1252.h"

#include <QStringDecoder>

namespace wk::import {

namespace {

// Escaped characters are replaced by reserved characters while the answer
// part is split, and put back in the texts.
constexpr char16_t kEscapeBase = 0xE000;
// The position of a character here is its offset from kEscapeBase: "\~" becomes U+E000, "\{"
// U+E003 and "\n" U+E007.
const QString kEscapable = QStringLiteral("~=#{}:\\n%-[]>");

// Only a backslash followed by one of kEscapable is replaced, and the backslash and the character
// go together. Any other backslash, including one at the very end, stays as it is. Example: "a\{b"
// becomes "a", U+E003, "b".
QString protectEscapes(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'\\' && i + 1 < s.size()) {
            const qsizetype k = kEscapable.indexOf(s[i + 1]);
            if (k >= 0) {
                out.append(QChar(char16_t(kEscapeBase + k)));
                ++i;
                continue;
            }
        }
        out.append(s[i]);
    }
    return out;
}

// The escaped "n" stands for a line break; in HTML it stays this reserved
// character until the tags are read, so that a break inside a tag cannot
// cut the tag in two.
const QChar kLineBreakEscape = QChar(char16_t(kEscapeBase + kEscapable.indexOf(u'n')));

// In HTML mode an escaped ">" becomes "&gt;", so the HTML reader takes it as text and not as the
// end of a tag. An escaped "n" stays reserved; finalPlain turns it into a line break once the tags
// are read.
QString restoreEscapes(const QString& s, bool html = false)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        const int k = c.unicode() - kEscapeBase;
        if (k >= 0 && k < kEscapable.size()) {
            if (kEscapable[k] == u'n')
                out.append(html ? kLineBreakEscape : QChar(u'\n'));
            else if (html && kEscapable[k] == u'>')
                out.append(QStringLiteral("&gt;"));
            else
                out.append(kEscapable[k]);
        } else {
            out.append(c);
        }
    }
    return out;
}

enum class Format { Html, Plain, Markdown };

// A format marker may open any text GIFT has: "[html]", "[moodle]",
// "[plain]" or "[markdown]". It is taken off and gives the text's format.
Format takeMarker(QString& s, Format format)
{
    // Without a leading "[" both the text and the format stay as they were. An unknown marker such
    // as "[b]", or a "[" with no "]", also leaves both untouched. A known marker replaces s with
    // the text after "]", without the leading white space.
    const QString t = s.trimmed();
    if (!t.startsWith(u'['))
        return format;
    const qsizetype end = t.indexOf(u']');
    const QString f = end > 0 ? t.mid(1, end - 1).toLower() : QString();
    if (f == u"html" || f == u"moodle")
        format = Format::Html;
    else if (f == u"plain")
        format = Format::Plain;
    else if (f == u"markdown")
        format = Format::Markdown;
    else
        return format;
    s = t.mid(end + 1);
    return format;
}

// Text as the teacher wrote it: marker taken off, escapes restored, HTML
// and markdown reduced.
PlainText finalPlain(const QString& raw, Format format)
{
    // Html is the default path: any format that is neither Plain nor Markdown is reduced as HTML.
    QString s = raw;
    format = takeMarker(s, format);
    s = s.trimmed();
    if (format == Format::Plain)
        return PlainText{tidyPlain(restoreEscapes(s)), {}, {}, {}};
    if (format == Format::Markdown)
        return markdownToPlain(restoreEscapes(s));
    PlainText plain = htmlToPlain(restoreEscapes(s, true));
    // The reserved line-break character is turned into "\n" only after the tags are read. It is
    // removed from picture references, where a break has no meaning.
    plain.text = tidyPlain(plain.text.replace(kLineBreakEscape, u'\n'));
    for (QString& i : plain.images)
        i.remove(kLineBreakEscape);
    return plain;
}

// Escapes are restored first, so "\-3" reads as -3. Infinite and NaN results are rejected like
// text that is no number.
std::optional<double> number(const QString& s)
{
    bool ok = false;
    const double v = restoreEscapes(s).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// One answer of the answer part: its sign ('=', '~'), weight and feedback.
struct Piece {
    QChar sign;
    QString text;
    std::optional<double> weight;
    QString feedback;
};

// Every "=" or "~" opens a new piece; escaped ones are reserved characters by now and do not
// split. White space before the first sign is skipped. Any other text there opens a piece with a
// null sign, which BlockReader::read rejects. Example: "=%50%Paris#close" gives sign "=", weight
// 50, text "Paris", feedback "close".
QList<Piece> splitAnswers(const QString& part)
{
    QList<Piece> pieces;
    for (qsizetype i = 0; i < part.size(); ++i) {
        const QChar c = part[i];
        if (c == u'=' || c == u'~') {
            pieces.append(Piece{c, {}, std::nullopt, {}});
            continue;
        }
        if (pieces.isEmpty()) {
            if (c.isSpace())
                continue;
            pieces.append(Piece{QChar(), {}, std::nullopt, {}});
        }
        pieces.back().text.append(c);
    }
    for (Piece& p : pieces) {
        QString t = p.text;
        // The first "#" splits off the feedback, so a later "#" stays in the feedback text.
        const qsizetype hash = t.indexOf(u'#');
        if (hash >= 0) {
            p.feedback = t.mid(hash + 1);
            t = t.left(hash);
        }
        // "%50%" is a weight; a "%" that opens no number is text.
        const QString lead = t.trimmed();
        if (lead.startsWith(u'%')) {
            const qsizetype close = lead.indexOf(u'%', 1);
            // "%abc%" or a "%" without a closing one is no weight, and the text keeps its "%".
            // Only when a weight is read does the text lose its leading white space.
            if (const auto weight = close > 0 ? number(lead.mid(1, close - 1)) : std::nullopt) {
                p.weight = weight;
                t = lead.mid(close + 1);
            }
        }
        p.text = t;
    }
    return pieces;
}

// Fills one ImportedQuestion, held by reference, from one block. m_format starts as the caller's
// default and is replaced by the block's own marker.
class BlockReader {
public:
    BlockReader(ImportedQuestion& q, Format format) : m_q(q), m_format(format) {}

    void read(const QString& protectedText)
    {
        QString s = protectedText.trimmed();
        if (s.startsWith(QStringLiteral("::"))) {
            const qsizetype end = s.indexOf(QStringLiteral("::"), 2);
            if (end < 0) {
                unsupported(QStringLiteral("GIFT"), QStringLiteral("der Fragename ist nicht mit „::“ geschlossen"));
                return;
            }
            m_q.name = tidyPlain(restoreEscapes(s.mid(2, end - 2))).simplified();
            s = s.mid(end + 2).trimmed();
        }
        // The question's marker is the format of all its texts that have
        // none of their own.
        m_format = takeMarker(s, m_format);
        // A block without an answer part is a description, and all of it is the text.
        const qsizetype open = s.indexOf(u'{');
        if (open < 0) {
            m_q.kind = SourceKind::Description;
            m_q.typeName = QStringLiteral("description");
            m_q.text = questionText(s);
            return;
        }
        // The first "}" after the "{" closes the part; escaped braces are reserved characters and
        // do not count.
        const qsizetype close = s.indexOf(u'}', open + 1);
        if (close < 0) {
            unsupported(QStringLiteral("GIFT"), QStringLiteral("der Antwortteil ist nicht mit „}“ geschlossen"));
            return;
        }
        if (s.indexOf(u'{', close + 1) >= 0) {
            unsupported(QStringLiteral("GIFT"), QStringLiteral("mehr als ein Antwortteil in geschweiften Klammern"));
            return;
        }
        const QString before = s.left(open);
        const QString after = s.mid(close + 1);
        QString part = s.mid(open + 1, close - open - 1);
        // General feedback after "####" is cut off before anything else, so its "#" characters are
        // not read as answer feedback.
        const qsizetype general = part.indexOf(QStringLiteral("####"));
        if (general >= 0) {
            m_q.generalFeedback = text(part.mid(general + 4), TextPlace::GeneralFeedback);
            part = part.left(general);
        }
        // Only a full stop or other punctuation after the braces ends the
        // sentence; anything else makes the braces a gap in the text.
        const bool missingWord = std::any_of(after.begin(), after.end(), [](QChar c) { return !c.isSpace() && !c.isPunct(); });
        // Without a gap, before and after are joined with no space: "Question {…}." gives
        // "Question.". With a gap only the part before is kept here; matching and gap questions
        // add the rest later.
        const QString whole = missingWord ? before : before.trimmed() + after.trimmed();
        const QString trimmed = part.trimmed();
        // "{}" is an essay, which is not taken over; it gets no note.
        if (trimmed.isEmpty()) {
            unsupported(QStringLiteral("essay"), {});
            return;
        }
        if (trimmed.startsWith(u'#')) {
            m_q.text = questionText(whole);
            if (missingWord)
                return unsupported(QStringLiteral("numerical"),
                                   QStringLiteral("eine Zahl als Lücke mitten im Text lässt sich nicht übernehmen"));
            numerical(trimmed.mid(1));
            return;
        }
        // The word before the first "#" decides true/false, so "T#wrong#right" and "FALSE" are
        // both recognised, in any case.
        const QString head = trimmed.section(u'#', 0, 0).trimmed().toUpper();
        if (head == u"T" || head == u"F" || head == u"TRUE" || head == u"FALSE") {
            m_q.text = questionText(whole);
            if (missingWord)
                return unsupported(QStringLiteral("truefalse"),
                                   QStringLiteral("Wahr/Falsch als Lücke mitten im Text lässt sich nicht übernehmen"));
            trueFalse(head.startsWith(u'T'), trimmed);
            return;
        }
        const QList<Piece> pieces = splitAnswers(trimmed);
        if (pieces.isEmpty() || std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.sign.isNull(); })) {
            unsupported(QStringLiteral("GIFT"), QStringLiteral("jede Antwort muss mit „=“ oder „~“ beginnen"));
            return;
        }
        // A matching question needs every piece to start with "=" and hold "->". An escaped "-" or
        // ">" is reserved and does not form an arrow. The statement keeps the question's format;
        // the answer is always read as plain text.
        const bool matching = std::all_of(pieces.begin(), pieces.end(), [](const Piece& p) {
            return p.sign == u'=' && p.text.contains(QStringLiteral("->"));
        });
        const bool allRight = std::all_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.sign == u'='; });
        if (matching) {
            m_q.text = questionText(whole);
            m_q.kind = SourceKind::Matching;
            m_q.typeName = QStringLiteral("matching");
            for (const Piece& p : pieces) {
                const qsizetype arrow = p.text.indexOf(QStringLiteral("->"));
                m_q.pairs.append({text(p.text.left(arrow), TextPlace::Statement), text(p.text.mid(arrow + 2), TextPlace::Answer, Format::Plain)});
            }
            if (missingWord) {
                m_q.notes.append(QStringLiteral("der Text nach den geschweiften Klammern wird angehängt"));
                m_q.text += u'\n' + questionText(after);
            }
            return;
        }
        // All "=" without arrows, as matching was ruled out, is a short answer; a piece without a
        // weight counts 100.
        if (allRight) {
            m_q.text = questionText(whole);
            if (missingWord)
                return unsupported(QStringLiteral("shortanswer"),
                                   QStringLiteral("eine Lücke zum Eintippen mitten im Text lässt sich nicht übernehmen"));
            m_q.kind = SourceKind::ShortAnswer;
            m_q.typeName = QStringLiteral("shortanswer");
            for (const Piece& p : pieces)
                m_q.answers.append({text(p.text, TextPlace::Answer, Format::Plain), p.weight.value_or(100),
                                    text(p.feedback, TextPlace::Feedback), 0, 0, false, {}});
            return;
        }
        QList<ImportedAnswer> answers;
        for (const Piece& p : pieces) {
            // Without a weight, "=" counts 100 and "~" counts 0; a weight such as "~%-50%"
            // overrides the sign.
            const double fraction = p.weight ? *p.weight : (p.sign == u'=' ? 100 : 0);
            ImportedAnswer a;
            const PlainText plain = finalPlain(p.text, m_format);
            a.text = keepText(m_q, plain, TextPlace::Answer, &a.images);
            a.fraction = fraction;
            a.feedback = text(p.feedback, TextPlace::Feedback);
            answers.append(a);
        }
        if (missingWord) {
            // The missing word: a text with one gap and its choices.
            m_q.kind = SourceKind::Gaps;
            m_q.typeName = QStringLiteral("multichoice");
            // Each picture collected for an answer of a gap becomes one note, since a gap choice
            // keeps none.
            for (const ImportedAnswer& a : answers)
                for (const QString& i : a.images)
                    m_q.notes.append(QStringLiteral("Bild „%1“ in einer Antwort entfällt").arg(i.left(60)));
            const ImportedGap gap = gapOf(answers);
            if (gap.right.isEmpty())
                return unsupported(QStringLiteral("multichoice"), QStringLiteral("die Lücke hat keine richtige Antwort"));
            m_q.gaps.append(gap);
            // The gap marker stands where the braces were, between the untouched text before and
            // after them.
            m_q.text = questionText(before + QString(gapMarker(1)) + after);
            return;
        }
        m_q.text = questionText(whole);
        m_q.kind = SourceKind::MultiChoice;
        m_q.typeName = QStringLiteral("multichoice");
        m_q.answers = answers;
        // By the format's rules an answer with full credit makes a single
        // choice, however many there are (any of them is right) and
        // whatever partial credit the others carry; only split credit
        // without a full one is multiple-answer.
        m_q.single = std::any_of(answers.begin(), answers.end(), [](const ImportedAnswer& a) { return a.fraction >= 100; });
    }

private:
    QString questionText(const QString& raw)
    {
        // Pictures of the question text are collected into m_q.imageRefs.
        return keepText(m_q, finalPlain(raw, m_format), TextPlace::QuestionText, &m_q.imageRefs);
    }
    QString text(const QString& raw, TextPlace place) { return text(raw, place, m_format); }
    QString text(const QString& raw, TextPlace place, Format format)
    {
        return keepText(m_q, finalPlain(raw, format), place);
    }

    // An empty reason adds no note, which the essay case uses.
    void unsupported(const QString& type, const QString& why)
    {
        m_q.kind = SourceKind::Unsupported;
        m_q.typeName = type;
        if (!why.isEmpty())
            m_q.notes.append(why);
    }

    // Feedback follows the answer a student picks. For "TRUE#a#b" the answer "true" gets 100 and
    // "b", "false" gets 0 and "a". For "FALSE#a#b" "true" gets 0 and "a", "false" gets 100 and
    // "b".
    void trueFalse(bool right, const QString& part)
    {
        m_q.kind = SourceKind::TrueFalse;
        m_q.typeName = QStringLiteral("truefalse");
        // {TRUE#feedback for a wrong answer#feedback for a right one}
        const QStringList parts = part.split(u'#');
        const QString wrongFeedback = parts.size() > 1 ? text(parts[1], TextPlace::Feedback) : QString();
        const QString rightFeedback = parts.size() > 2 ? text(parts[2], TextPlace::Feedback) : QString();
        m_q.answers.append({QStringLiteral("true"), right ? 100.0 : 0.0, right ? rightFeedback : wrongFeedback, 0, 0, false, {}});
        m_q.answers.append({QStringLiteral("false"), right ? 0.0 : 100.0, right ? wrongFeedback : rightFeedback, 0, 0, false, {}});
    }

    void numerical(const QString& part)
    {
        m_q.kind = SourceKind::Numerical;
        m_q.typeName = QStringLiteral("numerical");
        QList<Piece> pieces;
        // A single value written without signs, such as "{#3.14:0.01}", is read as one right
        // answer "=3.14:0.01". Parts with "=" or "~" are split as they stand.
        if (part.trimmed().startsWith(u'=') || part.contains(u'~'))
            pieces = splitAnswers(part);
        else
            pieces = splitAnswers(QStringLiteral("=") + part);
        for (const Piece& p : pieces) {
            ImportedAnswer a;
            // A "~" answer counts 0 whatever weight it carries.
            a.fraction = p.sign == u'~' ? 0 : p.weight.value_or(100);
            a.feedback = text(p.feedback, TextPlace::Feedback);
            const QString t = restoreEscapes(p.text).trimmed();
            std::optional<double> v;
            std::optional<double> tol = 0.0;
            // "2..4" gives value 3 with tolerance 1, and "3.14:0.01" gives value 3.14 with
            // tolerance 0.01. A ".." or ":" at the very start is not taken as a separator. A range
            // whose low end exceeds its high end leaves no value, so the answer is dropped.
            if (const qsizetype range = t.indexOf(QStringLiteral("..")); range > 0) {
                const auto low = number(t.left(range));
                const auto high = number(t.mid(range + 2));
                if (low && high && *low <= *high) {
                    v = (*low + *high) / 2;
                    tol = (*high - *low) / 2;
                }
            } else if (const qsizetype colon = t.indexOf(u':'); colon > 0) {
                v = number(t.left(colon));
                tol = number(t.mid(colon + 1));
            } else {
                v = number(t);
            }
            // A failed number, a failed tolerance or a negative tolerance drops only this answer,
            // with a note naming up to 40 characters of it.
            if (!v || !tol || *tol < 0) {
                m_q.notes.append(QStringLiteral("„%1“ ist keine Zahl mit Toleranz, die Antwort entfällt").arg(t.left(40)));
                continue;
            }
            a.isNumber = true;
            a.value = *v;
            a.tolerance = *tol;
            // Fifteen significant digits keep a value such as 3.14 as "3.14" and not as a long
            // binary expansion.
            a.text = QString::number(*v, 'g', 15);
            m_q.answers.append(a);
        }
    }

    ImportedQuestion& m_q;
    Format m_format;
};

} // namespace

namespace {

// UTF-16 by its byte order mark, or by the zero bytes that every Latin
// letter brings in one half of its pair.
std::optional<QStringDecoder::Encoding> utf16(const QByteArray& bytes)
{
    // A byte order mark decides at once.
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder::Utf16LE;
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder::Utf16BE;
    // Up to the first 4096 bytes are sampled, rounded down to an even count so bytes pair up.
    // Under four bytes no guess is made.
    const qsizetype sample = std::min<qsizetype>(bytes.size(), 4096) & ~qsizetype(1);
    if (sample < 4)
        return std::nullopt;
    qsizetype zeroEven = 0;
    qsizetype zeroOdd = 0;
    for (qsizetype i = 0; i < sample; ++i)
        (i % 2 ? zeroOdd : zeroEven) += bytes[i] == 0 ? 1 : 0;
    const qsizetype pairs = sample / 2;
    // Little-endian when at least half the pairs have a zero odd byte and the even zeros are at
    // most an eighth of those. Example: "A\0B\0" has 2 pairs, 2 odd zeros and 0 even zeros, so it
    // is read as UTF-16LE.
    if (zeroOdd * 2 >= pairs && zeroEven * 8 <= zeroOdd)
        return QStringDecoder::Utf16LE;
    if (zeroEven * 2 >= pairs && zeroOdd * 8 <= zeroEven)
        return QStringDecoder::Utf16BE;
    return std::nullopt;
}

// The length of the UTF-8 sequence at `i`, 0 when the byte opens none.
int utf8Sequence(const QByteArray& b, qsizetype i)
{
    // Reads past the end give 0, which fails the continuation test, so a sequence cut off by the
    // end of the data counts as stray.
    const auto at = [&](qsizetype k) { return k < b.size() ? uchar(b[k]) : 0; };
    const uchar c = at(i);
    if (c < 0x80)
        return 1;
    const auto cont = [&](qsizetype k) { return (at(k) & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF)
        return cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        const uchar n = at(i + 1);
        // E0 must be followed by at least A0 to rule out overlong forms, and ED by less than A0 to
        // rule out surrogates. Likewise F0 needs at least 90 and F4 less than 90, keeping code
        // points up to U+10FFFF. C0, C1 and F5 and above open nothing.
        const bool ok = (c == 0xE0 ? n >= 0xA0 : true) && (c == 0xED ? n < 0xA0 : true);
        return ok && cont(i + 1) && cont(i + 2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const uchar n = at(i + 1);
        const bool ok = (c == 0xF0 ? n >= 0x90 : true) && (c == 0xF4 ? n < 0x90 : true);
        return ok && cont(i + 1) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    }
    return 0;
}

// At most this many lines are named in the note about stray bytes; any further lines are only
// counted.
constexpr int kMaxNamedLines = 10;

} // namespace

QString decodeBankText(const QByteArray& bytes, QStringList* messages)
{
    const auto say = [&](const QString& m) {
        if (messages)
            messages->append(m);
    };
    // UTF-16 invalid data is decoded anyway and reported once.
    if (const auto encoding = utf16(bytes)) {
        QStringDecoder decoder(*encoding);
        QString text = decoder(bytes);
        if (decoder.hasError())
            say(QStringLiteral("die Datei ist UTF-16 mit ungültigen Zeichen; sie werden durch „\uFFFD“ ersetzt"));
        return text;
    }
    // Count what is UTF-8 and what is not: a file saved on Windows in code
    // page 1252 has no UTF-8 sequence at all, a UTF-8 file with a pasted
    // word from elsewhere has many and a few stray bytes.
    qsizetype multiByte = 0;
    qsizetype stray = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        const int n = utf8Sequence(bytes, i);
        multiByte += n > 1 ? 1 : 0;
        stray += n == 0 ? 1 : 0;
        i += n > 0 ? n : 1;
    }
    if (stray == 0)
        return QString::fromUtf8(bytes);
    // Example: three umlauts saved as single code page 1252 bytes give 3 stray bytes and no
    // sequences, so the whole file is read as 1252. A tie between sequences and stray bytes takes
    // the mixed path below.
    if (multiByte < stray) {
        say(QStringLiteral("die Datei ist kein gültiges UTF-8 und wird als Windows-1252 gelesen"));
        return fromCp1252(bytes);
    }
    QString text;
    text.reserve(bytes.size());
    QStringList lines;
    int line = 1;
    int lastNamed = 0;
    int moreLines = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        const int n = utf8Sequence(bytes, i);
        if (n > 0) {
            text += QString::fromUtf8(bytes.constData() + i, n);
            // Line breaks are single ASCII bytes, so counting them only for valid sequences is
            // enough for the line numbers.
            line += bytes[i] == '\n' ? 1 : 0;
            i += n;
            continue;
        }
        const QChar c(cp1252ToUnicode(uchar(bytes[i])));
        text += c;
        ++i;
        // Each line is named once, with its first stray character, however many stray bytes it
        // has.
        if (line == lastNamed)
            continue;
        lastNamed = line;
        if (lines.size() < kMaxNamedLines)
            lines.append(QStringLiteral("Zeile %1 („%2“)").arg(line).arg(c));
        else
            ++moreLines;
    }
    QString where = lines.join(QStringLiteral(", "));
    if (moreLines > 0)
        where += QStringLiteral(" und %1 weitere Zeilen").arg(moreLines);
    const QString bytesText = stray == 1 ? QStringLiteral("ein Byte, das als Windows-1252 gelesen wird")
                                         : QStringLiteral("%1 Bytes, die als Windows-1252 gelesen werden").arg(stray);
    say(QStringLiteral("die Datei ist UTF-8 bis auf %1: %2").arg(bytesText, where));
    return text;
}

ParseResult parseGift(const QByteArray& bytes)
{
    ParseResult result;
    // UTF-16 takes two bytes for what UTF-8 writes in one.
    const qsizetype limit = utf16(bytes) ? 2 * kMaxGiftBytes : kMaxGiftBytes;
    if (bytes.size() > limit) {
        result.messages.append(QStringLiteral("die Datei ist größer als %1 MB, die Grenze für GIFT").arg(limit / 1024 / 1024));
        return result;
    }
    QString text = withoutReserved(decodeBankText(bytes, &result.messages));
    // A byte order mark left in the decoded text would otherwise begin the first block.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // CR LF is replaced before lone CR, so a Windows line end becomes one break and not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    const QStringList lines = text.split(u'\n');

    QString block;
    int blockLine = 0;
    // Ends the block collected so far. Blocks that are only white space give no question.
    const auto finish = [&] {
        if (block.trimmed().isEmpty()) {
            block.clear();
            return;
        }
        const QString trimmed = block.trimmed();
        if (trimmed.startsWith(QStringLiteral("$CATEGORY:"))) {
            const QString path = trimmed.mid(10).trimmed();
            // Only the first category is kept, and only its last path segment: "$CATEGORY:
            // $course$/Top/Lesson 1" gives "Lesson 1".
            if (result.category.isEmpty())
                result.category = path.section(u'/', -1).trimmed();
            // A category line may stand directly above a question.
            const qsizetype nl = trimmed.indexOf(u'\n');
            if (nl < 0) {
                block.clear();
                return;
            }
            // The part before the first line break holds no break, so this always counts the one
            // category line, moving the question's line number past it.
            const int skipped = int(trimmed.left(nl).count(u'\n')) + 1;
            block = trimmed.mid(nl + 1);
            blockLine += skipped;
        }
        ImportedQuestion q;
        q.line = blockLine;
        // The block is read as HTML unless a marker says otherwise, and only after its escapes are
        // protected.
        BlockReader(q, Format::Html).read(protectEscapes(block));
        result.questions.append(q);
        block.clear();
    };
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        const QString trimmed = line.trimmed();
        // A comment line is dropped without ending the block, so a comment between a question's
        // lines does not split it.
        if (trimmed.startsWith(QStringLiteral("//")))
            continue;
        if (trimmed.isEmpty()) {
            finish();
            continue;
        }
        if (block.isEmpty())
            blockLine = int(n + 1);
        block += line + u'\n';
    }
    // A last block with no blank line after it still becomes a question.
    finish();
    return result;
}

} // namespace wk::import
