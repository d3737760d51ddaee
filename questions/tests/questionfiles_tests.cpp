/*
 * Table-driven tests for the question file readers and writers of seven question types. Each
 * TypeCase carries a layout string of field kinds, which the fixture turns into a file whose field
 * n holds the number n or the text F(n). checkPlaces then checks that chosen members received
 * exactly the value that belongs to their field index. The same table drives the byte-for-byte
 * round trip, the damaged-input tests that expect the error to start with the failing field's
 * label, and the garbage-input test. Separate tests cover the matching file's optional group,
 * 16-bit integer limits, quoting rules and the word filter.
 */
#include "layoutfixture.h"

#include "gaptextfile.h"
#include "longmatchfile.h"
#include "matchingfile.h"
#include "monofile.h"
#include "multifile.h"
#include "openfile.h"
#include "picturesfile.h"
#include "zotefile.h"

#include "record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace wk;
using fixture::F;

namespace {

// Result of one read followed by a write: when the read fails, ok stays false, error holds the
// reader's message and rewritten stays empty.
struct Outcome {
    bool ok = false;
    QString error;
    QByteArray rewritten;
};

// Runs a reader and passes its question to the writer only when one was produced; a writer error
// fails the test, but the written bytes are still returned.
template <class Q>
Outcome readAndWrite(const QByteArray& bytes, qf::ReadResult<Q> (*read)(const QByteArray&),
                     QByteArray (*write)(const Q&, QString*))
{
    const auto result = read(bytes);
    if (!result.question)
        return {false, result.error, {}};
    QString error;
    QByteArray out = write(*result.question, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return {true, {}, out};
}

// One question type: kinds is the layout string with one letter per field and '|' between groups,
// and numbering goes with a field into labelPrefix to form the expected error start.
struct TypeCase {
    const char* name;
    const char* kinds;
    qf::Numbering numbering;
    std::function<Outcome(const QByteArray&)> readWrite;
    // Checks that fields land in the members the layout names.
    std::function<void(const QByteArray&)> checkPlaces;
};

const std::vector<TypeCase>& typeCases()
{
    // Built on the first call and shared by every test below.
    static const std::vector<TypeCase> cases = {
        {"Mono", "iss|sssss|iiiii|ssss|rrrrrr|ttss|vivii|sst|tsvir", kMonoNumbering,
         [](const QByteArray& b) { return readAndWrite(b, readMonoQuestion, writeMonoQuestion); },
         [](const QByteArray& b) {
             // A number field's value equals its 1-based index, so points == 18 means field 18
             // landed in points; F(n) is the text the fixture wrote into field n.
             const MonoQuestion q = *readMonoQuestion(b).question;
             EXPECT_EQ(q.heading, F(2));
             EXPECT_EQ(q.answers[4], F(8));
             EXPECT_EQ(q.keys[0], 9);
             EXPECT_EQ(q.feedbackOtherwise, F(17));
             EXPECT_EQ(q.points, 18);
             EXPECT_EQ(q.pictureDeduction, 23);
             EXPECT_EQ(q.questionPicture, F(24));
             EXPECT_EQ(q.previewCaption, F(27));
             EXPECT_EQ(q.courierFlag.toNumber(), 30);
             EXPECT_EQ(q.prefaceHeading, F(34));
             EXPECT_EQ(q.extraPicture, F(36));
             EXPECT_EQ(q.pictureScale, 40);
         }},
        {"Multi", "iss|sssss|vvvvv|ssss|rrrrrrr|ttss|vivii|sss|tsvir", kMultiNumbering,
         [](const QByteArray& b) { return readAndWrite(b, readMultiQuestion, writeMultiQuestion); },
         [](const QByteArray& b) {
             const MultiQuestion q = *readMultiQuestion(b).question;
             EXPECT_EQ(q.answers[0], F(4));
             EXPECT_EQ(q.keys[4].toNumber(), 13);
             EXPECT_EQ(q.feedbackWithErrors, F(17));
             EXPECT_EQ(q.deductionPerError, 24);
             EXPECT_EQ(q.questionPicture, F(25));
             EXPECT_EQ(q.courierFlag.toNumber(), 31);
             EXPECT_EQ(q.retryHint, F(36));
             EXPECT_EQ(q.extraPictureCaption, F(38));
             EXPECT_EQ(q.pictureScale, 41);
         }},
        {"Open", "iss|ssssss|ssssss|ssssss|ssssss|vvii|ss|rrrrrr|ttss|iivvi|stt|ts|riiiiivi|ss|ssssss|vir",
         kOpenNumbering, [](const QByteArray& b) { return readAndWrite(b, readOpenQuestion, writeOpenQuestion); },
         [](const QByteArray& b) {
             // Open has six right answers with six feedbacks, so rightAnswers[5] sits on field 9
             // and rightFeedback[5] on field 15.
             const OpenQuestion q = *readOpenQuestion(b).question;
             EXPECT_EQ(q.rightAnswers[0], F(4));
             EXPECT_EQ(q.rightAnswers[5], F(9));
             EXPECT_EQ(q.rightFeedback[5], F(15));
             EXPECT_EQ(q.wrongAnswers[4], F(20));
             EXPECT_EQ(q.exclusionTerm, F(21));
             EXPECT_EQ(q.wrongFeedback[0], F(22));
             EXPECT_EQ(q.exclusionMessage, F(27));
             EXPECT_EQ(q.comparisonMode.toNumber(), 28);
             EXPECT_EQ(q.tip1Text, F(32));
             EXPECT_EQ(q.points, 34);
             EXPECT_EQ(q.questionPicture, F(40));
             EXPECT_EQ(q.wrongAnswerSearch, 44);
             EXPECT_EQ(q.ignoreBlanks.toNumber(), 46);
             EXPECT_EQ(q.presetAnswer, F(49));
             EXPECT_EQ(q.extraPicture, F(52));
             EXPECT_EQ(q.fallbackPoints, 54);
             EXPECT_EQ(q.fallbackKeys[4], 59);
             EXPECT_EQ(q.numberRange.toNumber(), 60);
             EXPECT_EQ(q.fallbackSwitch, 61);
             EXPECT_EQ(q.prefaceHeading, F(63));
             EXPECT_EQ(q.fallbackCaption, F(64));
             EXPECT_EQ(q.fallbackOptions[4], F(69));
             EXPECT_EQ(q.pictureScale, 72);
         }},
        {"Matching", "vss|sssss|sssss|ss|ss|vvvvvrri|tv|ss|sssss|sssss|vivii|sssts|?vviir", kMatchingNumbering,
         [](const QByteArray& b) { return readAndWrite(b, readMatchingQuestion, writeMatchingQuestion); },
         [](const QByteArray& b) {
             // The full layout includes the optional group after '?', so hasGroup13 is set.
             const MatchingQuestion q = *readMatchingQuestion(b).question;
             EXPECT_EQ(q.statements[0], F(4));
             EXPECT_EQ(q.firstAnswers[4], F(13));
             EXPECT_EQ(q.tip2Text, F(15));
             EXPECT_EQ(q.feedbackErrors, F(17));
             EXPECT_EQ(q.points.toNumber(), 18);
             EXPECT_EQ(q.listLayout, 25);
             EXPECT_EQ(q.questionPicture, F(26));
             EXPECT_EQ(q.secondAnswers[0], F(30));
             EXPECT_EQ(q.thirdAnswers[4], F(39));
             EXPECT_EQ(q.colourHelpLevel, 43);
             EXPECT_EQ(q.extraPicture, F(48));
             EXPECT_TRUE(q.hasGroup13);
             EXPECT_EQ(q.removeSpaces.toNumber(), 50);
             EXPECT_EQ(q.pictureScale, 54);
         }},
        {"GapText", "isss|ss|vrvvvr|vsts|viivv|viiiiii|sstttt|ss|ss|ss|ss|ss|ss|ss|ss|ss", kGapTextNumbering,
         [](const QByteArray& b) { return readAndWrite(b, readGapTextQuestion, writeGapTextQuestion); },
         [](const QByteArray& b) {
             // Gaps start at field 35 with two fields each, choice then expected, so the expected
             // text of gap 8 is field 36 + 8·2 = 52.
             const GapTextQuestion q = *readGapTextQuestion(b).question;
             EXPECT_EQ(q.gapText, F(3));
             EXPECT_EQ(q.solutionText, F(4));
             EXPECT_EQ(q.tip2Text, F(6));
             EXPECT_EQ(q.points.toNumber(), 7);
             EXPECT_EQ(q.deductionPerWrongGap, 8);
             EXPECT_EQ(q.previewPicture.toNumber(), 13);
             EXPECT_EQ(q.extraPicture, F(15));
             EXPECT_EQ(q.fontSize, 18);
             EXPECT_EQ(q.gapCount.toNumber(), 21);
             EXPECT_EQ(q.attemptsAllowed.toNumber(), 22);
             EXPECT_EQ(q.prefaceText, F(29));
             EXPECT_EQ(q.gaps[0].choice, F(35));
             EXPECT_EQ(q.gaps[0].expected, F(36));
             EXPECT_EQ(q.gaps[8].expected, F(52));
         }},
        {"Pictures", "iss|vvvvv|sssss|ttttt|sssss|ss|vvvvrrr|vvviii|ssstt t", kPicturesNumbering,
         [](const QByteArray& b) { return readAndWrite(b, readPicturesQuestion, writePicturesQuestion); },
         [](const QByteArray& b) {
             const PicturesQuestion q = *readPicturesQuestion(b).question;
             EXPECT_EQ(q.workOrder, F(3));
             EXPECT_EQ(q.sourcePictures[0].toNumber(), 4);
             EXPECT_EQ(q.sourceCaptions[4], F(13));
             EXPECT_EQ(q.topPictures[0], F(14));
             EXPECT_EQ(q.topCaptions[4], F(23));
             EXPECT_EQ(q.tip1Text, F(24));
             EXPECT_EQ(q.points.toNumber(), 26);
             EXPECT_EQ(q.deductionPerWrongPicture, 32);
             EXPECT_EQ(q.pictureCount.toNumber(), 33);
             EXPECT_EQ(q.arrangement.toNumber(), 34);
             EXPECT_EQ(q.reserved94to96[2], F(44));
         }},
        {"LongMatch", "rss|sssss|sssss|ssst|rirrrrrr|ttts|sssss|sssss|irrrr|sss|tsi|iiiiiiiiiiv", kLongMatchNumbering,
         [](const QByteArray& b) { return readAndWrite(b, readLongMatchQuestion, writeLongMatchQuestion); },
         [](const QByteArray& b) {
             // The trailing reserved fields are checked as well, since the writer must keep them
             // for the round trip.
             const LongMatchQuestion q = *readLongMatchQuestion(b).question;
             EXPECT_EQ(q.variantCode, 1);
             EXPECT_EQ(q.statements[0], F(4));
             EXPECT_EQ(q.firstAnswers[4], F(13));
             EXPECT_EQ(q.successText, F(16));
             EXPECT_EQ(q.points, 18);
             EXPECT_EQ(q.attemptsAllowed, 19);
             EXPECT_EQ(q.flashDeduction, 25);
             EXPECT_EQ(q.previewPicture, F(27));
             EXPECT_EQ(q.previewCaption, F(29));
             EXPECT_EQ(q.startTexts[0], F(30));
             EXPECT_EQ(q.secondAnswers[4], F(39));
             EXPECT_EQ(q.secretWriting, 40);
             EXPECT_EQ(q.flashSpeed, 44);
             EXPECT_EQ(q.extraPicture, F(48));
             EXPECT_EQ(q.freeFlashes, 50);
             EXPECT_EQ(q.reserved51to60[9], 60);
             EXPECT_EQ(q.reserved61.toNumber(), 61);
         }},
    };
    return cases;
}

// Collects every field after the first line, which holds the title, by reading until the end.
QList<RecordReader::Field> allFields(const QByteArray& bytes)
{
    RecordReader r(bytes);
    r.wholeLine();
    QList<RecordReader::Field> fields;
    while (!r.atEnd())
        fields.append(*r.next());
    return fields;
}

} // namespace

TEST(QuestionFiles, FieldsSitWhereTheLayoutSaysAndWriteBackByteForByte)
{
    for (const TypeCase& c : typeCases()) {
        SCOPED_TRACE(c.name);
        const auto kinds = fixture::parseKinds(c.kinds);
        // build writes every field of the layout, the optional ones included.
        const QByteArray file = fixture::build(kinds);
        c.checkPlaces(file);

        const Outcome once = c.readWrite(file);
        ASSERT_TRUE(once.ok) << once.error.toStdString();
        // The writer keeps every field, unused ones too, in order and kind.
        EXPECT_EQ(once.rewritten, file);
        // Reading the output back must give one field per layout letter, so no field was merged or
        // split.
        const auto written = allFields(once.rewritten);
        ASSERT_EQ(written.size(), kinds.size());
    }
}

TEST(QuestionFiles, ReaderNamesTheFieldThatStopsIt)
{
    for (const TypeCase& c : typeCases()) {
        SCOPED_TRACE(c.name);
        const auto kinds = fixture::parseKinds(c.kinds);
        // Walks back over optional trailing fields, such as Matching's group 13, to reach the last
        // field a reader must find.
        qsizetype lastMandatory = kinds.size() - 1;
        while (kinds[lastMandatory].optional)
            --lastMandatory;
        // Returns the first field whose kind letter is in set, or the first field of the layout
        // when none matches.
        const auto firstOf = [&](const char* set) {
            for (const auto& f : kinds)
                if (std::strchr(set, f.kind))
                    return f;
            return kinds.front();
        };
        // number is the first integer or real field, and scrambled is the first 's' field.
        const auto number = firstOf("ir");
        const auto scrambled = firstOf("s");

        struct Damage {
            const char* what;
            QByteArray bytes;
            fixture::Field field;
        };
        QList<fixture::Field> textForNumber = kinds;
        // Field indices are 1-based, hence index − 1; kind 't' writes that field as plain text
        // where the reader expects a number.
        textForNumber[number.index - 1].kind = 't';
        QByteArray badScramble = fixture::build(kinds);
        // Replaces the quoted scrambled text of that field with a quoted single byte that cannot
        // be unscrambled.
        badScramble.replace('"' + scramble::scramble("F" + QByteArray::number(scrambled.index)) + '"', "\"\xFB\"");
        // build(kinds, n) writes only the first n fields, so passing the 0-based position of the
        // last mandatory field leaves out exactly that field.
        const Damage damages[] = {
            {"zu wenige Felder", fixture::build(kinds, lastMandatory), kinds[lastMandatory]},
            {"Text statt Zahl", fixture::build(textForNumber), number},
            {"nicht entschlüsselbar", badScramble, scrambled},
        };
        for (const Damage& d : damages) {
            SCOPED_TRACE(d.what);
            const Outcome o = c.readWrite(d.bytes);
            EXPECT_FALSE(o.ok);
            // The error must start with the label of the field that stopped the reader, as formed
            // under this type's numbering.
            EXPECT_TRUE(o.error.startsWith(QString::fromUtf8(fixture::labelPrefix(d.field, c.numbering))))
                << o.error.toStdString();
        }
    }
}

TEST(QuestionFiles, NoInputCrashesAReader)
{
    // Empty input, a bare line break, an unclosed quote, a title followed by an unclosed quote, a
    // row of empty fields and 200 commas: each read must fail rather than crash.
    const QByteArray inputs[] = {"", "\r\n", "\"", "Titel\r\n\"offen", "Titel\r\n,,,,,\r\n", QByteArray(200, ',')};
    for (const TypeCase& c : typeCases())
        for (const QByteArray& in : inputs)
            EXPECT_FALSE(c.readWrite(in).ok) << c.name << ": " << in.toStdString();
}

TEST(MatchingFile, GroupThirteenMayBeMissingOrBroken)
{
    const auto kinds = fixture::parseKinds("vss|sssss|sssss|ss|ss|vvvvvrri|tv|ss|sssss|sssss|vivii|sssts|?vviir");
    // Counts the fields before the first optional one, which are all the fields before group 13.
    qsizetype mandatory = 0;
    while (!kinds[mandatory].optional)
        ++mandatory;

    const QByteArray without = fixture::build(kinds, mandatory);
    const auto missing = readMatchingQuestion(without);
    ASSERT_TRUE(missing.question) << missing.error.toStdString();
    EXPECT_FALSE(missing.question->hasGroup13);
    EXPECT_TRUE(missing.question->removeSpaces.isEmpty());
    // The writer adds no group 13 of its own, so the short file comes back unchanged.
    EXPECT_EQ(writeMatchingQuestion(*missing.question), without);

    // Text where the mirrored layout needs a number: the fields read before
    // it stay, remove spaces is switched off, the question still opens.
    QByteArray broken = fixture::build(kinds);
    // In the fixture, field 52 holds the number 52, and this turns it into the quoted text x.
    broken.replace(",52,", ",\"x\",");
    const auto damaged = readMatchingQuestion(broken);
    ASSERT_TRUE(damaged.question) << damaged.error.toStdString();
    EXPECT_TRUE(damaged.question->removeSpaces.isEmpty());
    // pictureBorder is field 51 and is read before the damage, so it keeps its value, while the
    // fields from 52 on stay at 0.
    EXPECT_EQ(damaged.question->pictureBorder.toNumber(), 51);
    EXPECT_EQ(damaged.question->mirroredLayout, 0);
    EXPECT_EQ(damaged.question->pictureScale, 0);
}

TEST(LongMatchFile, IntegersAreSixteenBits)
{
    const auto kinds = fixture::parseKinds("rss|sssss|sssss|ssst|rirrrrrr|ttts|sssss|sssss|irrrr|sss|tsi|iiiiiiiiiiv");
    QByteArray file = fixture::build(kinds);
    // 40000 is above the 32767 that a signed 16-bit integer holds, so the reader stops at field 19
    // and names it.
    file.replace(",19,", ",40000,");
    const auto r = readLongMatchQuestion(file);
    EXPECT_FALSE(r.question);
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("Feld 19 Versuche"))) << r.error.toStdString();

    LongMatchQuestion q;
    // The writer checks the same range: −40000 is below −32768.
    q.freeFlashes = -40000;
    QString error;
    writeLongMatchQuestion(q, &error);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Feld 50 Freie Blitze"))) << error.toStdString();
}

TEST(QuestionFiles, TextsKeepQuotesAndLineBreaksWhereTheSyntaxAllows)
{
    OpenQuestion q;
    q.questionText = QStringLiteral("Ein \"rechter\" Winkel\r\nhat 90°. Was ist ein Winkel über 180°?");
    q.rightAnswers[0] = QStringLiteral("überstumpf, 'sagt man'");
    q.points = 2.5;
    QString error;
    const QByteArray bytes = writeOpenQuestion(q, &error);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(bytes.count("\r\n"), 17); // title line + 16 records: no break inside a scrambled text
    const auto back = readOpenQuestion(bytes);
    ASSERT_TRUE(back.question) << back.error.toStdString();
    EXPECT_EQ(back.question->questionText, q.questionText);
    EXPECT_EQ(back.question->rightAnswers[0], q.rightAnswers[0]);
    // 2.5 survives the round trip, so points are not cut to a whole number.
    EXPECT_EQ(back.question->points, 2.5);

    // A plain text field cannot hold a double quote: the writer names it.
    q.questionPicture = QStringLiteral("BILD\"1.BMP");
    // error is still empty from the first write, so the text checked next comes from this call.
    writeOpenQuestion(q, &error);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Feld 40 Fragebild"))) << error.toStdString();
}

TEST(WordFilter, EntriesAreLinesAsReadAndMatchIgnoringCase)
{
    // Lines end in CRLF or LF; lines holding only blanks, tabs or the \xA0 bytes are dropped,
    // while a real entry keeps its surrounding blanks.
    const WordFilter filter = parseWordFilter("Doof\r\n\r\n  \t \r\n\xA0\xA0\r\n bl\xF6" "d \r\nMist\n");
    EXPECT_EQ(filter.entries, (QStringList{"Doof", QStringLiteral(" blöd "), "Mist"}));
    // findIn ignores case and returns the entry as stored, not the text it matched.
    EXPECT_EQ(filter.findIn(QStringLiteral("Das ist DOOF und Mist")), QStringLiteral("Doof"));
    EXPECT_EQ(filter.findIn(QStringLiteral("ein BLÖD er Winkel")), QStringLiteral(" blöd "));
    EXPECT_FALSE(filter.findIn(QStringLiteral("blöder Winkel"))); // the blanks are part of the entry
    EXPECT_EQ(parseWordFilter(writeWordFilter(filter)).entries, filter.entries);
    // A file that does not exist gives an empty filter, not a failure.
    EXPECT_TRUE(readWordFilter(QStringLiteral("/nicht/da/ZOTE.ASC")).entries.isEmpty());
}
