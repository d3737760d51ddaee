/*
 * Turns question text written as HTML or Markdown into plain text, collecting image, link and
 * media references into a PlainText along the way. Both converters end in tidyPlain, which evens
 * out line ends and blank lines. keepText then moves a PlainText's references into an
 * ImportedQuestion, either as media, as caller-supplied images or as German notes naming where the
 * text stood. Entities are decoded through one name table that is built on first use and shared by
 * decodeEntity, decodeEntities, htmlToPlain and looksLikeHtml. gapOf sorts answer choices into a
 * gap by their fraction, and questionLabel names a question for those notes.
 */
#include "htmltext.h"

#include "importedquestion.h"

#include <QHash>
#include <QRegularExpression>

namespace wk::import {

namespace {

// The Latin-1 entities in code order from U+00A0 on.
constexpr const char* kLatin1Entities[96] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

// Built once on first call and shared afterwards. Names are matched case-sensitively, so "Alpha"
// and "alpha" are separate keys with separate code points.
const QHash<QString, char32_t>& entities()
{
    static const QHash<QString, char32_t> table = [] {
        QHash<QString, char32_t> t;
        // Index k maps to U+00A0 + k, so the first name maps to U+00A0 and index 9 maps to U+00A9.
        for (int k = 0; k < 96; ++k)
            t.insert(QString::fromLatin1(kLatin1Entities[k]), char32_t(0xA0 + k));
        const std::pair<const char*, char32_t> more[] = {
            {"amp", u'&'},       {"lt", u'<'},        {"gt", u'>'},        {"quot", u'"'},     {"apos", u'\''},
            {"ndash", 0x2013},   {"mdash", 0x2014},   {"lsquo", 0x2018},   {"rsquo", 0x2019},  {"sbquo", 0x201A},
            {"ldquo", 0x201C},   {"rdquo", 0x201D},   {"bdquo", 0x201E},   {"hellip", 0x2026}, {"euro", 0x20AC},
            {"bull", 0x2022},    {"trade", 0x2122},   {"minus", 0x2212},   {"lsaquo", 0x2039}, {"rsaquo", 0x203A},
            {"dagger", 0x2020},  {"Dagger", 0x2021},  {"permil", 0x2030},  {"OElig", 0x152},   {"oelig", 0x153},
            {"Scaron", 0x160},   {"scaron", 0x161},   {"Yuml", 0x178},     {"fnof", 0x192},    {"circ", 0x2C6},
            {"tilde", 0x2DC},    {"thinsp", 0x2009},  {"ensp", 0x2002},    {"emsp", 0x2003},   {"le", 0x2264},
            {"ge", 0x2265},      {"ne", 0x2260},      {"pi", 0x3C0},       {"alpha", 0x3B1},   {"beta", 0x3B2},
            {"gamma", 0x3B3},    {"delta", 0x3B4},    {"ang", 0x2220},     {"perp", 0x22A5},   {"asymp", 0x2248},
            {"infin", 0x221E},   {"radic", 0x221A},   {"sdot", 0x22C5},    {"zwnj", 0x200C},   {"zwj", 0x200D}};
        // QHash::insert replaces an existing key. A name that appears again later, such as "alpha"
        // from the Greek loop, keeps the last value inserted, and here that value is the same.
        for (const auto& [name, code] : more)
            t.insert(QString::fromLatin1(name), code);
        // The rest of HTML 4's symbols: Greek letters, arrows, mathematics.
        const char* greek[] = {"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "Eta", "Theta", "Iota", "Kappa",
                               "Lambda", "Mu", "Nu", "Xi", "Omicron", "Pi", "Rho", nullptr, "Sigma", "Tau",
                               "Upsilon", "Phi", "Chi", "Psi", "Omega"};
        // Capitals run from U+0391 and small letters from U+03B1 by the same index. For k = 0,
        // "Alpha" gives 0x391 and "alpha" gives 0x3B1. The nullptr slot keeps later indexes
        // aligned while adding no name for that position.
        for (int k = 0; k < 25; ++k) {
            if (!greek[k])
                continue;
            const QString capital = QString::fromLatin1(greek[k]);
            t.insert(capital, char32_t(0x391 + k));
            t.insert(capital.left(1).toLower() + capital.mid(1), char32_t(0x3B1 + k));
        }
        const std::pair<const char*, char32_t> symbols[] = {
            {"sigmaf", 0x3C2},  {"thetasym", 0x3D1}, {"upsih", 0x3D2},  {"piv", 0x3D6},    {"prime", 0x2032},
            {"Prime", 0x2033},  {"oline", 0x203E},   {"frasl", 0x2044}, {"weierp", 0x2118}, {"image", 0x2111},
            {"real", 0x211C},   {"alefsym", 0x2135}, {"larr", 0x2190},  {"uarr", 0x2191},  {"rarr", 0x2192},
            {"darr", 0x2193},   {"harr", 0x2194},    {"crarr", 0x21B5}, {"lArr", 0x21D0},  {"uArr", 0x21D1},
            {"rArr", 0x21D2},   {"dArr", 0x21D3},    {"hArr", 0x21D4},  {"forall", 0x2200}, {"part", 0x2202},
            {"exist", 0x2203},  {"empty", 0x2205},   {"nabla", 0x2207}, {"isin", 0x2208},  {"notin", 0x2209},
            {"ni", 0x220B},     {"prod", 0x220F},    {"sum", 0x2211},   {"lowast", 0x2217}, {"prop", 0x221D},
            {"and", 0x2227},    {"or", 0x2228},      {"cap", 0x2229},   {"cup", 0x222A},   {"int", 0x222B},
            {"there4", 0x2234}, {"sim", 0x223C},     {"cong", 0x2245},  {"equiv", 0x2261}, {"sub", 0x2282},
            {"sup", 0x2283},    {"nsub", 0x2284},    {"sube", 0x2286},  {"supe", 0x2287},  {"oplus", 0x2295},
            {"otimes", 0x2297}, {"lceil", 0x2308},   {"rceil", 0x2309}, {"lfloor", 0x230A}, {"rfloor", 0x230B},
            {"lang", 0x2329},   {"rang", 0x232A},    {"loz", 0x25CA},   {"spades", 0x2660}, {"clubs", 0x2663},
            {"hearts", 0x2665}, {"diams", 0x2666},   {"lrm", 0x200E},   {"rlm", 0x200F}};
        for (const auto& [name, code] : symbols)
            t.insert(QString::fromLatin1(name), code);
        return t;
    }();
    return table;
}

QString fromCodePoint(char32_t code)
{
    // Zero, values past the Unicode range and lone surrogate values all become U+FFFD, so a
    // numeric entity can never produce an invalid QString.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return QString(QChar(0xFFFD));
    return QString::fromUcs4(&code, 1);
}

// Raised text as plain text: "cm²" where the course's code page has the
// raised digit (¹, ² and ³), else "x^4", as one writes it without them.
QString superscript(QStringView raised)
{
    // Empty or whitespace-only raised text is returned unchanged, so an empty <sup></sup> adds
    // nothing.
    if (raised.trimmed().isEmpty())
        return raised.toString();
    QString out;
    for (QChar c : raised) {
        // Each digit 1, 2 and 3 becomes its raised form: "2" gives "²" and "13" gives "¹³". The
        // first other character returns the whole text in caret form: "4" gives "^4", while "n+1"
        // and "12a" give "^(n+1)" and "^(12a)".
        if (c == u'1')
            out += QChar(0xB9);
        else if (c == u'2')
            out += QChar(0xB2);
        else if (c == u'3')
            out += QChar(0xB3);
        else
            return u'^' + (raised.size() == 1 ? raised.toString() : u'(' + raised.toString() + u')');
    }
    return out;
}

// Only ASCII whitespace counts here. A no-break space is not blank, which lets htmlToPlain keep
// &nbsp; as a character.
bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

// Tags that end a line before and after them.
bool isBlockTag(const QString& name)
{
    static const QStringList blocks = {
        QStringLiteral("p"),    QStringLiteral("div"),   QStringLiteral("li"),         QStringLiteral("ul"),
        QStringLiteral("ol"),   QStringLiteral("tr"),    QStringLiteral("table"),      QStringLiteral("h1"),
        QStringLiteral("h2"),   QStringLiteral("h3"),    QStringLiteral("h4"),         QStringLiteral("h5"),
        QStringLiteral("h6"),   QStringLiteral("pre"),   QStringLiteral("blockquote"), QStringLiteral("hr"),
        QStringLiteral("dl"),   QStringLiteral("dt"),    QStringLiteral("dd"),         QStringLiteral("section"),
        QStringLiteral("center"), QStringLiteral("figure")};
    // The name must already be lower-case, as htmlToPlain makes it.
    return blocks.contains(name);
}

// Entities only, for attribute values (no tags there).
QString decodeEntities(QStringView s)
{
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'&') {
            const qsizetype semi = s.indexOf(u';', i + 1);
            // An entity body may hold at most 12 characters, the same limit decodeEntity checks.
            // In "&amp;" at i = 0 the semicolon is at 4 and the body is "amp". A longer or unknown
            // body leaves the '&' as text.
            if (semi > i + 1 && semi - i <= 13) {
                if (const auto decoded = decodeEntity(s.mid(i + 1, semi - i - 1))) {
                    out += *decoded;
                    i = semi;
                    continue;
                }
            }
        }
        out += s[i];
    }
    return out;
}

// The value of attribute `name` in the inside of a tag ("img src=..."), with
// its entities decoded.
QString attribute(QStringView tag, QStringView name)
{
    // Scans key/value pairs from left to right and returns the first key that matches
    // case-insensitively. A key without '=' has an empty value. A quoted value without its closing
    // quote runs to the end of the tag, and an unquoted value ends at the next blank.
    qsizetype i = 0;
    // Skip the tag name.
    while (i < tag.size() && !isBlank(tag[i]))
        ++i;
    while (i < tag.size()) {
        while (i < tag.size() && (isBlank(tag[i]) || tag[i] == u'/'))
            ++i;
        const qsizetype start = i;
        while (i < tag.size() && !isBlank(tag[i]) && tag[i] != u'=' && tag[i] != u'/')
            ++i;
        const QStringView key = tag.mid(start, i - start);
        while (i < tag.size() && isBlank(tag[i]))
            ++i;
        QStringView value;
        if (i < tag.size() && tag[i] == u'=') {
            ++i;
            while (i < tag.size() && isBlank(tag[i]))
                ++i;
            if (i < tag.size() && (tag[i] == u'"' || tag[i] == u'\'')) {
                const QChar quote = tag[i++];
                const qsizetype end = tag.indexOf(quote, i);
                const qsizetype stop = end < 0 ? tag.size() : end;
                value = tag.mid(i, stop - i);
                i = stop + 1;
            } else {
                const qsizetype vstart = i;
                while (i < tag.size() && !isBlank(tag[i]))
                    ++i;
                value = tag.mid(vstart, i - vstart);
            }
        }
        // This branch is taken only when nothing was read this round, for example at the end of
        // the tag. Stepping past that character ensures the outer loop always moves forward.
        if (key.isEmpty() && i == start) {
            ++i; // a stray character; never loop on it
            continue;
        }
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return decodeEntities(value);
    }
    return {};
}

// Sound and video a question may depend on, by the file's ending.
bool isMediaFile(const QString& ref)
{
    static const QStringList endings = {
        QStringLiteral("mp3"), QStringLiteral("wav"), QStringLiteral("ogg"),  QStringLiteral("oga"),
        QStringLiteral("m4a"), QStringLiteral("aac"), QStringLiteral("flac"), QStringLiteral("wma"),
        QStringLiteral("mid"), QStringLiteral("midi"), QStringLiteral("mp4"), QStringLiteral("m4v"),
        QStringLiteral("webm"), QStringLiteral("ogv"), QStringLiteral("avi"), QStringLiteral("mov"),
        QStringLiteral("wmv"), QStringLiteral("flv"), QStringLiteral("mpg"), QStringLiteral("mpeg")};
    // Drops any query and fragment before reading the ending, so "clip.MP3?t=5" counts as media. A
    // bare "mp3" without a dot does not.
    QString path = ref.section(u'?', 0, 0).section(u'#', 0, 0);
    return endings.contains(path.section(u'.', -1).toLower()) && path.contains(u'.');
}

bool isMediaTag(const QString& name)
{
    return name == u"audio" || name == u"video" || name == u"source" || name == u"embed" || name == u"object"
        || name == u"iframe" || name == u"track";
}

} // namespace

bool looksLikeHtml(QStringView text)
{
    static const QRegularExpression tag(
        QStringLiteral("<(/?)(p|br|div|span|b|i|u|s|strong|em|img|a|sub|sup|ul|ol|li|table|tr|td|th|h[1-6]|font|pre|"
                       "code|hr|audio|video|iframe|source|center|blockquote|small|big|strike|tt)(\\s[^<>]*)?/?>"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression entity(QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[a-zA-Z]{2,8});"));
    const QString s = text.toString();
    // A known tag name alone is enough, while "a < b" is not a tag. An entity counts only if
    // decodeEntity knows it, so "&amp;" makes text HTML but "&foo;" does not.
    if (tag.match(s).hasMatch())
        return true;
    for (auto it = entity.globalMatch(s); it.hasNext();) {
        if (decodeEntity(it.next().captured(1)))
            return true;
    }
    return false;
}

PlainText markdownToPlain(QStringView text)
{
    PlainText out;
    // Works line by line. Quote markers, heading hashes and "*" or "+" bullets are removed or
    // normalised first. Image targets are then collected, link targets are split into media and
    // links, and code, strong and emphasis markers are stripped, keeping their inner text.
    static const QRegularExpression image(QStringLiteral("!\\[([^\\]]*)\\]\\(([^)\\s]*)[^)]*\\)"));
    static const QRegularExpression link(QStringLiteral("\\[([^\\]]*)\\]\\(([^)\\s]*)[^)]*\\)"));
    static const QRegularExpression strong(QStringLiteral("(\\*\\*|__)(\\S(?:.*?\\S)?)\\1"));
    static const QRegularExpression emphasis(QStringLiteral("(^|[^\\w*])([*_])(\\S(?:.*?\\S)?)\\2(?=[^\\w*]|$)"));
    static const QRegularExpression code(QStringLiteral("`([^`]*)`"));
    QStringList lines;
    for (QString line : text.toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n')) {
        QString t = line.trimmed();
        while (t.startsWith(u'>'))
            t = t.mid(1).trimmed();
        // Only one to six hashes followed by a space, or by the end of the line, make a heading,
        // so "#5" stays as written.
        if (t.startsWith(u'#')) {
            qsizetype k = 0;
            while (k < t.size() && t[k] == u'#')
                ++k;
            if (k <= 6 && (k == t.size() || t[k] == u' '))
                t = t.mid(k).trimmed();
        }
        if (t.size() > 1 && (t[0] == u'*' || t[0] == u'+') && t[1] == u' ')
            t = QStringLiteral("- ") + t.mid(2).trimmed();
        for (auto it = image.globalMatch(t); it.hasNext();)
            out.images.append(it.next().captured(2));
        // Images must be removed before links are matched, because the link pattern would
        // otherwise also match the "[alt](src)" part of "![alt](src)".
        t.replace(image, QString());
        for (auto it = link.globalMatch(t); it.hasNext();) {
            // The target stops at the first whitespace, so a title such as "(a.mp3 \"Title\")"
            // yields "a.mp3".
            const QString target = it.next().captured(2);
            (isMediaFile(target) ? out.media : out.links).append(target);
        }
        t.replace(link, QStringLiteral("\\1"));
        t.replace(code, QStringLiteral("\\1"));
        t.replace(strong, QStringLiteral("\\2"));
        // Group 1 keeps the character before the marker, so "a *b* c" becomes "a b c". Markers
        // inside a word, such as in snake_case, are left alone.
        t.replace(emphasis, QStringLiteral("\\1\\3"));
        lines.append(t);
    }
    out.text = tidyPlain(lines.join(u'\n'));
    return out;
}

std::optional<QString> decodeEntity(QStringView body)
{
    if (body.isEmpty() || body.size() > 12)
        return std::nullopt;
    // "#65" and "#x41" both give "A". A body like "#x" or "#12a" fails toUInt and yields nullopt,
    // so the caller keeps the text literally. "#0" becomes U+FFFD.
    if (body[0] == u'#') {
        bool ok = false;
        uint code = 0;
        if (body.size() > 1 && (body[1] == u'x' || body[1] == u'X'))
            code = body.mid(2).toUInt(&ok, 16);
        else
            code = body.mid(1).toUInt(&ok, 10);
        if (!ok)
            return std::nullopt;
        return fromCodePoint(code);
    }
    const auto it = entities().constFind(body.toString());
    if (it == entities().constEnd())
        return std::nullopt;
    return fromCodePoint(*it);
}

QString withoutReserved(QString text)
{
    for (QChar& c : text) {
        // Control characters below 0x20, except newline, carriage return and tab, are replaced in
        // place with U+FFFD, as are characters isReservedChar reports. The length of the text
        // never changes.
        if (isReservedChar(c) || (c.unicode() < 0x20 && c != u'\n' && c != u'\r' && c != u'\t'))
            c = QChar(0xFFFD);
    }
    return text;
}

PlainText htmlToPlain(QStringView html)
{
    PlainText out;
    QString& t = out.text;
    t.reserve(html.size());
    // Runs of whitespace collapse into one pending space. put writes it only before visible text
    // that is not at the start of a line, so leading and doubled spaces never reach the output.
    bool pendingSpace = false;
    QString mediaWithoutSource;
    qsizetype superscriptFrom = -1; // where the text of an open <sup> begins
    // Unlike endLine, this always adds a line end, so "<br><br>" leaves an empty line behind.
    const auto lineBreak = [&] {
        pendingSpace = false;
        t.append(u'\n');
    };
    const auto endLine = [&] {
        pendingSpace = false;
        if (!t.isEmpty() && !t.endsWith(u'\n'))
            t.append(u'\n');
    };
    const auto put = [&](const QString& s) {
        if (pendingSpace && !t.isEmpty() && !t.endsWith(u'\n'))
            t.append(u' ');
        pendingSpace = false;
        t.append(s);
    };
    qsizetype i = 0;
    while (i < html.size()) {
        const QChar c = html[i];
        if (c == u'<') {
            if (html.mid(i, 4) == u"<!--") {
                const qsizetype end = html.indexOf(u"-->", i + 4);
                i = end < 0 ? html.size() : end + 3;
                continue;
            }
            const qsizetype end = html.indexOf(u'>', i + 1);
            const bool looksLikeTag = i + 1 < html.size()
                && (html[i + 1].isLetter() || html[i + 1] == u'/' || html[i + 1] == u'!' || html[i + 1] == u'?');
            // A '<' that is not followed by a letter, '/', '!' or '?', or that has no later '>',
            // is kept as text, so "a < b" survives.
            if (end < 0 || !looksLikeTag) {
                put(QStringLiteral("<"));
                ++i;
                continue;
            }
            // Everything up to the first '>' counts as the tag. The tag name is only its leading
            // letters and digits, lower-cased.
            const QStringView inside = html.mid(i + 1, end - i - 1);
            i = end + 1;
            const bool closing = inside.startsWith(u'/');
            qsizetype n = closing ? 1 : 0;
            const qsizetype nameStart = n;
            while (n < inside.size() && (inside[n].isLetterOrNumber()))
                ++n;
            const QString name = inside.mid(nameStart, n - nameStart).toString().toLower();
            if (!closing && (name == u"script" || name == u"style")) {
                // Their content is not text; skip to the closing tag.
                const QString close = QStringLiteral("</") + name;
                // The search ignores case. If the closing tag is missing, the rest of the input is
                // dropped.
                const qsizetype stop = html.indexOf(close, i, Qt::CaseInsensitive);
                if (stop < 0) {
                    i = html.size();
                } else {
                    const qsizetype gt = html.indexOf(u'>', stop);
                    i = gt < 0 ? html.size() : gt + 1;
                }
                continue;
            }
            if (name == u"br") {
                lineBreak();
            } else if (name == u"sup") {
                if (!closing) {
                    // Writes any pending space before marking the start, so the space stays
                    // outside the raised text and is not turned into a caret form.
                    if (pendingSpace)
                        put(QString());
                    superscriptFrom = t.size();
                } else if (superscriptFrom >= 0 && superscriptFrom <= t.size()) {
                    // On the closing tag, the text written since the opening tag is rewritten by
                    // superscript. "cm<sup>2</sup>" becomes "cm²" and "x<sup>n</sup>" becomes
                    // "x^n".
                    t = t.left(superscriptFrom) + superscript(QStringView(t).mid(superscriptFrom));
                    superscriptFrom = -1;
                }
            } else if (name == u"img" && !closing) {
                // The src value is appended even when it is empty or missing.
                out.images.append(attribute(inside, u"src"));
            } else if (name == u"a" && !closing) {
                const QString href = attribute(inside, u"href").trimmed();
                // Links that are only a fragment ("#top") or empty are ignored. Media files
                // reached through a link count as media, not as links.
                if (isMediaFile(href))
                    out.media.append(href);
                else if (!href.isEmpty() && !href.startsWith(u'#'))
                    out.links.append(href);
            } else if (isMediaTag(name) && !closing) {
                // For <object> the reference is read from "data"; for the other media tags it is
                // read from "src".
                const QString src = attribute(inside, name == u"object" ? u"data" : u"src").trimmed();
                if (!src.isEmpty())
                    out.media.append(src);
                else if (name == u"audio" || name == u"video")
                    mediaWithoutSource = QLatin1Char('<') + name + QLatin1Char('>');
            } else if (name == u"li" && !closing) {
                endLine();
                put(QStringLiteral("- "));
            } else if (name == u"td" || name == u"th") {
                // Table cells are separated by a single space rather than by a line end.
                pendingSpace = true;
            } else if (isBlockTag(name)) {
                endLine();
            }
            continue;
        }
        if (c == u'&') {
            const qsizetype semi = html.indexOf(u';', i + 1);
            if (semi > i + 1 && semi - i <= 13) {
                if (const auto decoded = decodeEntity(html.mid(i + 1, semi - i - 1))) {
                    // A no-break space is kept as a character, so it is never collapsed. Entities
                    // that decode to ASCII whitespace, such as "&#10;", only set the pending
                    // space.
                    if (*decoded == u"\u00A0")
                        put(*decoded);
                    else if (!decoded->isEmpty() && (isBlank(decoded->front())))
                        pendingSpace = true;
                    else
                        put(*decoded);
                    i = semi + 1;
                    continue;
                }
            }
            // An unknown or overlong entity keeps its '&' and continues with the next character,
            // so "&foo;" stays as written.
            put(QStringLiteral("&"));
            ++i;
            continue;
        }
        if (isBlank(c)) {
            pendingSpace = true;
            ++i;
            continue;
        }
        put(QString(c));
        ++i;
    }
    // Only one such placeholder is kept, and only when no real media reference was found.
    if (out.media.isEmpty() && !mediaWithoutSource.isEmpty())
        out.media.append(mediaWithoutSource);
    out.text = tidyPlain(out.text);
    return out;
}

QString tidyPlain(QStringView text)
{
    // Carriage returns become line ends and every line is trimmed. Leading empty lines are
    // dropped, runs of empty lines collapse to one and trailing empty lines are removed. For
    // example "\n\na\n\n\n b \n" becomes "a\n\nb".
    QString s = text.toString();
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    QStringList lines = s.split(u'\n');
    QStringList kept;
    int empty = 0;
    for (QString& line : lines) {
        line = line.trimmed();
        if (line.isEmpty()) {
            // The counter allows exactly one empty line between text lines, and none before the
            // first kept line.
            if (++empty > 1 || kept.isEmpty())
                continue;
        } else {
            empty = 0;
        }
        kept.append(line);
    }
    while (!kept.isEmpty() && kept.back().isEmpty())
        kept.removeLast();
    return kept.join(u'\n');
}

namespace {

QString shownReference(const QString& ref)
{
    // A data: URI is shown as the word "eingebettet" rather than by its content. Any other
    // reference is cut to 60 characters for notes.
    return ref.startsWith(QStringLiteral("data:"), Qt::CaseInsensitive) ? QStringLiteral("eingebettet") : ref.left(60);
}

// Returns a German phrase that is appended to notes. Each TextPlace value has its own case.
QString placeName(TextPlace place)
{
    switch (place) {
    case TextPlace::QuestionText: return QStringLiteral("im Fragetext");
    case TextPlace::Answer: return QStringLiteral("in einer Antwort");
    case TextPlace::Statement: return QStringLiteral("in einer Aussage");
    case TextPlace::Feedback: return QStringLiteral("in einer Rückmeldung");
    case TextPlace::GeneralFeedback: return QStringLiteral("in der allgemeinen Rückmeldung");
    case TextPlace::Hint: return QStringLiteral("in einem Hinweis");
    }
    return {};
}

} // namespace

// Links are always dropped, each with a note. Media is kept in q.media only from the question text
// and is noted elsewhere. Images go into images when the caller passes a list, and otherwise each
// one gets a note. The plain text is returned unchanged.
QString keepText(ImportedQuestion& q, const PlainText& plain, TextPlace place, QStringList* images)
{
    for (const QString& link : plain.links)
        q.notes.append(QStringLiteral("der Link „%1“ %2 entfällt, nur sein Text bleibt")
                           .arg(shownReference(link), placeName(place)));
    for (const QString& m : plain.media) {
        if (place == TextPlace::QuestionText)
            q.media.append(shownReference(m));
        else
            q.notes.append(QStringLiteral("Ton oder Video „%1“ %2 entfällt").arg(shownReference(m), placeName(place)));
    }
    if (images) {
        images->append(plain.images);
    } else {
        for (const QString& i : plain.images)
            q.notes.append(QStringLiteral("Bild „%1“ %2 entfällt").arg(shownReference(i), placeName(place)));
    }
    return plain.text;
}

ImportedGap gapOf(const QList<ImportedAnswer>& choices)
{
    ImportedGap gap;
    for (const ImportedAnswer& a : choices) {
        // Only the first choice with a fraction of 100 or more becomes right. Later full-credit
        // choices go into wrong and are also listed in alsoRight. With fractions 50, 100, 100 and
        // -10, the second choice is right; the first, third and fourth are wrong; the third is
        // also right; and the first is partial at 50. With no full-credit choice, right stays
        // empty.
        if (a.fraction >= 100 && gap.right.isEmpty()) {
            gap.right = a.text;
        } else {
            gap.wrong.append(a.text);
            if (a.fraction >= 100)
                gap.alsoRight.append(a.text);
            else if (a.fraction > 0)
                gap.partial.append({a.text, a.fraction});
        }
        // Feedback is recorded for every choice whose feedback is not blank, whichever list the
        // choice went to.
        if (!a.feedback.trimmed().isEmpty())
            gap.feedback.append({a.text, a.feedback});
    }
    return gap;
}

QString questionLabel(const ImportedQuestion& q)
{
    const QString name = q.name.trimmed().isEmpty() ? QStringLiteral("ohne Namen") : QStringLiteral("„%1“").arg(q.name.trimmed().left(60));
    return QStringLiteral("Zeile %1, Frage %2").arg(q.line).arg(name);
}

} // namespace wk::import
