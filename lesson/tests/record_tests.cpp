/*
 * Exercises the record layer with tables of byte strings and expected fields. RecordReader splits
 * raw data into fields. FieldReader, on top of it, turns each field into a typed Value or number
 * and keeps the first failure. RecordWriter produces data that FieldReader reads back. The
 * Scramble tests check that scramble and unscramble invert each other byte for byte, and that
 * scrambled text never holds a quote or line end, so it can sit inside a quoted field.
 */
#include "record.h"
#include "scramble.h"

#include <QList>

#include <gtest/gtest.h>

using namespace wk;

namespace {

// Collects each field's bytes until the reader reports its end or next() returns nothing, which is
// how an error stops the loop; empty input gives an empty list.
QList<QByteArray> fields(const QByteArray& data)
{
    RecordReader reader(data);
    QList<QByteArray> result;
    while (!reader.atEnd()) {
        const auto field = reader.next();
        if (!field)
            break;
        result.append(field->bytes);
    }
    return result;
}

} // namespace

TEST(RecordReader, SplitsFieldsLikeTheCourseFilesExpect)
{
    // Each case carries a name so a failure in the loop says which input broke. A field ends at a
    // comma or at any of the three line-end forms, and trailing blank lines add no field.
    struct Case {
        const char* name;
        QByteArray data;
        QList<QByteArray> expected;
    } cases[] = {
        {"quoted text keeps commas", "\"a, b\",c\r\n", {"a, b", "c"}},
        {"unquoted loses surrounding blanks", "  12 ,  x y  \r\n", {"12", "x y"}},
        {"line ends separate like commas", "1\r\n2\n3\r4", {"1", "2", "3", "4"}},
        {"empty fields between commas", "1,,\"\",4\r\n", {"1", "", "", "4"}},
        {"trailing comma gives an empty field", "1,\r\n2", {"1", "", "2"}},
        {"trailing comma at end of data", "1,", {"1", ""}},
        {"a blank line is an empty field", "1\r\n\r\n  \r\n2", {"1", "", "", "2"}},
        {"blank lines at the end carry nothing", "1\r\n\r\n \r\n", {"1"}},
        {"text after a closing quote is ignored", "\"ab\"cd,e", {"ab", "e"}},
        {"quoted field may span lines", "\"a\r\nb\",c", {"a\r\nb", "c"}},
        {"DOS end mark ends the data", "1,2\r\n\x1a", {"1", "2"}},
        {"nothing at all", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fields(c.data), c.expected) << c.name;
}

TEST(RecordReader, UnclosedQuoteIsAnErrorNotAnEndlessField)
{
    // An unclosed quote first yields the complete field "1", then a failed read with a non-empty
    // error; afterwards the reader counts as at its end, so a loop like fields() stops instead of
    // spinning.
    RecordReader reader("1,\"offen");
    ASSERT_TRUE(reader.next());
    EXPECT_FALSE(reader.next());
    EXPECT_FALSE(reader.error().isEmpty());
    EXPECT_TRUE(reader.atEnd());
}

TEST(RecordReader, WholeLineTakesCommasAndQuotes)
{
    // wholeLine takes the first line raw, commas and quotes included, and leaves the reader at the
    // start of the next line, so the following next() gives "1".
    RecordReader reader("Titel, mit \"allem\"\r\n1,2\r\n");
    EXPECT_EQ(reader.wholeLine(), QByteArray("Titel, mit \"allem\""));
    EXPECT_EQ(reader.next()->bytes, QByteArray("1"));
}

TEST(FieldReader, ValuesTakeTheKindOfTheirField)
{
    // Ten fields are read in order by value(), and the table pairs each with its kind and toNumber
    // result. A quoted "12" stays text yet still gives 12; unquoted abc and 1.2.3 are text with
    // number 0; a true truth gives -1 and a false one 0.
    FieldReader r("\"12\",12,1.5,-.5,abc,,#TRUE#,#false#,1e3,1.2.3\r\n");
    struct Expect {
        Value::Kind kind;
        double number;
    } expected[] = {
        {Value::Kind::Text, 12}, {Value::Kind::Number, 12}, {Value::Kind::Number, 1.5},
        {Value::Kind::Number, -0.5}, {Value::Kind::Text, 0}, {Value::Kind::Empty, 0},
        {Value::Kind::Truth, -1}, {Value::Kind::Truth, 0}, {Value::Kind::Number, 1000},
        {Value::Kind::Text, 0},
    };
    for (const Expect& e : expected) {
        const Value v = r.value("x");
        EXPECT_EQ(v.kind(), e.kind);
        EXPECT_EQ(v.toNumber(), e.number);
    }
    EXPECT_TRUE(r.ok());
    // A default Value equals number 0 and empty text but not the text "0", so equality goes by
    // more than the numeric value.
    EXPECT_EQ(Value(), Value::number(0));
    EXPECT_EQ(Value(), Value::text(""));
    EXPECT_NE(Value(), Value::text("0"));
    EXPECT_EQ(Value::number(1, "1.0").toBytes(), QByteArray("1.0")); // a number keeps its token
}

TEST(FieldReader, FirstFailureNamesItsFieldAndSticks)
{
    // After the second field fails, ok() stays false, the error begins with the label passed to
    // real(), and later reads return 0 while the message keeps that first label.
    FieldReader r("1,zwei,3");
    EXPECT_EQ(r.integer("a"), 1);
    r.real("2.2 Punkte");
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error().startsWith("Feld 2.2 Punkte:")) << r.error().toStdString();
    EXPECT_EQ(r.integer("c"), 0); // later reads give defaults
    EXPECT_TRUE(r.error().contains("2.2 Punkte"));

    // Reading past the last field is a failure too, named by the label of the read that ran out.
    FieldReader tooShort("1");
    tooShort.integer("a");
    tooShort.integer("b");
    EXPECT_TRUE(tooShort.error().startsWith("Feld b:"));

    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. The value
    // 99999999999, beyond a 32-bit int, makes the integer read fail.
    FieldReader rounding("2.5,3.5,-2.5,99999999999");
    EXPECT_EQ(rounding.integer("a"), 2);
    EXPECT_EQ(rounding.integer("b"), 4);
    EXPECT_EQ(rounding.integer("c"), -2);
    rounding.integer("d");
    EXPECT_FALSE(rounding.ok());
}

TEST(RecordWriter, WritesWhatTheReaderReadsBack)
{
    // Writes a raw first line and one field of each kind, checks the exact bytes up to the opening
    // quote of the scrambled field, then reads every field back in the same order.
    RecordWriter w;
    w.wholeLine("Titelzeile, frei");
    w.text(QStringLiteral("Größe, Fläche"));
    w.number(0.1);
    w.number(-3);
    w.integer(24);
    w.truth(true);
    w.value(Value());
    w.scrambledText(QStringLiteral("Dreieck's \"Seite\""));
    w.endRecord();
    EXPECT_TRUE(w.ok());
    EXPECT_TRUE(w.data().startsWith("Titelzeile, frei\r\n\"Gr\xf6\xdf" "e, Fl\xe4" "che\",0.1,-3,24,#TRUE#,,\""));

    FieldReader r(w.data());
    EXPECT_EQ(r.wholeLine("t"), QByteArray("Titelzeile, frei"));
    EXPECT_EQ(r.text("a"), QByteArray("Gr\xf6\xdf" "e, Fl\xe4" "che"));
    EXPECT_EQ(r.real("b"), 0.1);
    EXPECT_EQ(r.real("c"), -3);
    EXPECT_EQ(r.integer("d"), 24);
    EXPECT_TRUE(r.truth("e"));
    EXPECT_TRUE(r.value("f").isEmpty());
    EXPECT_EQ(r.scrambledText("g"), QByteArray("Dreieck's \"Seite\""));
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.atEnd());

    // Plain text holding a double quote cannot be written by text(), so the writer records a
    // failure; such text went through scrambledText above.
    RecordWriter bad;
    bad.text(QStringLiteral("ein \"Zitat\""));
    EXPECT_FALSE(bad.ok());
}

TEST(Scramble, EveryCharacterButDelRoundTrips)
{
    QByteArray all;
    // Builds every byte from kShift to 255 except 127. Scrambling keeps the length, and
    // unscrambling restores every byte.
    for (int c = scramble::kShift; c < 256; ++c) {
        if (c != 127)
            all.append(static_cast<char>(c));
    }
    const QByteArray stored = scramble::scramble(all);
    EXPECT_EQ(stored.size(), all.size());
    EXPECT_EQ(scramble::unscramble(stored), all);
    // DEL shares the exchange code and comes back as the exchanged character.
    EXPECT_EQ(scramble::unscramble(scramble::scramble("\x7f")), QByteArray("'"));
    // A single quote scrambles to kExchangeCode, the code DEL also maps to, which is why DEL comes
    // back as a quote.
    EXPECT_EQ(scramble::scramble("'"), QByteArray(1, static_cast<char>(scramble::kExchangeCode)));
    EXPECT_EQ(scramble::scramble(""), QByteArray());
    EXPECT_EQ(scramble::unscramble(""), QByteArray());
}

TEST(Scramble, StoredTextNeverBreaksItsQuotes)
{
    // Tab, CR, LF and every byte from 32 up are scrambled; a quote or line end in the result would
    // end or split the quoted field that holds it.
    QByteArray text("\t\r\n");
    for (int c = 32; c < 256; ++c)
        text.append(static_cast<char>(c));
    const QByteArray stored = scramble::scramble(text);
    EXPECT_FALSE(stored.contains('"'));
    EXPECT_FALSE(stored.contains('\r'));
    EXPECT_FALSE(stored.contains('\n'));
}

TEST(Scramble, CodesThatWouldLeaveTheByteRangeFail)
{
    // Each single byte from 251 to 255 makes unscramble return a false result, while 250 still
    // decodes, so the limit lies between them.
    for (int c = 251; c < 256; ++c)
        EXPECT_FALSE(scramble::unscramble(QByteArray(1, static_cast<char>(c)))) << c;
    EXPECT_TRUE(scramble::unscramble(QByteArray(1, static_cast<char>(250))));
}
