#pragma once

#include "record.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace wk::qf {

// Every question file is described once, as a function that visits its
// fields in file order: visitFields(question, visitor). The same description
// drives the reader, the writer and the course tool's readable form, so the
// three can never disagree about the order or the kind of a field.
//
// A visitor offers one method per kind of field:
//   title      the whole first line
//   value      a general value (number, text, truth or empty)
//   text       a text field, stored as it is
//   scrambled  a text field stored scrambled (kind text or value alike)
//   real       a number with a fraction
//   integer    a whole number; integer16 a whole number of 16 bits
//   endRecord  the end of one record (the writer's line break; in grouped
//              layouts also the step to the next group number)
// and, for a trailing group that old files may lack, beginOptional(present)
// and endOptional(), with flag() for the "group present" switch itself.

// How a layout numbers its fields in messages.
enum class Numbering {
    AfterTitle, // 1, 2, 3 ... after the title line
    WithTitle,  // the title line is field 1
    Grouped,    // group.field, groups ended by endRecord
};

// Gives each field its number in the layout, so a message names "18 Punkte"
// or "6.1 Punkte" exactly as a teacher finds it in the file description.
class FieldNumbers {
public:
    explicit FieldNumbers(Numbering numbering) : m_numbering(numbering) {}
    QByteArray label(const QByteArray& name);
    void title() { m_flat = m_numbering == Numbering::WithTitle ? 1 : 0; }
    void endRecord();

private:
    Numbering m_numbering;
    int m_flat = 0;
    int m_group = 1;
    int m_inGroup = 0;
};

template <class Q>
struct ReadResult {
    std::optional<Q> question;
    QString error; // names the field that stopped the reading
};

// Reads the fields of a layout from the bytes of a file.
class ReadFields {
public:
    ReadFields(QByteArray bytes, Numbering numbering) : m_reader(std::move(bytes)), m_numbers(numbering) {}

    void title(const QByteArray& name, QString& out);
    void value(const QByteArray& name, Value& out);
    void text(const QByteArray& name, QString& out);
    void scrambled(const QByteArray& name, QString& out);
    void real(const QByteArray& name, double& out);
    void integer(const QByteArray& name, int& out);
    void integer16(const QByteArray& name, int& out);
    void endRecord() { m_numbers.endRecord(); }

    // A trailing group: present when any field is left. Fields read before a
    // failure inside it keep their values; the failure itself is forgiven
    // and endOptional() tells the caller, which resets what it must.
    bool beginOptional(bool);
    bool endOptional();
    // Flags that describe the file's shape, not a field of it.
    void flag(const QByteArray&, bool&) {}

    bool ok() const { return m_optionalFailed ? true : m_reader.ok(); }
    QString error() const { return ok() ? QString() : m_reader.error(); }

private:
    bool skip() const { return m_optionalFailed || !m_reader.ok(); }

    FieldReader m_reader;
    FieldNumbers m_numbers;
    bool m_inOptional = false;
    bool m_optionalFailed = false;
};

// Writes the fields of a layout in the writer's layout.
class WriteFields {
public:
    explicit WriteFields(Numbering numbering) : m_numbers(numbering) {}

    void title(const QByteArray& name, const QString& line);
    void value(const QByteArray& name, const Value& v);
    void text(const QByteArray& name, const QString& t);
    void scrambled(const QByteArray& name, const QString& t);
    void real(const QByteArray& name, double n);
    void integer(const QByteArray& name, int n);
    void integer16(const QByteArray& name, int n);
    void endRecord();
    bool beginOptional(bool present) { return present; }
    bool endOptional() { return true; }
    void flag(const QByteArray&, bool) {}

    QByteArray data() const { return m_writer.data(); }
    // The first field the syntax cannot store (a double quote in a plain
    // text, a line break in the title line); empty when all went well.
    const QString& error() const { return m_error; }

private:
    void fail(const QByteArray& label, const QString& reason);

    RecordWriter m_writer;
    FieldNumbers m_numbers;
    QString m_error;
};

// Reads a question file's bytes with its layout description.
template <class Q, class Visit>
ReadResult<Q> readWith(const QByteArray& bytes, Numbering numbering, Visit visit)
{
    ReadFields reader(bytes, numbering);
    Q q;
    visit(q, reader);
    if (!reader.ok())
        return {std::nullopt, reader.error()};
    return {std::move(q), {}};
}

template <class Q, class Visit>
QByteArray writeWith(const Q& q, Numbering numbering, Visit visit, QString* error)
{
    WriteFields writer(numbering);
    visit(q, writer);
    if (error)
        *error = writer.error();
    return writer.data();
}

// Course files are small; anything larger is not a question file.
inline constexpr qint64 kMaxQuestionBytes = 1024 * 1024;

// The bytes of a question file named by a Windows-style path text.
std::optional<QByteArray> readQuestionBytes(const QString& windowsPath);

// "Antwort 3": names of numbered fields.
inline QByteArray numbered(const char* name, int k)
{
    return QByteArray(name) + ' ' + QByteArray::number(k);
}

} // namespace wk::qf
