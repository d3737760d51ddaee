#pragma once

#include "prompt.h"

#include <QList>
#include <QStringList>

#include <deque>

namespace wk {

// A Prompt for tests: records every call and answers from scripted queues.
// Unscripted questions are answered "Nein", unscripted inputs are cancelled.
class RecordingPrompt final : public Prompt {
public:
    enum class Kind { Message, YesNo, Input, Beep };
    struct Entry {
        Kind kind;
        QString text;
        PromptIcon icon = PromptIcon::None;
        QString title;
        bool secret = false;
    };

    void message(const QString& text, PromptIcon icon, const QString& title) override;
    bool askYesNo(const QString& text, PromptIcon icon, const QString& title) override;
    std::optional<bool> askYesNoCancel(const QString& text, PromptIcon icon, const QString& title) override;
    std::optional<QString> input(const QString& text, const QString& title, const QString& initial,
                                 bool secret) override;
    void beep() override;

    void scriptYesNo(bool answer) { m_yesNo.push_back(answer); }
    // Answers for askYesNoCancel; nullopt is "Abbrechen". Unscripted: "Abbrechen".
    void scriptYesNoCancel(std::optional<bool> answer) { m_yesNoCancel.push_back(answer); }
    void scriptInput(std::optional<QString> answer) { m_inputs.push_back(std::move(answer)); }

    const QList<Entry>& entries() const { return m_entries; }
    // The texts of all messages and questions in order, for compact assertions.
    QStringList texts() const;
    void clear() { m_entries.clear(); }

private:
    QList<Entry> m_entries;
    std::deque<bool> m_yesNo;
    std::deque<std::optional<bool>> m_yesNoCancel;
    std::deque<std::optional<QString>> m_inputs;
};

} // namespace wk
