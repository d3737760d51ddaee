/*
 * Reads a course-tool command's words in one left-to-right pass into positional arguments,
 * lower-cased option values and switches, stopping at the first help word or error; lessonNumber
 * checks a lesson number.
 */
#include "commandoptions.h"

namespace wk::course {

// A word is looked up as a switch before a value option, and any other word starting with '-' is
// an error, so a negative number only passes as a value. A repeated value option keeps its last
// value. Example: {"5a", "--klasse", "Abc"} gives positional "5a" and value "abc".
CommandOptions readCommandOptions(const QStringList& arguments, const QStringList& valueOptions,
                                  const QStringList& switchOptions)
{
    CommandOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == u"-h" || a == u"--help" || a == u"hilfe") {
            options.help = true;
            return options;
        }
        if (switchOptions.contains(a)) {
            options.switches.insert(a);
        } else if (valueOptions.contains(a)) {
            if (i + 1 >= arguments.size()) {
                options.error = QStringLiteral("%1 braucht einen Wert.").arg(a);
                return options;
            }
            options.values.insert(a, arguments[++i].toLower());
        } else if (a.startsWith(u'-')) {
            options.error = QStringLiteral("Unbekannte Option: %1").arg(a);
            return options;
        } else {
            options.positional.append(a);
        }
    }
    return options;
}

std::optional<int> lessonNumber(const QString& value)
{
    bool ok = false;
    const int lesson = value.toInt(&ok);
    // Only whole numbers 0 to 5 pass: "6", "-1" and "x" give nullopt.
    if (!ok || lesson < 0 || lesson > 5)
        return std::nullopt;
    return lesson;
}

} // namespace wk::course
