#pragma once

// What the course tool's tests share: running the tool as its command line
// does, and reading a JSON object written in a test.
#include "coursetool.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTextStream>

#include <gtest/gtest.h>

namespace wk::course::testing {

// Runs winkora-kurs with the arguments; what it printed goes where asked.
inline int runTool(const QStringList& args, QString* outText = nullptr, QString* errText = nullptr)
{
    QString o;
    QString e;
    QTextStream out(&o);
    QTextStream err(&e);
    const int code = runCourseTool(args, out, err);
    out.flush();
    err.flush();
    if (outText)
        *outText = o;
    if (errText)
        *errText = e;
    return code;
}

inline QJsonObject parsed(const char* json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json), &error);
    EXPECT_TRUE(doc.isObject()) << error.errorString().toStdString() << ": " << json;
    return doc.object();
}

} // namespace wk::course::testing
