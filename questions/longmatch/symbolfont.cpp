#include "symbolfont.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QRawFont>

namespace wk {

namespace {

QStringList& overrideFiles()
{
    static QStringList files;
    return files;
}

struct SymbolFont {
    QString family;
    QRawFont raw;
};

// A font file is added to the program once; later look-ups reuse it.
SymbolFont loadFont(const QString& file)
{
    static QHash<QString, SymbolFont> loaded;
    auto it = loaded.find(file);
    if (it == loaded.end()) {
        SymbolFont font;
        if (QFile::exists(file)) {
            const int id = QFontDatabase::addApplicationFont(file);
            font.family = id < 0 ? QString() : QFontDatabase::applicationFontFamilies(id).value(0);
            if (!font.family.isEmpty())
                font.raw = QRawFont(file, 12);
        }
        it = loaded.insert(file, font);
    }
    return *it;
}

// Wingdings first, then the other symbol fonts found beside it.
QList<SymbolFont> symbolFonts()
{
    const QStringList files = overrideFiles().isEmpty() ? defaultSymbolFontFiles() : overrideFiles();
    for (const QString& file : files) {
        const SymbolFont main = loadFont(file);
        if (main.family.isEmpty())
            continue;
        QList<SymbolFont> fonts{main};
        const QString dir = QFileInfo(file).absolutePath() + u'/';
        for (const char* sibling : {"webdings.ttf", "marlett.ttf", "symbol.ttf"}) {
            const SymbolFont more = loadFont(dir + QString::fromLatin1(sibling));
            if (!more.family.isEmpty())
                fonts << more;
        }
        return fonts;
    }
    return {};
}

bool hasGlyph(const QRawFont& font, char16_t c)
{
    // Symbol fonts keep their glyphs at U+F020..U+F0FF as well.
    return font.supportsCharacter(QChar(c)) || (c >= 0x20 && c <= 0xFF && font.supportsCharacter(QChar(0xF000 + c)));
}

} // namespace

QStringList defaultSymbolFontFiles()
{
    QStringList files;
    const QString chosen = qEnvironmentVariable("WINKORA_SYMBOL_FONT");
    if (!chosen.isEmpty())
        files << chosen;
    files << QStringLiteral("/usr/share/wine/fonts/wingding.ttf")
          << QStringLiteral("/usr/share/fonts/truetype/wine/wingding.ttf")
          << QStringLiteral("/usr/local/share/wine/fonts/wingding.ttf")
          << QStringLiteral("/opt/wine-stable/share/wine/fonts/wingding.ttf")
          << QStringLiteral("C:/Windows/Fonts/wingding.ttf");
    return files;
}

void setSymbolFontFiles(const QStringList& files)
{
    overrideFiles() = files;
}

QString symbolFontFamily()
{
    const QList<SymbolFont> fonts = symbolFonts();
    return fonts.isEmpty() ? QString() : fonts.first().family;
}

QStringList secretWritingFamilies()
{
    QStringList families;
    for (const SymbolFont& font : symbolFonts())
        families << font.family;
    return families;
}

QString secretWritingHtml(const QString& text)
{
    const QList<SymbolFont> fonts = symbolFonts();
    if (fonts.isEmpty())
        return {};
    QString html;
    QString open; // the family of the span being written
    auto span = [&](const QString& family) {
        if (family == open)
            return;
        if (!open.isEmpty())
            html += QStringLiteral("</span>");
        if (!family.isEmpty())
            html += QStringLiteral("<span style=\"font-family:'%1'\">").arg(family);
        open = family;
    };
    for (QChar ch : text) {
        char16_t c = ch.unicode();
        const QString plain = QString(ch).normalized(QString::NormalizationForm_D);
        QString family;
        for (char16_t candidate : {c, plain.at(0).unicode()}) {
            for (const SymbolFont& font : fonts) {
                if (hasGlyph(font.raw, candidate)) {
                    family = font.family;
                    c = candidate;
                    break;
                }
            }
            if (!family.isEmpty())
                break;
        }
        // A character no symbol font has stays as it is (a dash, a degree
        // sign), in the plain font.
        span(family.isEmpty() ? QStringLiteral("Arial") : family);
        if (c == u'\n')
            html += QStringLiteral("<br>");
        else
            html += QString(QChar(c)).toHtmlEscaped();
    }
    span(QString());
    return html;
}

} // namespace wk
