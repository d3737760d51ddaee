#include "coursefolder.h"
#include "cp1252.h"
#include "files.h"
#include "paths.h"
#include "settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace wk;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before any folder is made, so the drive-letter paths of the code under test resolve
        // below the temporary directory. Only drive_d is made here, so drive_c appears only when
        // the code under test creates it, and a Q: drive never exists.
        qputenv("WINKORA_DRIVES", m_drives.path().toUtf8());
        QDir().mkpath(m_drives.path() + "/drive_d");
        m_program = m_drives.path() + "/Programm";
        QDir().mkpath(m_program);
    }
    // Unset so that a later test in the same process does not inherit a path whose QTemporaryDir
    // has already been removed.
    void TearDown() override { qunsetenv("WINKORA_DRIVES"); }

    // ASSERT_TRUE inside a void helper only returns from the helper, so a failed write does not
    // stop the calling test's loop.
    void writeIni(const QByteArray& content) { ASSERT_TRUE(replaceFile(m_program + "/VEK.INI", content)); }
    // A missing file reads as the marker "(fehlt)", which no expected content equals, so a
    // vanished file fails the comparison plainly.
    QByteArray ini() const { return readFile(m_program + "/VEK.INI").value_or("(fehlt)"); }

    QTemporaryDir m_drives;
    QString m_program;
};

// IniPfadHolen writes this file back when the one it finds is unusable: the comment line, then
// C:\VEK-TMP\, each ending in CRLF. It goes through toCp1252 because the comment holds a non-ASCII
// letter.
const QByteArray kDefaultIni = toCp1252(QStringLiteral("Pfad zur temporären Sicherung der Fehlerdatei\r\nC:\\VEK-TMP\\\r\n"));

} // namespace

TEST_F(SettingsTest, ReadsTheWorkingFolderFromTheSecondLine)
{
    // Trace of the first case: the second line D:\Schule has no trailing backslash, so the result
    // is upper-cased to D:\SCHULE and gains one. The second case already ends in a backslash and
    // keeps its lower case. Only the text before the first comma counts, and the first line is
    // skipped whatever it holds.
    struct Case {
        const char* name;
        QByteArray ini;
        QString folder;
    } cases[] = {
        {"no backslash: upper-cased, one added", "Kommentar\r\nD:\\Schule\r\n", "D:\\SCHULE\\"},
        {"with backslash: exactly as read", "Kommentar\r\nd:\\schule\\\r\n", "d:\\schule\\"},
        {"the field ends at a comma", "Kommentar\r\nD:\\A,B\r\n", "D:\\A\\"},
        {"surrounding blanks are dropped", "Kommentar\r\n   E:\\Daten\\   \r\n", "E:\\Daten\\"},
        {"the comment line may hold commas", "a,b,\"c\r\nF:\\X\\\r\n", "F:\\X\\"},
    };
    for (const Case& c : cases) {
        writeIni(c.ini);
        EXPECT_EQ(IniPfadHolen(m_program), c.folder) << c.name;
        EXPECT_EQ(ini(), c.ini) << c.name << ": a good file is left alone";
    }
}

TEST_F(SettingsTest, DamagedOrMissingFilesAreReplacedByTheDefault)
{
    const QByteArray damaged[] = {
        "Pfad zur tempor\xe4ren Sicherung der Fehlerdatei\r\n", // comment line only
        "Kommentar",                                             // no line end at all
        "Kommentar\r\n,\r\n",                                    // an empty path
        "",
    };
    for (const QByteArray& content : damaged) {
        writeIni(content);
        EXPECT_EQ(IniPfadHolen(m_program), QStringLiteral("C:\\VEK-TMP\\")) << content.constData();
        EXPECT_EQ(ini(), kDefaultIni);
    }
    QFile::remove(m_program + "/VEK.INI");
    EXPECT_EQ(IniPfadHolen(m_program), QStringLiteral("C:\\VEK-TMP\\"));
    EXPECT_EQ(ini(), kDefaultIni);
}

TEST_F(SettingsTest, AReadOnlyProgramFolderStillGivesTheDefault)
{
    // A process running as root can write into the folder despite its permissions, so VEK.INI
    // would appear and the check below would not hold.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    // Owner read and execute only: IniPfadHolen cannot create VEK.INI here, yet it must still
    // return the default and leave no file behind.
    QFile::setPermissions(m_program, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(IniPfadHolen(m_program), QStringLiteral("C:\\VEK-TMP\\"));
    EXPECT_FALSE(QFileInfo::exists(m_program + "/VEK.INI"));
    // Write permission is given back so that QTemporaryDir can remove the tree when the fixture
    // ends.
    QFile::setPermissions(m_program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(SettingsTest, AProgramFolderThatIsAFileStillGivesTheDefault)
{
    // Works as root too: nothing can be written below a plain file.
    const QString blocked = m_drives.path() + "/blockiert";
    // A plain file stands where the program folder is expected, so no VEK.INI below it can be read
    // or written.
    ASSERT_TRUE(replaceFile(blocked, "x"));
    EXPECT_EQ(IniPfadHolen(blocked), QStringLiteral("C:\\VEK-TMP\\"));
}

TEST_F(SettingsTest, SettlingTheWorkingFolder)
{
    // D:\DA exists beforehand; D:\NEU does not.
    QDir().mkpath(m_drives.path() + "/drive_d/DA");
    // The expected result when a held folder had to be newly made: the program folder,
    // upper-cased, with a trailing backslash.
    const QString programUpper = (m_program + "\\").toUpper();
    struct Case {
        const char* name;
        QString held;
        QString settled;
        QString created; // native folder that must exist afterwards, if any
    } cases[] = {
        {"new folder is created but the program folder used", "D:\\NEU\\", programUpper, "/drive_d/NEU"},
        {"an existing folder is used", "D:\\DA\\", "D:\\DA\\", "/drive_d/DA"},
        {"the default is created and used", "C:\\VEK-TMP\\", "C:\\VEK-TMP\\", "/drive_c/VEK-TMP"},
        {"empty becomes the default", "", "C:\\VEK-TMP\\", "/drive_c/VEK-TMP"},
        {"a missing drive stays in use", "Q:\\SCHULE\\", "Q:\\SCHULE\\", ""},
        {"two missing levels stay in use", "D:\\A\\B\\", "D:\\A\\B\\", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InIPfadmachen(c.held, m_program), c.settled) << c.name;
        if (!c.created.isEmpty()) {
            EXPECT_TRUE(QFileInfo(m_drives.path() + c.created).isDir()) << c.name;
        }
    }
    EXPECT_FALSE(QFileInfo::exists(m_drives.path() + "/drive_q"));
    EXPECT_FALSE(QFileInfo::exists(m_drives.path() + "/drive_d/A"));
    // The upper-cased program folder still reaches the real one.
    EXPECT_EQ(nativePath(programUpper + "VEK.INI"), m_program + "/VEK.INI");
}

TEST_F(SettingsTest, NotizEmptiesAndDeletesTheNotesFile)
{
    // notiz is given the Windows form of this folder and must leave it empty, which removes the
    // NOTIZ.TMP made here.
    QDir().mkpath(m_drives.path() + "/drive_c/VEK-TMP");
    ASSERT_TRUE(replaceFile(m_drives.path() + "/drive_c/VEK-TMP/NOTIZ.TMP", "alte Notiz"));
    notiz(QStringLiteral("C:\\VEK-TMP\\"));
    EXPECT_TRUE(QDir(m_drives.path() + "/drive_c/VEK-TMP").isEmpty());
    // For a folder on a drive that does not exist, the only check is that the call returns.
    notiz(QStringLiteral("Q:\\FEHLT\\")); // errors are ignored
}

// Which course the program plays when started without a folder: a school's
// course named in KURS.INI wins only when its folder holds lesson files, so a
// mistyped or emptied folder falls back to the installed course.
TEST_F(SettingsTest, TheSchoolCourseFolderIsTakenOnlyWhenItHoldsACourse)
{
    // The school folder receives LEKTION0.VEK per case. The relative folder holds only a
    // lower-case lektion3.vek, and its case expects the folder to be accepted, so that name also
    // counts as a lesson file.
    const QString school = m_drives.path() + "/schule/kurs";
    QDir().mkpath(school);
    const QString relative = m_program + "/eigener";
    QDir().mkpath(relative);
    ASSERT_TRUE(replaceFile(relative + "/lektion3.vek", "x")); // written on Windows: other case

    struct Case {
        const char* name;
        std::optional<QByteArray> setting; // nullopt: no KURS.INI at all
        bool lessonInSchoolFolder;
        QString expected;
    };
    // Blanks around the = sign, a ; comment line and a [Kurs] section are all present. The folder
    // is named with a trailing slash, yet school is expected back without one.
    const QByteArray named = "\xEF\xBB\xBF; Kurs der Schule\r\n[Kurs]\r\nOrdner = " + school.toUtf8() + "/\r\n";
    const Case cases[] = {
        {"no setting file", std::nullopt, true, m_program},
        {"folder named, course in it", named, true, school},
        {"folder named, but empty", named, false, m_program},
        {"no folder named", QByteArray("Ordner=\n"), true, m_program},
        {"a folder that is not there", QByteArray("Ordner=/gibt/es/nicht\n"), true, m_program},
        {"relative to the program folder", QByteArray("ordner=eigener\n"), true, relative},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // KURS.INI and LEKTION0.VEK are both removed before each case, so nothing carries over
        // from the previous one.
        QFile::remove(m_program + "/KURS.INI");
        if (c.setting) {
            ASSERT_TRUE(replaceFile(m_program + "/KURS.INI", *c.setting));
        }
        QFile::remove(school + "/LEKTION0.VEK");
        if (c.lessonInSchoolFolder) {
            ASSERT_TRUE(replaceFile(school + "/LEKTION0.VEK", "x"));
        }
        EXPECT_EQ(courseFolder(m_program), c.expected);
    }
}
