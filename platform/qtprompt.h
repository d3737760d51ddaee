#pragma once

#include "prompt.h"

class QWidget;

namespace wk {

// Message boxes and input boxes with German buttons, centred over the
// active window.
class QtPrompt final : public Prompt {
public:
    void message(const QString& text, PromptIcon icon, const QString& title) override;
    bool askYesNo(const QString& text, PromptIcon icon, const QString& title) override;
    std::optional<bool> askYesNoCancel(const QString& text, PromptIcon icon, const QString& title) override;
    std::optional<QString> input(const QString& text, const QString& title, const QString& initial,
                                 bool secret) override;
    void beep() override;
};

} // namespace wk
