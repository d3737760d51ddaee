/*
 * Keeps the process-wide registries of question and aid windows as function-local statics, and
 * sends a question type to its registered opener; a type without one is announced and recorded as
 * answered with no points.
 */
#include "questionwindows.h"

#include "programstate.h"
#include "prompt.h"
#include "questiontexts.h"

namespace wk {

QuestionWindows& QuestionWindows::instance()
{
    static QuestionWindows windows;
    return windows;
}

AidWindows& AidWindows::instance()
{
    static AidWindows windows;
    return windows;
}

QuestionOutcome QuestionWindows::open(int typeCode, ProgramState& state, Prompt& prompt, QWidget* parent) const
{
    // Looked up by type code; a later add() for the same code has replaced the earlier opener.
    const auto it = m_openers.find(typeCode);
    if (it != m_openers.end())
        return it->second(state, prompt, parent);
    // Counted as answered without points, so the lesson can still end.
    prompt.message(questiontext::unavailableType(), PromptIcon::Information);
    state.loadQuestion(0);
    state.finishQuestion(0);
    return QuestionOutcome::Answered;
}

} // namespace wk
