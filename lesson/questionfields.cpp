/*
 * Implements the field visitors that a question layout description drives: FieldNumbers turns each
 * field name into the label a message shows, ReadFields pulls each field from a FieldReader, and
 * WriteFields hands each field to a RecordWriter. Both visitors number every field in call order,
 * so reading and writing name the same field alike. Reading leaves each output untouched after the
 * first failure. A failure inside an optional trailing group is remembered, so later fields are
 * skipped while ok() still reports success. Writing carries on past a field the syntax cannot
 * store and keeps only the first such message.
 */
#include "questionfields.h"

#include "cp1252.h"
#include "files.h"
#include "paths.h"

#include <limits>

namespace wk::qf {

// Grouped layouts count within the current group, all others keep one running count. For example,
// in group 2 after one field, label("Punkte") gives "2.2 Punkte"; with WithTitle, title() sets the
// count to 1, so the first field after it is "2 Punkte".
QByteArray FieldNumbers::label(const QByteArray& name)
{
    QByteArray number;
    if (m_numbering == Numbering::Grouped)
        number = QByteArray::number(m_group) + '.' + QByteArray::number(++m_inGroup);
    else
        number = QByteArray::number(++m_flat);
    return number + ' ' + name;
}

// The group advances only when it held a field, so repeated endRecord calls or an empty record do
// not skip group numbers.
void FieldNumbers::endRecord()
{
    if (m_inGroup > 0) {
        ++m_group;
        m_inGroup = 0;
    }
}

// ---- reading -------------------------------------------------------------

void ReadFields::title(const QByteArray& name, QString& out)
{
    // The count is reset before the skip check, so labels stay in step even when the field is not
    // read.
    m_numbers.title();
    if (skip())
        return;
    out = fromCp1252(m_reader.wholeLine(name.constData()));
}

void ReadFields::value(const QByteArray& name, Value& out)
{
    // The label is taken before skip(), so numbering advances for skipped fields too.
    const QByteArray label = m_numbers.label(name);
    if (skip())
        return;
    out = m_reader.value(label.constData());
}

void ReadFields::text(const QByteArray& name, QString& out)
{
    const QByteArray label = m_numbers.label(name);
    if (skip())
        return;
    out = fromCp1252(m_reader.text(label.constData()));
}

void ReadFields::scrambled(const QByteArray& name, QString& out)
{
    const QByteArray label = m_numbers.label(name);
    if (skip())
        return;
    // The output is assigned only while the reader is ok, so a text that fails to unscramble keeps
    // the caller's previous value.
    const QByteArray plain = m_reader.scrambledText(label.constData());
    if (m_reader.ok())
        out = fromCp1252(plain);
}

void ReadFields::real(const QByteArray& name, double& out)
{
    const QByteArray label = m_numbers.label(name);
    if (skip())
        return;
    const double n = m_reader.real(label.constData());
    if (m_reader.ok())
        out = n;
}

void ReadFields::integer(const QByteArray& name, int& out)
{
    const QByteArray label = m_numbers.label(name);
    if (skip())
        return;
    const int n = m_reader.integer(label.constData());
    if (m_reader.ok())
        out = n;
}

void ReadFields::integer16(const QByteArray& name, int& out)
{
    const QByteArray label = m_numbers.label(name);
    if (skip())
        return;
    const int n = m_reader.integer(label.constData());
    if (!m_reader.ok())
        return;
    // The range is checked after a successful integer read; an out-of-range number fails the field
    // and out stays as it was.
    if (n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max()) {
        m_reader.fail(label.constData(), QStringLiteral("Zahl außerhalb von -32768 bis 32767"));
        return;
    }
    out = n;
}

// The argument is ignored when reading: the group counts as present whenever the reader is still
// ok and any field is left.
bool ReadFields::beginOptional(bool)
{
    if (!m_reader.ok() || m_reader.atEnd())
        return false;
    m_inOptional = true;
    return true;
}

// After a failure inside the group, m_optionalFailed makes skip() true for every later field and
// makes ok() true. error() then returns an empty string, although the reader keeps its message.
bool ReadFields::endOptional()
{
    m_inOptional = false;
    if (m_reader.ok())
        return true;
    m_optionalFailed = true;
    return false;
}

// ---- writing -------------------------------------------------------------

void WriteFields::fail(const QByteArray& label, const QString& reason)
{
    // Only the first failure is recorded; later ones are dropped.
    if (m_error.isEmpty())
        m_error = QStringLiteral("Feld %1: %2").arg(QString::fromUtf8(label), reason);
}

void WriteFields::title(const QByteArray& name, const QString& line)
{
    m_numbers.title();
    // The faulty title is still written, so the output keeps its layout and only error() reports
    // the problem.
    if (line.contains(u'\r') || line.contains(u'\n'))
        fail(name, QStringLiteral("die Titelzeile darf keinen Zeilenumbruch enthalten"));
    m_writer.wholeLine(toCp1252(line));
}

void WriteFields::value(const QByteArray& name, const Value& v)
{
    const QByteArray label = m_numbers.label(name);
    // Only text values are checked; RecordWriter replaces a quote with an apostrophe, so the file
    // stays readable but the text changes.
    if (v.kind() == Value::Kind::Text && v.toBytes().contains('"'))
        fail(label, QStringLiteral("ein Anführungszeichen lässt sich hier nicht speichern"));
    m_writer.value(v);
}

void WriteFields::text(const QByteArray& name, const QString& t)
{
    const QByteArray label = m_numbers.label(name);
    if (t.contains(u'"'))
        fail(label, QStringLiteral("ein Anführungszeichen lässt sich hier nicht speichern"));
    m_writer.text(t);
}

void WriteFields::scrambled(const QByteArray& name, const QString& t)
{
    // No check here: the label is computed only to keep the field numbering in step with reading.
    m_numbers.label(name);
    m_writer.scrambledText(t);
}

void WriteFields::real(const QByteArray& name, double n)
{
    m_numbers.label(name);
    m_writer.number(n);
}

void WriteFields::integer(const QByteArray& name, int n)
{
    m_numbers.label(name);
    m_writer.integer(n);
}

void WriteFields::integer16(const QByteArray& name, int n)
{
    const QByteArray label = m_numbers.label(name);
    if (n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max())
        fail(label, QStringLiteral("Zahl außerhalb von -32768 bis 32767"));
    m_writer.integer(n);
}

// Both the numbering and the writer must end the record, or grouped labels and line breaks drift
// apart.
void WriteFields::endRecord()
{
    m_numbers.endRecord();
    m_writer.endRecord();
}

std::optional<QByteArray> readQuestionBytes(const QString& windowsPath)
{
    // The Windows-style path is mapped to a native one, and the read is capped at
    // kMaxQuestionBytes.
    return readFile(nativePath(windowsPath), kMaxQuestionBytes);
}

} // namespace wk::qf
