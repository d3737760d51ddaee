/*
 * Tests the information page reader and writer and the help text and keyword parsers. Info files
 * are built by the fixture from a field kind pattern and then read back. The tests check which
 * field lands in which page slot, that writing gives the same bytes again, that a reader error
 * names the field where reading stopped, and that the shown page count is held between 1 and 5.
 * The help text is read from the first line only, while keyword files give one entry per line.
 */
#include "layoutfixture.h"

#include "helpfile.h"
#include "infofile.h"
#include "scramble.h"

#include <gtest/gtest.h>

using namespace wk;
using fixture::F;

namespace {
// Field 1 is the title line; pages 2 to 5 have fields 17 to 36.
constexpr const char* kInfoKinds = "vs|sts|vvvivt|tttt|vvvv|iiiiii|ssss|ssss|tt";
}

TEST(InfoFile, PagesTwoToFiveAndRoundTrip)
{
    const auto kinds = fixture::parseKinds(kInfoKinds, 2);
    const QByteArray file = fixture::build(kinds); // page count (field 2) is 2
    const auto r = readInfoPage(file);
    ASSERT_TRUE(r.question) << r.error.toStdString();
    const InfoPage& p = *r.question;
    EXPECT_EQ(p.shownPages(), 2);
    // Fields 4 to 6 are page 1's text, picture and extra text. Later pages follow as a picture
    // block (13 to 16), a picture top block (17 onward) and text blocks (27 onward).
    EXPECT_EQ(p.pages[0].text, F(4));
    EXPECT_EQ(p.pages[0].picture, F(5));
    EXPECT_EQ(p.pages[0].extraText, F(6));
    // Number fields are built holding their own field number, so 7 shows the colour scheme came
    // from field 7.
    EXPECT_EQ(p.colourScheme.toNumber(), 7);
    EXPECT_EQ(p.pages[0].pictureTop.toNumber(), 11);
    EXPECT_EQ(p.pages[1].picture, F(13));
    // All five page slots are filled even when only two pages are shown.
    EXPECT_EQ(p.pages[4].picture, F(16));
    EXPECT_EQ(p.pages[1].pictureTop.toNumber(), 17);
    EXPECT_EQ(p.reserved21to26[5], 26);
    EXPECT_EQ(p.pages[1].text, F(27));
    EXPECT_EQ(p.pages[4].extraText, F(34));
    EXPECT_EQ(p.reserved36, F(36));
    // The round trip must give back the exact input bytes.
    EXPECT_EQ(writeInfoPage(p), file);
}

TEST(InfoFile, OnePageFileEndsAfterTheLaterPictureNames)
{
    auto kinds = fixture::parseKinds(kInfoKinds, 2);
    // The first kind entry is the page count field, so this sets it to 1.
    kinds[0].index = 1; // page count 1
    const QByteArray file = fixture::build(kinds, 15); // fields 2 to 16
    const auto r = readInfoPage(file);
    ASSERT_TRUE(r.question) << r.error.toStdString();
    EXPECT_EQ(r.question->shownPages(), 1);
    // Page 5's picture still comes from field 16 when only one page is shown.
    EXPECT_EQ(r.question->pages[4].picture, F(16));
    EXPECT_EQ(writeInfoPage(*r.question), file);

    // With two pages the same file is short of field 17.
    kinds[0].index = 2;
    // With two pages the reader needs field 17, and the error names it.
    const auto cut = readInfoPage(fixture::build(kinds, 15));
    EXPECT_FALSE(cut.question);
    EXPECT_TRUE(cut.error.startsWith(QStringLiteral("Feld 17 Seite 2 Bildhöhe"))) << cut.error.toStdString();
}

TEST(InfoFile, ReaderNamesTheFieldThatStopsIt)
{
    const auto kinds = fixture::parseKinds(kInfoKinds, 2);
    QByteArray textForNumber = fixture::build(kinds);
    // Text where field 10 needs a number stops the reader at field 10.
    textForNumber.replace(",10,", ",\"zehn\",");
    QByteArray badScramble = fixture::build(kinds);
    // Field 4's scrambled text is replaced by a byte the reader rejects.
    badScramble.replace('"' + scramble::scramble("F4") + '"', "\"\xFF\"");
    const std::pair<QByteArray, QString> cases[] = {
        {fixture::build(kinds, kinds.size() - 1), QStringLiteral("Feld 36 frei 36")},
        {textForNumber, QStringLiteral("Feld 10 frei 10")},
        {badScramble, QStringLiteral("Feld 4 Seite 1 Text")},
    };
    for (const auto& [bytes, label] : cases) {
        const auto r = readInfoPage(bytes);
        EXPECT_FALSE(r.question);
        EXPECT_TRUE(r.error.startsWith(label)) << r.error.toStdString();
    }
}

TEST(InfoFile, PageCountsOutsideOneToFive)
{
    // Counts 0 and 1.5 both show 1 page, and 9 is capped at 5.
    for (const auto& [count, shown] : {std::pair{0.0, 1}, {1.5, 1}, {5.0, 5}, {9.0, 5}}) {
        InfoPage p;
        p.pageCount = Value::number(count);
        EXPECT_EQ(p.shownPages(), shown) << count;
    }
}

TEST(HelpFile, WholeTextOnTheFirstLine)
{
    const QString text = QStringLiteral("Hilfe zu Winkora\r\n\r\nDie \"Zuordnung\": Ziehe, tippe, prüfe – fertig.");
    const QByteArray bytes = writeHelpText(text);
    // The whole text, line breaks included, is written as one line; the only newline is the last
    // byte.
    EXPECT_EQ(bytes.indexOf('\n'), bytes.size() - 1);
    EXPECT_EQ(parseHelpText(bytes).text, text);
    // Anything after the first line is ignored.
    EXPECT_EQ(parseHelpText(bytes + "zweite Zeile wird nicht gelesen\r\n").text, text);
    // A line the parser cannot read gives no text, only an error.
    const auto broken = parseHelpText("abc\xFD\r\n");
    EXPECT_FALSE(broken.text);
    EXPECT_FALSE(broken.error.isEmpty());
    EXPECT_FALSE(readHelpText(QStringLiteral("/nicht/da/VEKHELP.ASC")).text);
}

TEST(HelpFile, EveryKeywordLineIsAnEntry)
{
    const QStringList keywords = parseKeywords("Winkel\r\n\r\nDreieck\r\nRaute\r\n");
    // Blank lines stay as empty entries, but a final line break adds no entry.
    EXPECT_EQ(keywords, (QStringList{"Winkel", "", "Dreieck", "Raute"}));
    EXPECT_EQ(writeKeywords(keywords), QByteArray("Winkel\r\n\r\nDreieck\r\nRaute\r\n"));
    // Bare LF breaks and a missing last line break are accepted too.
    EXPECT_EQ(parseKeywords("Kreis\nQuadrat"), (QStringList{"Kreis", "Quadrat"}));
}
