#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace wk {

// A general value as the record syntax reads it: a quoted field gives a text,
// an unquoted field a number when it reads as one (a text otherwise), #TRUE#
// and #FALSE# a truth value, and an empty field the empty value.
class Value {
public:
    enum class Kind { Empty, Number, Text, Truth };

    Value() = default;
    static Value number(double n, QByteArray token = {});
    static Value text(QByteArray bytes);
    static Value truth(bool t);

    Kind kind() const { return m_kind; }
    bool isEmpty() const { return m_kind == Kind::Empty; }

    // Empty gives 0, a truth value -1 or 0, a text its number or 0.
    double toNumber() const;
    // The bytes as stored: a number keeps the token it was read from.
    QByteArray toBytes() const;
    // Decoded from code page 1252.
    QString toString() const;

    bool operator==(const Value& other) const;

private:
    Kind m_kind = Kind::Empty;
    double m_number = 0;
    QByteArray m_bytes;
};

// Reads fields one at a time from the bytes of a file. Line ends (CR LF, CR
// or LF) separate fields like commas do, so the grouping into records is the
// caller's. Never reads out of bounds; a malformed field is reported by
// next() returning nullopt with error() set.
class RecordReader {
public:
    struct Field {
        QByteArray bytes;
        bool quoted = false;
    };

    explicit RecordReader(QByteArray data);

    // True when no field is left (only blanks and line ends remain).
    bool atEnd() const;
    std::optional<Field> next();
    // The rest of the current line, commas and quotes included.
    std::optional<QByteArray> wholeLine();

    const QString& error() const { return m_error; }
    qsizetype position() const { return m_pos; }

private:
    bool isBlank(char c) const { return c == ' ' || c == '\t'; }
    bool isLineEnd(char c) const { return c == '\r' || c == '\n'; }
    void skipLineEnd();
    void skipTerminator();

    QByteArray m_data;
    qsizetype m_pos = 0;
    bool m_afterComma = false;
    QString m_error;
};

// Typed reading on top of RecordReader with the field's name in every error,
// so a damaged file can be located. After the first failure every further
// read returns a default and ok() stays false: readers can read a whole
// layout and check once at the end.
class FieldReader {
public:
    explicit FieldReader(QByteArray data) : m_reader(std::move(data)) {}

    Value value(const char* name);
    QByteArray text(const char* name);
    double real(const char* name);
    int integer(const char* name);
    bool truth(const char* name);
    QByteArray wholeLine(const char* name);

    // Unscrambled text; a code outside the 8-bit range fails the field.
    QByteArray scrambledText(const char* name);
    Value scrambledValue(const char* name);

    bool atEnd() const { return m_reader.atEnd(); }
    bool ok() const { return m_error.isEmpty(); }
    const QString& error() const { return m_error; }
    void fail(const char* name, const QString& reason);

    RecordReader& raw() { return m_reader; }

private:
    std::optional<RecordReader::Field> field(const char* name);

    RecordReader m_reader;
    QString m_error;
};

// Writes records in the writer's layout: each record on a line of its own,
// texts in double quotes, fields separated by commas, numbers with a point.
class RecordWriter {
public:
    void textBytes(QByteArrayView bytes);
    void text(const QString& text);
    void number(double n);
    void integer(qint64 n);
    void truth(bool t);
    void value(const Value& v);
    void scrambledText(const QString& text);
    void scrambledValue(const Value& v);
    void wholeLine(QByteArrayView bytes);
    void endRecord();

    // False when a text held a double quote, which the syntax cannot store.
    bool ok() const { return m_ok; }
    const QByteArray& data() const { return m_data; }

private:
    void separate();

    QByteArray m_data;
    bool m_lineStart = true;
    bool m_ok = true;
};

// Formats a number the way the writer stores it: point as separator,
// shortest form that reads back as the same value.
QByteArray formatNumber(double n);
// Reads a number token with a point as separator; nullopt if it is none.
std::optional<double> parseNumber(QByteArrayView token);

} // namespace wk
