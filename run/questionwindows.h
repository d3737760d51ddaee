#pragma once

#include "programstate.h"
#include "runner.h"

#include <QSize>

#include <functional>
#include <map>

class QImage;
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

// Opens a question window of type W (with load() and outcome()) for the
// current question. A damaged file is counted by load(); the lesson then goes
// on as after an answer, so a damaged last question cannot stop its end.
template <class W>
QuestionOutcome openQuestionWindow(ProgramState& state, Prompt& prompt, QWidget* parent)
{
    W window(state, prompt, parent);
    const bool opened = window.load();
    if (state.endRequested)
        return QuestionOutcome::Quit;
    if (!opened)
        return QuestionOutcome::Answered;
    window.execModal();
    return state.endRequested ? QuestionOutcome::Quit : window.outcome();
}

// The small windows a question window opens for its aids. The viewers
// register them at start-up; tests put recorders in their place. A window
// that is not registered simply does not open.
struct AidWindows {
    using TextWindow = std::function<void(ProgramState&, Prompt&, QWidget* parent, const QString& text)>;
    using StateWindow = std::function<void(ProgramState&, Prompt&, QWidget* parent)>;

    TextWindow tip1;
    TextWindow tip2;
    StateWindow pictureViewer; // the preview picture of the state
    StateWindow extraPicture;  // the extra picture of the state, shown once
    StateWindow lexicon;       // the lesson's lexicon file
    StateWindow notes;         // the pupil's notes
    // A picture of the question window's own (its file and bitmap), shown
    // in the picture viewer at the given size in twips with the given caption.
    using PictureWindow = std::function<void(ProgramState&, Prompt&, QWidget* parent, const QString& windowsPath,
                                             const QImage& bitmap, QSize sizeTwips, const QString& caption)>;
    PictureWindow handedOverPicture;

    static AidWindows& instance();
};

} // namespace wk
