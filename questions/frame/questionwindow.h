#pragma once

#include "forms.h"
#include "pressable.h"
#include "framelogic.h"
#include "programstate.h"
#include "questionwindows.h"
#include "runner.h"

#include <QTimer>

#include <optional>

namespace wk {

class SSCommand;
class SSPanel;

// Places of the frame's controls in one question window, in twips. Controls
// a window keeps outside its visible area are simply not created.
struct FrameLayout {
    QRect heading;
    QRect questionText;
    QRect number;
    QRect tip1;
    QRect tip2;
    QRect preview;
    QRect points;
    QRect typeHelp;
    QRect submit;
    QRect defer;        // empty: no defer button inside the window
    int hoverTop = 6720;
    double headingPoints = 18;
    bool outsideProgramMark = true; // the mark on the type help button
    bool texture = true;            // the lesson's texture behind the window
    // Which frame controls explain themselves on hover; the windows differ.
    bool typeHelpHover = false;
    bool submitHover = true;
    bool previewHover = true;
};

// The frame every question window shares: opening steps, picture layout,
// points panel, hover help, keys, aids, completion and the blinking
// "Weiter". A question type adds its fields, answer controls and evaluation.
class QuestionWindow : public WinkoraDialog {
    Q_OBJECT
public:
    QuestionWindow(ProgramState& state, Prompt& prompt, const FrameLayout& layout, QWidget* parent = nullptr);

    // Runs the opening; false after the load failure path was taken (the
    // pupil was told, the question counted).
    bool load();
    QuestionOutcome outcome() const { return m_outcome; }

    // For tests.
    QLabel* heading() const { return m_heading; }
    QLabel* questionText() const { return m_questionText; }
    QLabel* questionPicture() const { return m_picture; }
    QLabel* credit() const { return m_credit; }
    SSPanel* number() const { return m_number; }
    SSPanel* pointsPanel() const { return m_points; }
    SSCommand* tip1() const { return m_tip1; }
    SSCommand* tip2() const { return m_tip2; }
    QLabel* preview() const { return m_preview; }
    SSCommand* typeHelp() const { return m_typeHelp; }
    SSCommand* submitButton() const { return m_submit; }
    SSCommand* continueButton() const { return m_continue; }
    SSCommand* deferButton() const { return m_defer; }
    QLabel* hoverLabel() const { return m_hover.label(); }
    const CommonFields& common() const { return m_common; }

    void continueQuestion();

protected:
    // Reads the type's fields; fills common() through setCommon().
    virtual bool readQuestion(const QByteArray& bytes, QString& error) = 0;
    // Opening step 5 (before unscrambling is taken into account).
    virtual void permute() {}
    // Opening step 15: answer texts and controls.
    virtual void showAnswers() = 0;
    virtual QString typeHelpText() const = 0;
    // The click of "Übernehmen".
    virtual void submit() = 0;

    void setCommon(const CommonFields& fields) { m_common = fields; }

    // Aids of the windows that have these buttons: the lexicon is charged on
    // every click; the notes are free.
    void takeLexicon();
    void openNotes();
    // Closes the window without finishing the question; it stays in the grid.
    void deferQuestion();
    bool testMode() const;
    QString questionPath() const;
    double& questionPoints();

    // Hover help: the text with a blank before and after, centred.
    void showHover(const QString& text);
    void hideHover();
    void watchHover(QWidget* widget, QString (*text)());

    // Completion steps, in the order each type runs them.
    void completionShowContinue();                 // grid button, submit off, Weiter on
    void completionBook();                         // points booked
    void completionExtraPicture(bool gaveUp);      // extra picture after the answer
    void completionFeedback(const Feedback& feedback);
    void completionAidsOff();
    void completionMenu();                         // the menu's labels
    void completionFinish(bool gaveUp);            // attempts, blinking, error file, give-up goes on

    int m_attempts = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool runOpening();
    void layoutPicture();
    void showTypeHelp();
    void offerOutsideProgram();
    bool onBackground(const QPoint& pos) const;
    void takeTip(int which);
    void takePictureViewer();
    void blinkOff();
    void blinkOn();

    FrameLayout m_layout;
    CommonFields m_common;
    QuestionOutcome m_outcome = QuestionOutcome::Quit;
    bool m_gaveUp = false;
    bool m_closed = false; // continued or deferred: the window is done
    bool m_noPicture = true;
    bool m_outsideMark = false;

    QLabel* m_texture = nullptr;
    QLabel* m_heading = nullptr;
    QLabel* m_margin = nullptr;
    QLabel* m_questionText = nullptr;
    QLabel* m_picture = nullptr;
    QLabel* m_credit = nullptr;
    SSPanel* m_number = nullptr;
    SSPanel* m_points = nullptr;
    SSCommand* m_tip1 = nullptr;
    SSCommand* m_tip2 = nullptr;
    PressLabel* m_preview = nullptr;
    SSCommand* m_typeHelp = nullptr;
    SSCommand* m_submit = nullptr;
    SSCommand* m_continue = nullptr;
    SSCommand* m_defer = nullptr;
    HoverHelp m_hover;
    QWidget* m_hoverOwner = nullptr; // the control whose hover text shows
    QTimer m_timer1;
    QTimer m_timer2;
};

} // namespace wk
