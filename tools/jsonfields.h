#pragma once

// The readable form of the course files: every field under its German name,
// driven by the same field descriptions as the readers and writers.

#include "cp1252.h"
#include "questionfields.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QStringList>

namespace wk::course {

// Fields into a JSON object, in file order (order() keeps it, since a JSON
// object forgets it).
class ToJson {
public:
    void title(const QByteArray& name, const QString& s) { put(name, s); }
    void value(const QByteArray& name, const Value& v);
    void text(const QByteArray& name, const QString& s) { put(name, s); }
    void scrambled(const QByteArray& name, const QString& s) { put(name, s); }
    void real(const QByteArray& name, double n) { put(name, n); }
    void integer(const QByteArray& name, int n) { put(name, n); }
    void integer16(const QByteArray& name, int n) { put(name, n); }
    void endRecord() {}
    bool beginOptional(bool present) { return present; }
    bool endOptional() { return true; }
    void flag(const QByteArray& name, bool b) { put(name, b); }

    const QJsonObject& object() const { return m_object; }
    const QStringList& order() const { return m_order; }

private:
    void put(const QByteArray& name, const QJsonValue& v);

    QJsonObject m_object;
    QStringList m_order;
};

// Fields out of a JSON object written by a teacher: a missing field keeps
// its default, a field of the wrong kind or a character that code page 1252
// cannot store is an error naming the field.
class FromJson {
public:
    explicit FromJson(const QJsonObject& object) : m_object(object) {}

    void title(const QByteArray& name, QString& s) { string(name, s); }
    void value(const QByteArray& name, Value& v);
    void text(const QByteArray& name, QString& s) { string(name, s); }
    void scrambled(const QByteArray& name, QString& s) { string(name, s); }
    void real(const QByteArray& name, double& n);
    void integer(const QByteArray& name, int& n);
    void integer16(const QByteArray& name, int& n) { integer(name, n); }
    void endRecord() {}
    bool beginOptional(bool present) { return present; }
    bool endOptional() { return true; }
    void flag(const QByteArray& name, bool& b);

    // Keys that name no field (typing errors), besides the allowed ones.
    QStringList unknownKeys(const QStringList& allowed) const;
    bool ok() const { return m_error.isEmpty(); }
    const QString& error() const { return m_error; }

private:
    const QJsonValue* take(const QByteArray& name);
    void string(const QByteArray& name, QString& s);
    void fail(const QByteArray& name, const QString& reason);

    QJsonObject m_object;
    QJsonValue m_current;
    QSet<QString> m_used;
    QString m_error;
};

// Whether a text fits code page 1252; the first character that does not.
std::optional<QChar> firstUnstorable(const QString& text);

} // namespace wk::course
