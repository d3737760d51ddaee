/*
 * Tests the lesson file format and the error file built on it. Lessons are written with
 * writeLesson and read back with parseLesson or readLesson. The tests check a byte-for-byte round
 * trip, independence from line breaks between fields, filtering and capping of question names,
 * folder resolution, and error messages that name the failing field. For each error file test, the
 * fixture points WINKORA_DRIVES at a temporary directory where the file is started, extended, read
 * back and removed.
 */
#include "errorfile.h"
#include "lessonfile.h"
#include "paths.h"
#include "scramble.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wk;

namespace {

Lesson sampleLesson()
{
    // Every field holds its own value, including text with umlauts, so a swapped or lost field
    // shows in the round trip.
    Lesson l;
    l.head.mode = Value::number(1);
    l.head.tipsSwitch = Value::number(1);
    l.head.name = QStringLiteral("Winkel");
    l.head.heading = QStringLiteral("Winkel messen, zeichnen");
    l.head.description = QStringLiteral("Du lernst, Winkel zu schätzen.");
    l.head.remark = QStringLiteral("Klasse 6");
    l.password = QStringLiteral("Geo");
    l.questionFolder = QStringLiteral("LEKTION2\\");
    l.lexiconFile = QStringLiteral("LEXIKON.TXT");
    l.lessonLexiconDeduction = 0.5;
    l.lexiconDeductionSwitch = Value::number(1);
    l.reserved33 = Value::number(3.3);
    l.gridPicture = QStringLiteral("RASTER.BMP");
    l.thresholds = {Value::number(90), Value::number(75), Value::number(50), Value::number(30), Value::number(10)};
    l.judgementTexts = {"Super!", "Gut.", "Ordentlich.", "Naja.", "Üben!", "Noch einmal."};
    l.answerOrderSwitch = Value::number(0);
    l.outsideDescription = QStringLiteral("Geodreieck-Programm starten?");
    l.questions = {"W1.001", "W2.004"};
    return l;
}

// The eight header records with every field on a line of its own.
// The same fields with other line breaks: all on one line, or one per line.
QByteArray relayout(const QByteArray& writerLayout, const QByteArray& separator)
{
    // Every field is copied in order, with quotes put back around quoted ones, joined by the given
    // separator instead of the writer's breaks.
    RecordReader reader(writerLayout);
    QByteArray result;
    while (!reader.atEnd()) {
        const auto field = reader.next();
        if (!result.isEmpty())
            result += separator;
        result += field->quoted ? '"' + field->bytes + '"' : field->bytes;
    }
    return result + "\r\n";
}

} // namespace

TEST(LessonFile, WriterLayoutRoundTripsByteForByte)
{
    const QByteArray bytes = writeLesson(sampleLesson());
    const LessonResult read = parseLesson(bytes, {}, true);
    ASSERT_TRUE(read.lesson) << read.error.toStdString();
    EXPECT_EQ(read.lesson->head.name, QStringLiteral("Winkel"));
    EXPECT_EQ(read.lesson->head.description, QStringLiteral("Du lernst, Winkel zu schätzen."));
    EXPECT_EQ(read.lesson->password, QStringLiteral("Geo"));
    EXPECT_EQ(read.lesson->judgementTexts[4], QStringLiteral("Üben!"));
    EXPECT_EQ(read.lesson->outsideDescription, QStringLiteral("Geodreieck-Programm starten?"));
    EXPECT_EQ(read.lesson->thresholds[1].toNumber(), 75);
    EXPECT_EQ(read.lesson->lessonLexiconDeduction, 0.5);
    EXPECT_EQ(read.lesson->head.lessonMode(), LessonMode::Uebung);
    EXPECT_EQ(read.lesson->questions, (QStringList{"W1.001", "W2.004"}));
    // Writing what was read must give the original bytes.
    EXPECT_EQ(writeLesson(*read.lesson), bytes);
}

TEST(LessonFile, LineBreaksBetweenFieldsDoNotMatter)
{
    const QByteArray writerLayout = writeLesson(sampleLesson());
    const QByteArray variants[] = {relayout(writerLayout, ","), relayout(writerLayout, "\r\n")};
    for (const QByteArray& variant : variants) {
        const LessonResult read = parseLesson(variant, QStringLiteral("C:\\PROG"), false);
        ASSERT_TRUE(read.lesson) << read.error.toStdString();
        // The comparison goes through a rewrite, so both layouts must read to the same lesson.
        EXPECT_EQ(writeLesson(*read.lesson).toStdString(),
                  writeLesson(*parseLesson(writerLayout, "C:\\PROG", false).lesson).toStdString());
    }
}

TEST(LessonFile, QuestionLinesAreFilteredAndCapped)
{
    Lesson l = sampleLesson();
    l.questions.clear();
    QByteArray bytes = writeLesson(l);
    // Two names on one line both count. Names may be quoted or bare, and blanks around them are
    // trimmed.
    bytes += "\"A.001\",\"B.002\"\r\n"          // two names on one line
             "\"C.005\"\r\n\" D.008 \"\r\nE.00D\r\n" // unknown type codes
             "  F.009  \r\n";
    for (int i = 0; i < 30; ++i)
        bytes += QByteArray("\"Q") + QByteArray::number(i) + ".003\"\r\n";
    const LessonResult read = parseLesson(bytes, QStringLiteral("C:\\PROG"), false);
    ASSERT_TRUE(read.lesson);
    const QStringList& q = read.lesson->questions;
    // The last kept name is Q20.003: the cap counts the three names before the Q run, so Q21
    // onward is dropped.
    ASSERT_EQ(q.size(), kMaxQuestions);
    EXPECT_EQ(q.mid(0, 4), (QStringList{"A.001", "B.002", "F.009", "Q0.003"}));
    EXPECT_EQ(q.last(), QStringLiteral("Q20.003"));
    // Only unknown type codes are reported as skipped, trimmed; names beyond the cap are not
    // listed.
    EXPECT_EQ(read.lesson->skipped, (QStringList{"C.005", "D.008", "E.00D"}));
    EXPECT_EQ(unknownQuestionMessage("C.005"),
              QStringLiteral("Keine Frage der aktuellen Version. Frage wird weggelassen: C.005"));
}

TEST(LessonFile, TypeCodesAreTheLastCharacter)
{
    // Type codes 0..4, 6, 7 and 9 are read from the last character.
    for (const char* name : {"x.0", "x.1", "x.2", "x.3", "x.4", "x.6", "x.7", "x.9"})
        EXPECT_EQ(questionTypeCode(name), QString(name).back().digitValue()) << name;
    // 5 and 8 are not type codes, and a non-digit, an empty name or a trailing blank gives none.
    for (const char* name : {"x.5", "x.8", "x.00D", "", "x.1 "})
        EXPECT_FALSE(questionTypeCode(name)) << name;
}

TEST(LessonFile, QuestionFolderResolution)
{
    Lesson l = sampleLesson();
    l.questionFolder = QStringLiteral("LEKTION2"); // the backslash is added
    const QByteArray bytes = writeLesson(l);
    // For example, the relative "LEKTION2" with program folder "C:\PROG" becomes
    // "C:\PROG\LEKTION2\".
    EXPECT_EQ(parseLesson(bytes, "C:\\PROG", false).lesson->questionFolder, QStringLiteral("C:\\PROG\\LEKTION2\\"));
    l.questionFolder = QStringLiteral("C:\\PROG\\LEKTION2\\");
    // An absolute folder is kept whatever the program folder is.
    EXPECT_EQ(parseLesson(writeLesson(l), "D:\\ANDERS", true).lesson->questionFolder,
              QStringLiteral("C:\\PROG\\LEKTION2\\"));
}

TEST(LessonFile, DamagedFilesFailWithAReason)
{
    const QByteArray good = writeLesson(sampleLesson());
    QByteArray textInNumber = good;
    // The lexicon deduction starts its line as "0.5,", so text there must fail at field 3.1.
    textInNumber.replace("\r\n0.5,", "\r\nviel,");
    QByteArray unscramblable = good;
    // Two 0xFF bytes cannot be unscrambled, because 255 + 5 leaves the 8-bit range.
    unscramblable.replace(scramble::scramble("Winkel"), "\xff\xff");
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* field;
    } cases[] = {
        {"empty file", "", "1.1"},
        {"seven records only", good.left(good.indexOf("\r\n\"\",\"\",\"") + 2), "8."},
        {"text in a number field", textInNumber, "3.1"},
        {"a name that cannot be unscrambled", unscramblable, "1.3"},
    };
    for (const Case& c : cases) {
        const LessonResult read = parseLesson(c.bytes, "C:\\PROG", false);
        EXPECT_FALSE(read.lesson) << c.name;
        // Errors begin with "Feld " and the record.field position; an empty file fails at its
        // first field, 1.1.
        EXPECT_TRUE(read.error.startsWith(QStringLiteral("Feld ") + c.field)) << c.name << ": " << read.error.toStdString();
    }
}

TEST(LessonFile, HeadReadsOnlyTheFirstSixFields)
{
    const auto head = parseLessonHead(writeLesson(sampleLesson()));
    ASSERT_TRUE(head);
    EXPECT_EQ(head->heading, QStringLiteral("Winkel messen, zeichnen"));
    EXPECT_EQ(head->remark, QStringLiteral("Klasse 6"));
    // Three fields are too few for a head.
    EXPECT_FALSE(parseLessonHead("1,1,\"x\""));
    // A file that cannot be read gives no head.
    EXPECT_FALSE(readLessonHead("Z:\\nirgends\\LEKTION0.VEK"));
}

TEST(LessonFile, ModesOutsideTheThreeAreNone)
{
    LessonHead head;
    struct Case {
        Value mode;
        std::optional<LessonMode> expected;
    } cases[] = {
        {Value::number(0), LessonMode::Test},  {Value(), LessonMode::Test},
        {Value::number(2), LessonMode::Kurs},  {Value::number(3), std::nullopt},
        {Value::text("1"), std::nullopt},       {Value::number(1.5), std::nullopt},
    };
    // 0 and an empty value mean Test, and 2 means Kurs. 3, the text "1" and 1.5 give none.
    for (const Case& c : cases) {
        head.mode = c.mode;
        EXPECT_EQ(head.lessonMode(), c.expected) << c.mode.toBytes().constData();
    }
}

class ErrorFileTest : public ::testing::Test {
protected:
    // Each test gets its own temporary directory in WINKORA_DRIVES, which is unset again
    // afterwards.
    void SetUp() override { qputenv("WINKORA_DRIVES", m_drives.path().toUtf8()); }
    void TearDown() override { qunsetenv("WINKORA_DRIVES"); }

    ErrorFile::Head head() const
    {
        // Holds the lesson name, heading, pupil name, absolute question folder, lexicon file and a
        // reserved value.
        return {QStringLiteral("Dreiecke"), QStringLiteral("Dreiecke erkennen"), QStringLiteral("Lena"),
                QStringLiteral("C:\\PROG\\LEKTION2\\"), QStringLiteral("LEX.TXT"), Value::number(3.3)};
    }

    QTemporaryDir m_drives;
    ErrorFile m_file{QStringLiteral("C:\\")};
};

TEST_F(ErrorFileTest, ReadsBackAsAnUebungLessonOfTheCollectedQuestions)
{
    ASSERT_TRUE(m_file.start(head()));
    ASSERT_TRUE(m_file.add("D1.001"));
    ASSERT_TRUE(m_file.add("D4.004"));

    // The file is read with another program folder. The stored folder is absolute, so it is kept.
    const LessonResult read = readLesson(m_file.path(), "D:\\WOANDERS", true);
    ASSERT_TRUE(read.lesson) << read.error.toStdString();
    const Lesson& l = *read.lesson;
    EXPECT_EQ(l.head.lessonMode(), LessonMode::Uebung);
    EXPECT_TRUE(l.head.tipsAllowed());
    EXPECT_EQ(l.head.name, QStringLiteral("Dreiecke"));
    EXPECT_EQ(l.head.heading, QStringLiteral("Dreiecke erkennen"));
    // The description is the fixed advice text, and no password is set.
    EXPECT_EQ(l.head.description, ErrorFile::adviceText());
    EXPECT_EQ(l.head.remark, QStringLiteral("Lena"));
    EXPECT_TRUE(l.password.isEmpty());
    EXPECT_EQ(l.questionFolder, QStringLiteral("C:\\PROG\\LEKTION2\\"));
    EXPECT_EQ(l.lexiconFile, QStringLiteral("LEX.TXT"));
    EXPECT_EQ(l.reserved33.toNumber(), 3.3);
    EXPECT_TRUE(l.gridPicture.isEmpty());
    EXPECT_TRUE(l.texturePicture.isEmpty() && l.outsideCommand.isEmpty());
    EXPECT_EQ(l.questions, (QStringList{"D1.001", "D4.004"}));
}

TEST_F(ErrorFileTest, StartReplacesAndRemoveDeletes)
{
    ASSERT_TRUE(m_file.start(head()));
    ASSERT_TRUE(m_file.add("ALT.001"));
    ErrorFile::Head second = head();
    second.pupilName = QStringLiteral("Tom");
    // A second start replaces the file: new pupil, no questions.
    ASSERT_TRUE(m_file.start(second));
    const auto read = readLesson(m_file.path(), {}, true);
    EXPECT_EQ(read.lesson->head.remark, QStringLiteral("Tom"));
    EXPECT_TRUE(read.lesson->questions.isEmpty());
    EXPECT_TRUE(m_file.remove());
    EXPECT_FALSE(m_file.exists());
    // Without a file there is no lesson to append to.
    EXPECT_FALSE(m_file.add("NEU.001"));
    EXPECT_FALSE(m_file.exists());
}

TEST_F(ErrorFileTest, AMissingWorkingFolderFailsQuietly)
{
    // A working folder that does not exist makes every call return false.
    const ErrorFile nowhere(QStringLiteral("Q:\\FEHLT\\"));
    EXPECT_FALSE(nowhere.start(head()));
    EXPECT_FALSE(nowhere.add("A.001"));
    EXPECT_FALSE(nowhere.exists());
}

TEST_F(ErrorFileTest, RecognisesItsPathInAnyCase)
{
    // The comparison ignores case.
    EXPECT_TRUE(m_file.isErrorFile("c:\\wfehler.vek"));
    EXPECT_FALSE(m_file.isErrorFile("C:\\LEKTION0.VEK"));
}
