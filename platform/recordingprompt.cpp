/*
 * Records each Prompt call as an Entry in call order and answers questions from three queues that
 * tests fill beforehand, taking one answer per question from the front.
 */
#include "recordingprompt.h"

namespace wk {

namespace {
QString titleOrProgram(const QString& title)
{
    return title.isEmpty() ? Prompt::programTitle() : title;
}
} // namespace

void RecordingPrompt::message(const QString& text, PromptIcon icon, const QString& title)
{
    m_entries.append({Kind::Message, text, icon, titleOrProgram(title)});
}

bool RecordingPrompt::askYesNo(const QString& text, PromptIcon icon, const QString& title)
{
    m_entries.append({Kind::YesNo, text, icon, titleOrProgram(title)});
    if (m_yesNo.empty())
        return false;
    const bool answer = m_yesNo.front();
    m_yesNo.pop_front();
    return answer;
}

std::optional<bool> RecordingPrompt::askYesNoCancel(const QString& text, PromptIcon icon, const QString& title)
{
    // This is recorded with the same kind as askYesNo, so the entries do not show which of the two
    // was asked.
    m_entries.append({Kind::YesNo, text, icon, titleOrProgram(title)});
    if (m_yesNoCancel.empty())
        return std::nullopt;
    const auto answer = m_yesNoCancel.front();
    m_yesNoCancel.pop_front();
    return answer;
}

// The initial text is neither recorded nor returned; a scripted nullopt uses up its place in the
// queue and cancels.
std::optional<QString> RecordingPrompt::input(const QString& text, const QString& title, const QString&,
                                              bool secret)
{
    m_entries.append({Kind::Input, text, PromptIcon::None, titleOrProgram(title), secret});
    if (m_inputs.empty())
        return std::nullopt;
    const bool answered = m_inputs.front().has_value();
    const QString answer = m_inputs.front().value_or(QString());
    m_inputs.pop_front();
    if (!answered)
        return std::nullopt;
    return answer;
}

void RecordingPrompt::beep()
{
    // A beep carries no text or title, and texts() leaves it out.
    m_entries.append({Kind::Beep, {}, PromptIcon::None, {}});
}

QStringList RecordingPrompt::texts() const
{
    QStringList result;
    for (const Entry& entry : m_entries) {
        if (entry.kind != Kind::Beep)
            result.append(entry.text);
    }
    return result;
}

} // namespace wk
