#pragma once

#include <QString>

#include <optional>

namespace wk {

enum class PromptIcon { None, Information, Exclamation, Critical, Question };

// Every message box, yes/no question, input box and beep of the program goes
// through this interface, so that tests can read the exact German texts and
// script the pupil's answers. An empty title means the program's title.
class Prompt {
public:
    virtual ~Prompt() = default;

    virtual void message(const QString& text, PromptIcon icon = PromptIcon::None, const QString& title = {}) = 0;
    // Buttons "Ja" and "Nein"; true for "Ja".
    virtual bool askYesNo(const QString& text, PromptIcon icon = PromptIcon::None, const QString& title = {}) = 0;
    // Buttons "Ja", "Nein" and "Abbrechen"; nullopt for "Abbrechen". A
    // prompt without a third button answers as askYesNo does.
    virtual std::optional<bool> askYesNoCancel(const QString& text, PromptIcon icon = PromptIcon::None,
                                               const QString& title = {})
    {
        return askYesNo(text, icon, title);
    }
    // Buttons "OK" and "Abbrechen"; nullopt when cancelled. A secret input
    // hides what is typed.
    virtual std::optional<QString> input(const QString& text, const QString& title = {},
                                         const QString& initial = {}, bool secret = false) = 0;
    virtual void beep() = 0;

    static QString programTitle() { return QStringLiteral("Winkora"); }
};

} // namespace wk
