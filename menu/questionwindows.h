#pragma once

#include "runner.h"

#include <functional>
#include <map>

class QWidget;

namespace wk {

class ProgramState;
class Prompt;

// One place that opens the window of a question type. Each question type
// registers its window; a type without a window is announced and skipped.
class QuestionWindows {
public:
    using Opener = std::function<QuestionOutcome(ProgramState&, Prompt&, QWidget* parent)>;

    static QuestionWindows& instance();
    void add(int typeCode, Opener opener) { m_openers[typeCode] = std::move(opener); }
    bool has(int typeCode) const { return m_openers.count(typeCode) != 0; }

    QuestionOutcome open(int typeCode, ProgramState& state, Prompt& prompt, QWidget* parent) const;

private:
    std::map<int, Opener> m_openers;
};

} // namespace wk
