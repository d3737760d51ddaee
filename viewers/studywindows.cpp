/*
 * Builds the lesson's lexicon window and the pupil's note pad as fixed-size dialogs laid out in
 * twips, plus the two functions that open them modally. showLexicon reads the lexicon file named
 * by the lesson from the question folder, turns it from code page 1252 with CRLF breaks into LF
 * text, and hands that text to LexiconWindow; with no file name, or when the read yields nothing,
 * it gives an information message and opens no window. NotesWindow loads NOTIZ.TMP from the
 * working folder when it is built, and its OK button writes the text back in the file's own form
 * before accepting.
 */
#include "studywindows.h"

#include "cp1252.h"
#include "files.h"
#include "paths.h"
#include "programstate.h"
#include "prompt.h"
#include "threed.h"
#include "twips.h"
#include "vbcolor.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace wk {

namespace {

// All three bytes are equal, so whatever channel order bgr expects, the colour comes out the same.
const QColor kGrey = bgr(0xC0C0C0);

// Shared by both windows: a plain text area at a twips rectangle in Arial 11. The caller sets
// read-only mode and the content.
QPlainTextEdit* textArea(QWidget* parent, int x, int y, int w, int h)
{
    auto* text = new QPlainTextEdit(parent);
    placeTwips(text, x, y, w, h);
    text->setFont(arial(11));
    return text;
}

// The constructor's load and save() both take the path from here, so reading and writing always
// use the same file.
QString notesPath(const ProgramState& state)
{
    return nativePath(state.workingFolder + QStringLiteral("NOTIZ.TMP"));
}

} // namespace

LexiconWindow::LexiconWindow(ProgramState& state, Prompt& prompt, const QString& text, QWidget* parent)
    : WinkoraDialog(state, prompt, 8400, 6600, kGrey, parent)
{
    setObjectName(QStringLiteral("frmLexikon"));
    setEscapeCloses(true);
    placeLabel(this, 240, 120, 3000, 495, QStringLiteral("Lexikon"), arial(16, true), Qt::black);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("txtSuchen"));
    placeTwips(m_search, 3360, 150, 3000, 420);
    m_search->setFont(arial(11));
    auto* find = new SSCommand(this, QStringLiteral("Suchen"));
    placeTwips(find, 6480, 120, 1680, 492);
    // The button and Enter in the box run the same search from the view's cursor, so pressing
    // either again steps on to the next place.
    connect(find, &QPushButton::clicked, this, [this] { findNext(m_search->text()); });
    connect(m_search, &QLineEdit::returnPressed, this, [this] { findNext(m_search->text()); });

    m_text = textArea(this, 240, 720, 7920, 5040);
    m_text->setReadOnly(true);
    m_text->setPlainText(text);

    auto* ok = new SSCommand(this, QStringLiteral("OK"));
    placeTwips(ok, 6840, 5880, 1320, 540);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // The focus starts in the search box so the pupil can type a word at once.
    m_search->setFocus();
}

QString LexiconWindow::missingMessage()
{
    return QStringLiteral("Das Lexikon dieser Lektion ist leider nicht vorhanden.");
}

// QTextDocument::find with a selecting cursor begins after the selection, so the place found last
// is skipped and the next one is taken. The default flags ignore case, so "winkel" also finds
// "Winkel".
bool LexiconWindow::findNext(const QString& word)
{
    // A blank or space-only word is refused before any search, and the cursor stays where it was.
    if (word.trimmed().isEmpty())
        return false;
    QTextDocument* document = m_text->document();
    QTextCursor found = document->find(word, m_text->textCursor());
    // Nothing after the cursor: search again from position 0, which wraps round to the top of the
    // text.
    if (found.isNull())
        found = document->find(word, 0);
    // Neither pass found the word, so the text does not hold it; the view's cursor is left
    // unchanged.
    if (found.isNull())
        return false;
    m_text->setTextCursor(found);
    return true;
}

NotesWindow::NotesWindow(ProgramState& state, Prompt& prompt, QWidget* parent)
    : WinkoraDialog(state, prompt, 6600, 5400, kGrey, parent)
{
    setObjectName(QStringLiteral("frmNotiz"));
    placeLabel(this, 240, 120, 4000, 495, QStringLiteral("Notizen"), arial(16, true), Qt::black);
    m_text = textArea(this, 240, 720, 6120, 3840);
    // At most 1 MiB is read. When the read gives nothing, the pad starts empty. CRLF becomes LF
    // for the edit widget, and save() turns it back.
    if (const auto bytes = readFile(notesPath(state), 1024 * 1024))
        m_text->setPlainText(fromCp1252(*bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    auto* ok = new SSCommand(this, QStringLiteral("OK"));
    placeTwips(ok, 5040, 4680, 1320, 540);
    // Saving comes before accept, so the file is written by the time the modal run returns.
    connect(ok, &QPushButton::clicked, this, [this] {
        save();
        accept();
    });
    m_text->setFocus();
}

void NotesWindow::save()
{
    QString text = m_text->toPlainText();
    // Each LF becomes CRLF again, the line-break form the loader expects to find in the file.
    text.replace(u'\n', QStringLiteral("\r\n"));
    replaceFile(notesPath(m_state), toCp1252(text));
}

void showLexicon(ProgramState& state, Prompt& prompt, QWidget* parent)
{
    const QString file = state.lesson.lexiconFile.trimmed();
    // A blank file name skips the read, so both a missing name and a failed read end in the same
    // message. Reads are capped at 4 MiB.
    const auto bytes = file.isEmpty()
        ? std::nullopt
        : readFile(nativePath(pathInFolder(state.lesson.questionFolder, file)), 4 * 1024 * 1024);
    if (!bytes) {
        prompt.message(LexiconWindow::missingMessage(), PromptIcon::Information);
        return;
    }
    QString text = fromCp1252(*bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The window lives on the stack only for its modal run and is destroyed when the function
    // returns.
    LexiconWindow window(state, prompt, text, parent);
    window.execModal();
}

void showNotes(ProgramState& state, Prompt& prompt, QWidget* parent)
{
    NotesWindow window(state, prompt, parent);
    window.execModal();
}

} // namespace wk
