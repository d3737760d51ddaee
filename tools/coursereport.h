#pragma once

#include <QHash>
#include <QStringList>

namespace wk::course {

// What a build or a check found, each problem as "file: field: problem".
//
// A damaged course can repeat one problem endlessly (a list of a million
// questions, each without its file name); a teacher reads the first few and
// needs the count of the rest. So each kind of problem (its last part, names
// in quotes set aside) is listed at most kListedPerKind times, and one line
// in its place counts the rest: "… und 1.059.703 weitere gleiche Meldungen:
// ein Dateiname ohne Ordner fehlt".
struct Report {
    static constexpr int kListedPerKind = 200;

    QStringList errors;   // each "file: field: problem"
    QStringList warnings; // traps a pupil runs into: mend before the course is used
    QStringList hints;    // worth a look, not wrong
    int lessons = 0;
    int questions = 0;
    int pictures = 0;

    void error(const QString& line) { add(errors, m_errors, line); }
    void warning(const QString& line) { add(warnings, m_warnings, line); }
    void hint(const QString& line) { add(hints, m_hints, line); }

    // How many were found, listed or counted.
    qsizetype errorCount() const { return m_errors.found; }
    qsizetype warningCount() const { return m_warnings.found; }

private:
    struct Kind {
        qsizetype met = 0;
        qsizetype countLine = -1; // the line that counts the rest, once there is one
    };
    struct Kinds {
        QHash<QString, Kind> byText;
        qsizetype found = 0;
    };
    static void add(QStringList& lines, Kinds& kinds, const QString& line);

    Kinds m_errors;
    Kinds m_warnings;
    Kinds m_hints;
};

} // namespace wk::course
