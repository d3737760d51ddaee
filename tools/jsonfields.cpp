/*
 * Carries the fields of a course record between the field visitor and JSON objects. The visitor
 * calls the same method names on either class: ToJson puts each field into an object and also
 * records the call order, because QJsonObject keeps its keys sorted. FromJson takes fields by name
 * from an object, marks each key it reads as used, and keeps only the first error. After a visit,
 * unknownKeys returns the keys that no field read.
 */
#include "jsonfields.h"

#include <cmath>
#include <limits>

namespace wk::course {

std::optional<QChar> firstUnstorable(const QString& text)
{
    // Each QChar is tested alone; the converted byte is thrown away, since only whether the
    // conversion succeeds matters here.
    for (QChar ch : text) {
        unsigned char byte = 0;
        if (!unicodeToCp1252(ch.unicode(), byte))
            return ch;
    }
    return std::nullopt;
}

void ToJson::put(const QByteArray& name, const QJsonValue& v)
{
    // The object gets the value under the key, and m_order records the key in call order, which
    // object() cannot give back.
    const QString key = QString::fromUtf8(name);
    m_object.insert(key, v);
    m_order.append(key);
}

void ToJson::value(const QByteArray& name, const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Empty: put(name, QJsonValue::Null); break;
    case Value::Kind::Number: put(name, v.toNumber()); break;
    // A truth value is held as a number, so any nonzero number becomes JSON true.
    case Value::Kind::Truth: put(name, v.toNumber() != 0); break;
    case Value::Kind::Text: put(name, v.toString()); break;
    }
}

void FromJson::fail(const QByteArray& name, const QString& reason)
{
    // Only the first failure is kept, so the message names the first field that went wrong and
    // later failures cannot overwrite it.
    if (m_error.isEmpty())
        m_error = QStringLiteral("Feld „%1“: %2").arg(QString::fromUtf8(name), reason);
}

const QJsonValue* FromJson::take(const QByteArray& name)
{
    // The value is copied into m_current, and the returned pointer stays valid only until the next
    // take. The key is marked as used even when its kind turns out wrong, so it is not reported a
    // second time as unknown.
    const QString key = QString::fromUtf8(name);
    const auto it = m_object.constFind(key);
    if (it == m_object.constEnd())
        return nullptr;
    m_used.insert(key);
    m_current = it.value();
    return &m_current;
}

void FromJson::string(const QByteArray& name, QString& s)
{
    const QJsonValue* v = take(name);
    if (!v)
        return;
    if (!v->isString()) {
        fail(name, QStringLiteral("Text in Anführungszeichen erwartet"));
        return;
    }
    s = v->toString();
    // The text is stored in s before the check, but ok() is false from then on.
    if (const auto ch = firstUnstorable(s))
        fail(name, QStringLiteral("das Zeichen „%1“ gibt es in Windows-1252 nicht").arg(*ch));
}

void FromJson::value(const QByteArray& name, Value& out)
{
    const QJsonValue* v = take(name);
    if (!v)
        return;
    if (v->isNull()) {
        out = Value();
    } else if (v->isBool()) {
        out = Value::truth(v->toBool());
    } else if (v->isDouble()) {
        out = Value::number(v->toDouble());
    } else if (v->isString()) {
        // string() takes the same key again, which repeats its text and code page checks; only
        // then is the text converted to code page 1252.
        QString s;
        string(name, s);
        out = Value::text(toCp1252(s));
    } else {
        fail(name, QStringLiteral("Zahl, Text, true/false oder null erwartet"));
    }
}

void FromJson::real(const QByteArray& name, double& n)
{
    const QJsonValue* v = take(name);
    if (!v)
        return;
    if (!v->isDouble()) {
        fail(name, QStringLiteral("Zahl erwartet"));
        return;
    }
    n = v->toDouble();
}

void FromJson::integer(const QByteArray& name, int& n)
{
    const QJsonValue* v = take(name);
    if (!v)
        return;
    // A non-number yields NaN, which fails the isDouble test. Otherwise 2.5 fails the whole-number
    // test, and 3e9 fails the range test because it is above the int maximum.
    const double d = v->toDouble(std::nan(""));
    if (!v->isDouble() || d != std::floor(d) || d < std::numeric_limits<int>::min()
        || d > std::numeric_limits<int>::max()) {
        fail(name, QStringLiteral("ganze Zahl erwartet"));
        return;
    }
    n = static_cast<int>(d);
}

void FromJson::flag(const QByteArray& name, bool& b)
{
    const QJsonValue* v = take(name);
    if (!v)
        return;
    if (!v->isBool()) {
        fail(name, QStringLiteral("true oder false erwartet"));
        return;
    }
    b = v->toBool();
}

QStringList FromJson::unknownKeys(const QStringList& allowed) const
{
    QStringList unknown;
    for (auto it = m_object.constBegin(); it != m_object.constEnd(); ++it) {
        // The keys that remain are those no visited field took and that are not in the allowed
        // list.
        if (!m_used.contains(it.key()) && !allowed.contains(it.key()))
            unknown.append(it.key());
    }
    return unknown;
}

} // namespace wk::course
