#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace wk::course {

// The arguments of one course-tool command, read in one pass: "--name WERT"
// options (values in lower case), bare switches and the positional
// arguments. A help word ("-h", "--help", "hilfe") ends the reading.
struct CommandOptions {
    QStringList positional;
    QHash<QString, QString> values;
    QSet<QString> switches;
    bool help = false;
    QString error; // the first thing wrong, for the usage text; empty when none
};

CommandOptions readCommandOptions(const QStringList& arguments, const QStringList& valueOptions,
                                  const QStringList& switchOptions = {});

// A lesson number 0 to 5 as "--lektion" takes it.
std::optional<int> lessonNumber(const QString& value);

} // namespace wk::course
