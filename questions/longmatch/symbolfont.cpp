/*
 * Finds a font file that can draw every symbol of the secret writing and registers it with the
 * application. symbolFontFile walks the list given to setSymbolFontFiles, or the default
 * candidates when that list is empty, and returns the first file whose cached family is not empty.
 * symbolFontFamily returns that family. Each file is probed and registered at most once per
 * process, and a failed probe is cached as well.
 */
#include "symbolfont.h"

#include "longmatchlogic.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QRawFont>

namespace wk {

namespace {

QStringList& overrideFiles()
{
    // Empty means no override: symbolFontFile then falls back to defaultSymbolFontFiles.
    static QStringList files;
    return files;
}

// A font file is added to the program once; later look-ups reuse it. A
// file counts only when it draws every symbol of the code itself.
QString loadFont(const QString& file)
{
    // Maps a file to its family; an empty family marks a file that is missing, invalid or short of
    // a symbol, so it is not probed again.
    static QHash<QString, QString> loaded;
    auto it = loaded.find(file);
    if (it == loaded.end()) {
        QString family;
        if (QFile::exists(file)) {
            const QRawFont raw(file, 12);
            bool complete = raw.isValid();
            const QString symbols = secretWriting(secretWritingAlphabet());
            for (QChar c : symbols)
                complete = complete && raw.supportsCharacter(c);
            // Only a complete font is registered; addApplicationFont returns -1 on failure, which
            // leaves the family empty like an incomplete font.
            const int id = complete ? QFontDatabase::addApplicationFont(file) : -1;
            family = id < 0 ? QString() : QFontDatabase::applicationFontFamilies(id).value(0);
        }
        it = loaded.insert(file, family);
    }
    return *it;
}

} // namespace

QStringList defaultSymbolFontFiles()
{
    QStringList files;
    const QString chosen = qEnvironmentVariable("WINKORA_SYMBOL_FONT");
    if (!chosen.isEmpty())
        files << chosen;
    files << QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
          << QStringLiteral("/usr/local/share/fonts/truetype/dejavu/DejaVuSans.ttf")
          << QStringLiteral("C:/Windows/Fonts/DejaVuSans.ttf");
    return files;
}

void setSymbolFontFiles(const QStringList& files)
{
    overrideFiles() = files;
}

QString symbolFontFile()
{
    const QStringList files = overrideFiles().isEmpty() ? defaultSymbolFontFiles() : overrideFiles();
    for (const QString& file : files) {
        if (!loadFont(file).isEmpty())
            return file;
    }
    return {};
}

QString symbolFontFamily()
{
    const QString file = symbolFontFile();
    return file.isEmpty() ? QString() : loadFont(file);
}

} // namespace wk
