#pragma once

#include "longmatchfile.h"
#include "longmatchlogic.h"
#include "questionwindow.h"

#include <QElapsedTimer>
#include <QTimer>

#include <array>

class QFrame;
class QLineEdit;

namespace wk {

// The Zuordnung lang window: up to five statements with an answer field
// each, colour help while typing, and the word games (falling words,
// secret writing, flash word).
class frm7 : public QuestionWindow {
    Q_OBJECT
public:
    frm7(ProgramState& state, Prompt& prompt, QWidget* parent = nullptr);

    // Runs the opening, then the window's own last steps.
    bool load();

    // The game timers run on a clock of their own; with the manual clock
    // only advanceClock() moves them (tests play a whole game at once).
    static void setManualClock(bool manual);
    void advanceClock(qint64 ms);

    const LongMatchQuestion& question() const { return m_question; }
    QLabel* statement(int i) const { return m_statements[i]; }
    QLineEdit* field(int i) const { return m_fields[i]; }
    QLabel* colourHint() const { return m_colourHint; }
    SSCommand* lexiconButton() const { return m_lexicon; }
    SSCommand* notesButton() const { return m_notes; }
    SSCommand* insertButton() const { return m_insert; }
    SSCommand* flashButton() const { return m_flashButton; }
    bool secretWriting() const { return m_secret; }

    // Falling words
    QFrame* tetrisFrame() const { return m_tetris; }
    QLabel* tetrisCaption() const { return m_tetrisCaption; }
    QLabel* tetrisHeading() const { return m_tetrisHeading; }
    QLabel* fallingLabel(int k) const { return m_falling[k]; }
    QLineEdit* tetrisInput() const { return m_input; }
    SSCommand* tetrisFinish() const { return m_tetrisOk; }
    QLabel* tetrisPicture() const { return m_tetrisPicture; }
    bool tetrisPictureBuiltIn() const { return m_tetrisBuiltIn; }
    int wordIndex() const { return m_words.wordIndex(); }

    // Secret writing
    QFrame* practiceFrame() const { return m_wingding; }
    QLabel* secretLabel() const { return m_secretLabel; }
    QLineEdit* secretInput() const { return m_secretInput; }
    SSCommand* alphabetButton(int k) const { return m_alphabet[k]; }
    SSCommand* closePractice() const { return m_closePractice; }

    // Flash word
    QLabel* flashLabel() const { return m_blitz; }
    QLabel* concentration(int k) const { return m_concentration[k]; }
    bool flashRunning() const { return m_flashRunning; }
    int flashesUsed() const { return m_flashesUsed; }

    static QString hiddenHoleText(const QString& text);

protected:
    bool readQuestion(const QByteArray& bytes, QString& error) override;
    void showAnswers() override;
    QString typeHelpText() const override { return longMatchHelpText(m_question); }
    void submit() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void startSecretWriting();
    void takeTip7(int which);
    void toggleOverwrite();
    bool fieldKey(int i, QKeyEvent* key);
    void leaveField(int i);
    void checkColour(int i);
    bool locked(int i) const;
    void aidsOffWhenAllSolved();
    void score();

    void startFallingGame();
    void tetrisAusfuehren();
    void hochzaehlen();
    void tetrisBild();
    void fallTick(bool second);
    void enterWord();
    void finishGame();

    void flash();
    void flashStep(int timer);
    void hideForFlash(int slot);

    void followClock();

    LongMatchQuestion m_question;
    LongMatchSlots m_slots;
    std::array<QLabel*, 5> m_statements{};
    std::array<QLineEdit*, 5> m_fields{};
    QLabel* m_colourHint = nullptr;
    SSCommand* m_lexicon = nullptr;
    SSCommand* m_notes = nullptr;
    SSCommand* m_insert = nullptr;
    SSCommand* m_flashButton = nullptr;
    bool m_secret = false;
    bool m_focusFlag = false;
    bool m_scored = false;

    QFrame* m_tetris = nullptr;
    QLabel* m_tetrisCaption = nullptr;
    QLabel* m_tetrisHeading = nullptr;
    std::array<QLabel*, 5> m_falling{};
    QLineEdit* m_input = nullptr;
    SSCommand* m_tetrisOk = nullptr;
    QLabel* m_tetrisPicture = nullptr;
    bool m_tetrisBuiltIn = true;
    FallingWords m_words;
    bool m_gameAbandoned = false;

    QFrame* m_wingding = nullptr;
    QLabel* m_secretLabel = nullptr;
    QLineEdit* m_secretInput = nullptr;
    std::array<SSCommand*, 4> m_alphabet{};
    SSCommand* m_closePractice = nullptr;

    QLabel* m_blitz = nullptr;
    std::array<QLabel*, 2> m_concentration{};
    bool m_flashRunning = false;
    QLineEdit* m_flashFocus = nullptr; // the field the flash took the cursor from
    int m_flashesUsed = 0;

    GameTimers m_timers;
    int m_tetris1 = -1;
    int m_tetris2 = -1;
    std::array<int, 9> m_flashTimers{}; // Timer3 .. Timer8 at 3..8
    QTimer m_clockDriver;
    QElapsedTimer m_clock;
    static inline bool s_manualClock = false;
};

// Where the frame's controls stand in the Zuordnung lang window.
FrameLayout longMatchFrameLayout();

void registerLongMatch();

} // namespace wk
