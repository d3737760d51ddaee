/*
 * Report::add counts each line under its kind of problem, as kindOf reduces it. It keeps the first
 * kListedPerKind lines of each kind. The next line of that kind reserves one line in that place,
 * and every later one rewrites it with the running count in German digit grouping.
 */
#include "coursereport.h"

#include <QLocale>

namespace wk::course {

namespace {

// The problem of a line without where it was found: its part after the last
// ": " outside quotes, every quoted name shown as „…“.
QString kindOf(const QString& line)
{
    QString kind;
    int depth = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'„') {
            // Nested „ quotes open only one „…“, so "a.txt: Bild „x.png“ fehlt" gives "Bild „…“
            // fehlt".
            if (depth++ == 0)
                kind += QStringLiteral("„…");
            continue;
        }
        if (c == u'“' && depth > 0) {
            if (--depth == 0)
                kind += c;
            continue;
        }
        if (depth > 0)
            continue;
        // Each ": " outside quotes drops what came before, so only the part after the last one is
        // left.
        if (c == u':' && i + 1 < line.size() && line[i + 1] == u' ') {
            kind.clear();
            ++i;
            continue;
        }
        kind += c;
    }
    return kind;
}

} // namespace

void Report::add(QStringList& lines, Kinds& kinds, const QString& line)
{
    ++kinds.found;
    const QString text = kindOf(line);
    Kind& kind = kinds.byText[text];
    ++kind.met;
    if (kind.met <= kListedPerKind) {
        lines.append(line);
        return;
    }
    // Once set, countLine stays fixed, and later lines of other kinds go below it.
    if (kind.countLine < 0) {
        kind.countLine = lines.size();
        lines.append(QString());
    }
    static const QLocale german(QLocale::German);
    lines[kind.countLine] =
        QStringLiteral("… und %1 weitere gleiche Meldungen: %2").arg(german.toString(kind.met - kListedPerKind), text);
}

} // namespace wk::course
