/*
 * Checks a name typed at sign-on: properCase reshapes the text word by word, and signOnRefusal
 * returns the complaint to show, or nullopt to accept the name.
 */
#include "signon.h"

#include "programstate.h"

namespace wk {

QString properCase(const QString& text)
{
    QString result = text;
    bool wordStart = true;
    for (QChar& ch : result) {
        if (ch.isSpace()) {
            wordStart = true;
            continue;
        }
        ch = wordStart ? ch.toUpper() : ch.toLower();
        wordStart = false;
    }
    return result;
}

std::optional<QString> signOnRefusal(const QString& typed)
{
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty() || trimmed == ProgramState::kDefaultPupilName)
        return QStringLiteral("Du hast sicher einen Namen!");
    // This checks the untrimmed length, so one typed letter gets refused with the letter quoted
    // back, for example "A ist sicher nicht dein Name!".
    if (typed.size() > 1)
        return std::nullopt;
    return typed + QStringLiteral(" ist sicher nicht dein Name!");
}

} // namespace wk
