#pragma once

#include "artpicture.h"
#include "coursecontact.h"
#include "forms.h"
#include "pressable.h"
#include "resultsheet.h"
#include "runner.h"

#include <QTimer>

#include <array>

namespace wk {

class SSCommand;

// The main menu: six lesson pictures, the repeat symbol, the teacher with
// the speech bubble, the menu words, and during a run the question grid.
class frmMenue : public WinkoraDialog, private RunnerWindows {
    Q_OBJECT
public:
    frmMenue(ProgramState& state, Prompt& prompt, QWidget* parent = nullptr);
    ~frmMenue() override;

    // Settles the working folder and signs the pupil on; false when the
    // program is to end instead. Needs no menu: the menu is built after it,
    // so the first window the pupil sees does not wait for the menu's.
    static bool signOn(ProgramState& state, Prompt& prompt);
    // Shows the menu modally until it is closed, once the pupil signed on.
    void run();

    // For tests and the question windows.
    QString bubbleText() const { return m_bubbleText; }
    bool bubbleVisible() const;
    QWidget* lessonPicture(int n) const { return m_imgID[n]; }
    QWidget* repeatSymbol() const { return m_imgRepeat; }
    QWidget* teacher() const { return m_imgTeacher; }
    QLabel* menuWord(int index) const { return m_lblmnu1[index]; }
    SSCommand* questionButton(int i);
    QWidget* questionGrid() const { return m_fraFragen; }
    QWidget* lessonFrame() const { return m_framenue; }
    QLabel* lblPunkte() const { return m_lblPunkte; }
    QLabel* lblprozent() const { return m_lblprozent; }
    QLabel* lblUser() const { return m_lblUser; }
    const LessonRunner& runner() const { return m_runner; }
    QTimer& timer1() { return m_timer1; }

    // Called by the question windows after they booked points.
    void updatePoints();

    void clickLesson(int n);
    void clickRepeat();
    void clickWord(int index);
    // Opens the help viewer ("Hilfe" and F1).
    void Handbuch();
    // How "Ergebnis" opens a result sheet; tests put in their own.
    void setDocumentOpener(DocumentOpener open) { m_openDocument = std::move(open); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // RunnerWindows
    QuestionOutcome openQuestion(int typeCode) override;
    void showJudgement() override;
    void showResult(const QString& text) override;
    void showLessonPictures() override;
    void endProgram() override;
    void keepResult(const LessonEnd& end) override;
    void showGrid() override;

    void buildLessonFrame();
    void buildQuestionGrid();
    void buildQuestionButtons();
    void buildMenuWords();
    void setBubble(const QString& text, const QColor* colour = nullptr);
    void hideBubble();
    void hoverLesson(int n);
    void hoverRepeat();
    void hoverWord(int index);
    void hoverBackground();
    void hoverFrameBackground();
    void SensibleAus();
    void lowerPictures();
    void clickEnvelope();
    void nameLessonPictures();
    void focusInto(QWidget* frame);
    void startLesson();
    void refreshGrid();
    void applyGrid();
    void showFrame(QWidget* frame, bool shown);

    LessonRunner m_runner;
    DocumentOpener m_openDocument;
    CourseContact m_contact;
    QTimer m_timer1;

    QWidget* m_framenue = nullptr;
    QWidget* m_fraFragen = nullptr;
    QLabel* m_imgFragen = nullptr;
    std::array<ArtPicture*, 6> m_imgID{};
    std::array<QWidget*, 6> m_shape{};
    ArtPicture* m_imgRepeat = nullptr;
    ArtPicture* m_imgTeacher = nullptr;
    ArtPicture* m_imgBlase = nullptr;
    QLabel* m_lblInhalt = nullptr;
    ArtPicture* m_envelope = nullptr;
    std::array<PressLabel*, 6> m_lblmnu1{};
    std::array<QLabel*, 6> m_lblmnu0{};
    std::array<SSCommand*, kMaxQuestions> m_cmdFrage{};
    QLabel* m_lblUser = nullptr;
    QLabel* m_lblPunkte = nullptr;
    QLabel* m_lblprozent = nullptr;
    QString m_bubbleText;
    bool m_wordRaised = false;
    // The picture that started the run; the focus goes back to it.
    QWidget* m_started = nullptr;
};

} // namespace wk
