#pragma once

#include "forms.h"

class QLineEdit;
class QPlainTextEdit;

namespace wk {

// The lexicon of a lesson: its text file (code page 1252, in the question
// folder) shown read-only, with a search box.
class LexiconWindow : public WinkoraDialog {
    Q_OBJECT
public:
    LexiconWindow(ProgramState& state, Prompt& prompt, const QString& text, QWidget* parent = nullptr);

    // Selects the next place of the word after the cursor, from the top
    // again at the end; false when the text does not hold it.
    bool findNext(const QString& word);

    QLineEdit* searchBox() const { return m_search; }
    QPlainTextEdit* textView() const { return m_text; }

    static QString missingMessage();

private:
    QLineEdit* m_search = nullptr;
    QPlainTextEdit* m_text = nullptr;
};

// A note pad for the pupil, kept in NOTIZ.TMP of the working folder, which
// every start of the program empties.
class NotesWindow : public WinkoraDialog {
    Q_OBJECT
public:
    NotesWindow(ProgramState& state, Prompt& prompt, QWidget* parent = nullptr);

    QPlainTextEdit* textView() const { return m_text; }
    // Writes the text back; a failure is silent, the notes are a help only.
    void save();

private:
    QPlainTextEdit* m_text = nullptr;
};

void showLexicon(ProgramState& state, Prompt& prompt, QWidget* parent);
void showNotes(ProgramState& state, Prompt& prompt, QWidget* parent);

} // namespace wk
