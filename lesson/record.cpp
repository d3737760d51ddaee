/*
 * Implements the comma-separated record syntax of the course files: number tokens, the Value type,
 * a byte-level RecordReader, a typed FieldReader over it, and a RecordWriter that emits the same
 * syntax. RecordReader yields one field per next() call and treats line ends like commas. It
 * remembers when a comma ended the last field, so a trailing empty field is not lost. FieldReader
 * names the field in every error and stops consuming input after the first failure. Scrambled
 * fields pass through scramble::unscramble on reading and scramble::scramble on writing.
 */
#include "record.h"

#include "cp1252.h"
#include "scramble.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace wk {

// ---- numbers -------------------------------------------------------------

std::optional<double> parseNumber(QByteArrayView token)
{
    // [+-] digits [. digits] [E [+-] digits], at least one digit in the
    // mantissa. Anything else (inf, nan, hex, a comma) is text.
    qsizetype i = 0;
    const qsizetype n = token.size();
    if (i < n && (token[i] == '+' || token[i] == '-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && token[i] >= '0' && token[i] <= '9') {
        ++i;
        ++digits;
    }
    if (i < n && token[i] == '.') {
        ++i;
        while (i < n && token[i] >= '0' && token[i] <= '9') {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < n && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < n && (token[i] == '+' || token[i] == '-'))
            ++i;
        qsizetype expDigits = 0;
        while (i < n && token[i] >= '0' && token[i] <= '9') {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    bool ok = false;
    const double value = token.toByteArray().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QByteArray formatNumber(double n)
{
    // -0.0 compares equal to 0, so negative zero is also written as "0".
    if (n == 0)
        return "0";
    return QByteArray::number(n, 'g', QLocale::FloatingPointShortest);
}

// ---- Value ---------------------------------------------------------------

Value Value::number(double n, QByteArray token)
{
    Value v;
    v.m_kind = Kind::Number;
    v.m_number = n;
    // Keeping the token means "1.50" is written back as read rather than as "1.5".
    v.m_bytes = token.isEmpty() ? formatNumber(n) : std::move(token);
    return v;
}

Value Value::text(QByteArray bytes)
{
    Value v;
    v.m_kind = Kind::Text;
    v.m_bytes = std::move(bytes);
    return v;
}

Value Value::truth(bool t)
{
    Value v;
    v.m_kind = Kind::Truth;
    // True is stored as -1, matching FieldReader::real's result for #TRUE#.
    v.m_number = t ? -1 : 0;
    v.m_bytes = t ? "#TRUE#" : "#FALSE#";
    return v;
}

double Value::toNumber() const
{
    switch (m_kind) {
    case Kind::Empty: return 0;
    case Kind::Number:
    case Kind::Truth: return m_number;
    // A text is trimmed and parsed: " 3 " gives 3, "abc" gives 0.
    case Kind::Text: return parseNumber(m_bytes.trimmed()).value_or(0);
    }
    return 0;
}

QByteArray Value::toBytes() const
{
    return m_kind == Kind::Empty ? QByteArray() : m_bytes;
}

QString Value::toString() const
{
    return fromCp1252(toBytes());
}

bool Value::operator==(const Value& other) const
{
    // Empty equals Empty, an empty text, or a number or truth of zero. Empty == number(0) holds,
    // but Empty == text("0") does not. Any text compares only with a text, by bytes, so text "1"
    // differs from number 1. Otherwise the numbers are compared, so truth(true) equals number(-1).
    if (m_kind == Kind::Empty || other.m_kind == Kind::Empty) {
        const Value& v = m_kind == Kind::Empty ? other : *this;
        if (v.m_kind == Kind::Empty)
            return true;
        return v.m_kind == Kind::Text ? v.m_bytes.isEmpty() : v.m_number == 0;
    }
    if (m_kind == Kind::Text || other.m_kind == Kind::Text)
        return m_kind == other.m_kind && m_bytes == other.m_bytes;
    return m_number == other.m_number;
}

// ---- RecordReader --------------------------------------------------------

RecordReader::RecordReader(QByteArray data) : m_data(std::move(data)) {}

bool RecordReader::atEnd() const
{
    // A pending comma means one more field, possibly empty, is still due. Otherwise the scan stops
    // at the first non-blank byte (fields remain) or at a Ctrl-Z byte, which ends the data even if
    // bytes follow it.
    if (m_afterComma)
        return false;
    for (qsizetype i = m_pos; i < m_data.size(); ++i) {
        const char c = m_data[i];
        if (!isBlank(c) && !isLineEnd(c) && c != '\x1a')
            return false;
        if (c == '\x1a') // DOS end-of-file mark
            return true;
    }
    return true;
}

void RecordReader::skipLineEnd()
{
    // CR LF, a lone CR and a lone LF each count as one line end; LF CR counts as two.
    if (m_pos < m_data.size() && m_data[m_pos] == '\r')
        ++m_pos;
    if (m_pos < m_data.size() && m_data[m_pos] == '\n')
        ++m_pos;
}

// After a field: blanks, then a comma or a line end (or the end of the data).
// Anything else up to the next separator is ignored, as after a closing quote.
void RecordReader::skipTerminator()
{
    // m_afterComma is set only when a comma is consumed; stray bytes after a closing quote are
    // skipped up to the separator.
    m_afterComma = false;
    while (m_pos < m_data.size()) {
        const char c = m_data[m_pos];
        if (c == ',') {
            ++m_pos;
            m_afterComma = true;
            return;
        }
        if (isLineEnd(c)) {
            skipLineEnd();
            return;
        }
        ++m_pos;
    }
}

std::optional<RecordReader::Field> RecordReader::next()
{
    // A blank line is an empty field (a file with one field per line may
    // hold empty values); blank lines at the very end carry nothing.
    if (atEnd()) {
        // Data ending in a comma still gives its last, empty field: "1," yields "1", then "", then
        // the end error.
        if (m_afterComma) {
            m_afterComma = false;
            return Field{};
        }
        m_error = QStringLiteral("Dateiende erreicht");
        return std::nullopt;
    }

    while (m_pos < m_data.size() && isBlank(m_data[m_pos]))
        ++m_pos;
    Field field;
    // A quoted field has no escape: it ends at the next quote, even one on a later line.
    if (m_pos < m_data.size() && m_data[m_pos] == '"') {
        const qsizetype close = m_data.indexOf('"', m_pos + 1);
        if (close < 0) {
            m_error = QStringLiteral("Anführungszeichen nicht geschlossen");
            // Jumping to the end makes every later call report the end of the data.
            m_pos = m_data.size();
            m_afterComma = false;
            return std::nullopt;
        }
        field.bytes = m_data.mid(m_pos + 1, close - m_pos - 1);
        field.quoted = true;
        m_pos = close + 1;
    } else {
        // At a line end this loop stops at once, so a blank line in the middle of the data gives
        // an empty field.
        const qsizetype start = m_pos;
        while (m_pos < m_data.size() && m_data[m_pos] != ',' && !isLineEnd(m_data[m_pos]))
            ++m_pos;
        qsizetype end = m_pos;
        // Trailing blanks are trimmed: "  12 ,x" gives "12".
        while (end > start && isBlank(m_data[end - 1]))
            --end;
        field.bytes = m_data.mid(start, end - start);
    }
    skipTerminator();
    return field;
}

std::optional<QByteArray> RecordReader::wholeLine()
{
    // This takes the rest of the current line even mid-line after a comma, and it fails only when
    // no byte is left.
    if (m_pos >= m_data.size()) {
        m_error = QStringLiteral("Dateiende erreicht");
        return std::nullopt;
    }
    const qsizetype start = m_pos;
    while (m_pos < m_data.size() && !isLineEnd(m_data[m_pos]))
        ++m_pos;
    QByteArray line = m_data.mid(start, m_pos - start);
    skipLineEnd();
    m_afterComma = false;
    return line;
}

// ---- FieldReader ---------------------------------------------------------

void FieldReader::fail(const char* name, const QString& reason)
{
    if (m_error.isEmpty())
        m_error = QStringLiteral("Feld %1: %2").arg(QString::fromUtf8(name), reason);
}

std::optional<RecordReader::Field> FieldReader::field(const char* name)
{
    // Once failed, no input is consumed, so the first error keeps naming the field that caused it.
    if (!ok())
        return std::nullopt;
    auto f = m_reader.next();
    if (!f)
        fail(name, m_reader.error());
    return f;
}

Value FieldReader::value(const char* name)
{
    const auto f = field(name);
    if (!f)
        return {};
    // A quoted field is always a text, even "12"; only an unquoted empty field gives the empty
    // value.
    if (f->quoted)
        return Value::text(f->bytes);
    if (f->bytes.isEmpty())
        return {};
    if (f->bytes.compare("#TRUE#", Qt::CaseInsensitive) == 0)
        return Value::truth(true);
    if (f->bytes.compare("#FALSE#", Qt::CaseInsensitive) == 0)
        return Value::truth(false);
    if (const auto n = parseNumber(f->bytes))
        return Value::number(*n, f->bytes);
    return Value::text(f->bytes);
}

QByteArray FieldReader::text(const char* name)
{
    const auto f = field(name);
    return f ? f->bytes : QByteArray();
}

double FieldReader::real(const char* name)
{
    const auto f = field(name);
    // A missing or empty field gives 0. A quoted number is accepted too, since quoting is not
    // checked. An unusable field shows at most 40 of its bytes in the message.
    if (!f || f->bytes.isEmpty())
        return 0;
    if (const auto n = parseNumber(f->bytes.trimmed()))
        return *n;
    if (f->bytes.compare("#TRUE#", Qt::CaseInsensitive) == 0)
        return -1;
    if (f->bytes.compare("#FALSE#", Qt::CaseInsensitive) == 0)
        return 0;
    fail(name, QStringLiteral("Zahl erwartet, gefunden: \"%1\"").arg(fromCp1252(f->bytes.left(40))));
    return 0;
}

int FieldReader::integer(const char* name)
{
    const double n = real(name);
    if (!ok())
        return 0;
    // Whole numbers are rounded half to even, as the course files expect.
    const double rounded = std::nearbyint(n);
    // With rounding done, a value such as 3E9 fails as too large instead of overflowing the cast.
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max()) {
        fail(name, QStringLiteral("Zahl zu groß"));
        return 0;
    }
    return static_cast<int>(rounded);
}

bool FieldReader::truth(const char* name)
{
    // Any nonzero number is true, including -1 from #TRUE#.
    return real(name) != 0;
}

QByteArray FieldReader::wholeLine(const char* name)
{
    if (!ok())
        return {};
    auto line = m_reader.wholeLine();
    if (!line) {
        fail(name, m_reader.error());
        return {};
    }
    return *line;
}

QByteArray FieldReader::scrambledText(const char* name)
{
    const QByteArray stored = text(name);
    if (!ok())
        return {};
    auto plain = scramble::unscramble(stored);
    if (!plain) {
        fail(name, QStringLiteral("Text lässt sich nicht entschlüsseln"));
        return {};
    }
    return *plain;
}

Value FieldReader::scrambledValue(const char* name)
{
    const Value stored = value(name);
    // An empty value passes through unscrambled. A number or truth is unscrambled from its stored
    // token and comes back as a text.
    if (!ok() || stored.isEmpty())
        return stored;
    auto plain = scramble::unscramble(stored.toBytes());
    if (!plain) {
        fail(name, QStringLiteral("Text lässt sich nicht entschlüsseln"));
        return {};
    }
    return Value::text(*plain);
}

// ---- RecordWriter --------------------------------------------------------

void RecordWriter::separate()
{
    // A comma precedes every field except the first on a line.
    if (!m_lineStart)
        m_data.append(',');
    m_lineStart = false;
}

void RecordWriter::textBytes(QByteArrayView bytes)
{
    // A quote marks the writer as not ok and is written as an apostrophe, so the output still
    // parses.
    if (bytes.contains('"'))
        m_ok = false;
    separate();
    m_data.append('"');
    for (char c : bytes)
        m_data.append(c == '"' ? '\'' : c);
    m_data.append('"');
}

void RecordWriter::text(const QString& text)
{
    textBytes(toCp1252(text));
}

void RecordWriter::number(double n)
{
    separate();
    m_data.append(formatNumber(n));
}

void RecordWriter::integer(qint64 n)
{
    separate();
    m_data.append(QByteArray::number(n));
}

void RecordWriter::truth(bool t)
{
    separate();
    m_data.append(t ? "#TRUE#" : "#FALSE#");
}

void RecordWriter::value(const Value& v)
{
    switch (v.kind()) {
    // An empty value writes only its separator, keeping the field positions, as in "1,,2".
    case Value::Kind::Empty: separate(); break;
    case Value::Kind::Text: textBytes(v.toBytes()); break;
    case Value::Kind::Number:
    case Value::Kind::Truth:
        separate();
        m_data.append(v.toBytes());
        break;
    }
}

void RecordWriter::scrambledText(const QString& text)
{
    textBytes(scramble::scramble(toCp1252(text)));
}

void RecordWriter::scrambledValue(const Value& v)
{
    if (v.isEmpty()) {
        value(v);
        return;
    }
    textBytes(scramble::scramble(v.toBytes()));
}

void RecordWriter::wholeLine(QByteArrayView bytes)
{
    // Any open record is closed first, so the whole line always starts a line of its own and ends
    // with CR LF.
    if (!m_lineStart)
        endRecord();
    m_data.append(bytes.data(), bytes.size());
    m_data.append("\r\n");
    m_lineStart = true;
}

void RecordWriter::endRecord()
{
    // A record with no fields still writes CR LF; reading that blank line back gives one empty
    // field.
    m_data.append("\r\n");
    m_lineStart = true;
}

} // namespace wk
