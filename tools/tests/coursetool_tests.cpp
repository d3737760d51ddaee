#include "coursetool.h"

#include "files.h"

#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wk::course;

namespace {

void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(wk::replaceFile(path, bytes)) << path.toStdString();
}

QMap<QString, QByteArray> allFiles(const QString& root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(root).relativeFilePath(path), *wk::readFile(path));
    }
    return files;
}

int run(const QStringList& args, QString* outText = nullptr, QString* errText = nullptr)
{
    QString o;
    QString e;
    QTextStream out(&o);
    QTextStream err(&e);
    const int code = runCourseTool(args, out, err);
    out.flush();
    err.flush();
    if (outText)
        *outText = o;
    if (errText)
        *errText = e;
    return code;
}

} // namespace

TEST(CourseTool, DemoCourseBuildsAndDumpsBackToTheSameBytes)
{
    QTemporaryDir dir;
    const QString first = dir.filePath("erst");
    const Report built = buildCourse(QStringLiteral(WINKORA_COURSE_SOURCE), first);
    ASSERT_TRUE(built.errors.isEmpty()) << built.errors.join('\n').toStdString();
    EXPECT_EQ(built.lessons, 6);
    const Report checked = checkCourse(first);
    EXPECT_TRUE(checked.errors.isEmpty()) << checked.errors.join('\n').toStdString();
    EXPECT_TRUE(checked.hints.isEmpty()) << checked.hints.join('\n').toStdString();

    // A teacher's way back: dump every file into a new source, build again.
    const QMap<QString, QByteArray> original = allFiles(first);
    const QString source = dir.filePath("quelle");
    for (auto it = original.begin(); it != original.end(); ++it) {
        const QString name = it.key();
        const QString upper = name.toUpper();
        if (upper.endsWith(".VEK")) {
            const DumpResult d = dumpFile(first + '/' + name);
            ASSERT_TRUE(d.error.isEmpty() && d.warnings.isEmpty()) << d.error.toStdString();
            put(source + '/' + QFileInfo(name).completeBaseName() + ".json", d.text);
        } else if (upper.endsWith(".ASC") || upper.endsWith(".LIS")) {
            const DumpResult d = dumpFile(first + '/' + name);
            ASSERT_TRUE(d.error.isEmpty()) << d.error.toStdString();
            put(source + '/' + name + ".utf8", d.text);
        } else if (upper.endsWith(".BMP") || upper.endsWith(".JPG") || upper.endsWith(".TXT")) {
            put(source + '/' + name, it.value());
        }
    }
    const QString second = dir.filePath("zweit");
    const Report rebuilt = buildCourse(source, second);
    ASSERT_TRUE(rebuilt.errors.isEmpty()) << rebuilt.errors.join('\n').toStdString();
    const QMap<QString, QByteArray> again = allFiles(second);
    EXPECT_EQ(again.keys(), original.keys());
    for (auto it = original.begin(); it != original.end(); ++it)
        EXPECT_TRUE(again.value(it.key()) == it.value()) << it.key().toStdString();
}

TEST(CourseTool, CheckNamesFileAndFieldOfEveryProblem)
{
    QTemporaryDir dir;
    const QString src = dir.filePath("quelle");
    put(src + "/LEKTION0.json", R"({
        "Modus": 1, "Name": "Probe", "Fragenordner": "L0\\", "Rasterbild": "FEHLT.BMP",
        "Fragen": [
            {"Datei": "A.001", "Punkte": 2, "Antwort 1": "ja", "Antwort 2": "nein", "Schlüssel 1": 1, "Schlüssel 2": 1},
            {"Datei": "B.009", "Punkte": 3, "Anzahl Bilder": 3, "Quellbild 1": "Q1.BMP"},
            "WEG.004",
            "KAPUTT.002"
        ]})");
    put(src + "/L0/KAPUTT.002", "Titel\r\n1,\"x\",\"y\"\r\n");
    const Report built = buildCourse(src, dir.filePath("ziel"));
    ASSERT_TRUE(built.errors.isEmpty()) << built.errors.join('\n').toStdString();

    QString out;
    QString err;
    EXPECT_EQ(run({"check", dir.filePath("ziel")}, &out, &err), 1);
    const QStringList expected = {
        "LEKTION0.VEK: Rasterbild: Bild „FEHLT.BMP“ fehlt",
        "L0\\A.001: Schlüssel 1: bei Mono Choice darf nur eine Antwort richtig sein",
        "L0\\B.009: Quellbild 2: kein Bild angegeben",
        "L0\\B.009: Quellbild 1: Bild „Q1.BMP“ fehlt",
        "L0\\WEG.004: Fragedatei fehlt",
        "L0\\KAPUTT.002: Feld 4 Antwort 1: Dateiende erreicht",
        "LEKTION1.VEK: Lektion fehlt",
        "Programmordner: HALLO.BMP: fehlt",
    };
    for (const QString& e : expected)
        EXPECT_TRUE(err.contains(e)) << e.toStdString() << "\n---\n" << err.toStdString();
}

TEST(CourseTool, BadCallsAndSourcesGiveAReasonNotACrash)
{
    QTemporaryDir dir;
    const QString src = dir.filePath("quelle");
    struct Case {
        const char* name;
        QByteArray lesson;
        QString message;
    };
    const Case cases[] = {
        {"kein JSON", "{ \"Modus\": 1,\n \"Name\": }", "LEKTION0.json: Zeile 2: kein gültiges JSON-Objekt"},
        {"Tippfehler", R"({"Modsu": 1})", "LEKTION0.json: unbekanntes Feld „Modsu“"},
        {"Zahl als Text", R"({"Fragen": [{"Datei": "A.001", "Punkte": "zwei"}]})",
         "LEKTION0.json: A.001: Feld „Punkte“: Zahl erwartet"},
        {"kein Fragetyp", R"({"Fragen": [{"Datei": "A.005"}]})", "A.005: der letzte Buchstabe muss ein Fragetyp sein"},
        {"Zeichen fehlt", R"({"Name": "Winkel ∠"})", "Feld „Name“: das Zeichen „∠“ gibt es in Windows-1252 nicht"},
        {"Ordner außerhalb", R"({"Fragenordner": "..\\weg"})", "Feld „Fragenordner“: muss ein Ordner im Programmordner sein"},
        {"Anführungszeichen", R"({"Fragen": [{"Datei": "A.001", "Fragebild": "a\"b.bmp"}]})",
         "A.001: Feld 24 Fragebild: ein Anführungszeichen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(src + "/LEKTION0.json", c.lesson);
        QString err;
        EXPECT_EQ(run({"build", src, dir.filePath("ziel")}, nullptr, &err), 1);
        EXPECT_TRUE(err.contains(c.message)) << err.toStdString();
    }

    const std::pair<QStringList, int> calls[] = {
        {{}, 2},
        {{"bauen"}, 2},
        {{"build", "--schnell", src, dir.filePath("ziel")}, 2},
        {{"build", src}, 2},
        {{"dump", dir.filePath("gibtsnicht.001")}, 1},
        {{"dump", src + "/LEKTION0.json"}, 1},
        {{"check", dir.filePath("gibtsnicht")}, 1},
        {{"build", dir.filePath("gibtsnicht"), dir.filePath("ziel")}, 1},
        {{"--help"}, 0},
    };
    for (const auto& [args, code] : calls) {
        QString err;
        EXPECT_EQ(run(args, nullptr, &err), code) << args.join(' ').toStdString();
        if (code != 0) {
            EXPECT_FALSE(err.isEmpty());
        }
    }
}

int main(int argc, char** argv)
{
    // Building the course draws pictures, which needs fonts but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
