#pragma once

#include "forms.h"

namespace wk {

class SSCommand;
class SSPanel;

// The judgement window: percentage so far, band text, bar and picture.
class frmUrteil : public WinkoraDialog {
    Q_OBJECT
public:
    frmUrteil(ProgramState& state, Prompt& prompt, QWidget* parent = nullptr);

    QLabel* lbl1() const { return m_lbl1; }
    QWidget* SHP1() const { return m_shp1; }

private:
    QLabel* m_lbl1 = nullptr;
    QWidget* m_shp1 = nullptr;
};

// The result window at the end of a lesson.
class frmdemo : public WinkoraDialog {
    Q_OBJECT
public:
    frmdemo(ProgramState& state, Prompt& prompt, const QString& resultText, QWidget* parent = nullptr);

    QLabel* lblIMG() const { return m_lblIMG; }
    QLabel* Image1() const { return m_image1; }

private:
    QLabel* m_lblIMG = nullptr;
    QLabel* m_image1 = nullptr;
};

// The feedback window after an answer.
class frmresponse : public WinkoraDialog {
    Q_OBJECT
public:
    enum class Picture { Full, None, Lesson };
    frmresponse(ProgramState& state, Prompt& prompt, QWidget* parent = nullptr);

    // Text and colour as the question window chose them; a lesson picture
    // (native path) replaces the built-in one when given.
    void setFeedback(const QString& text, const QColor& colour, bool earnedPoints, const QString& lessonPicture = {});
    SSPanel* lblresponse() const { return m_lblresponse; }
    // The window's caption ("Einwandfrei!", "Schade!" ...) as the pupil sees
    // it: the window has no title bar, so a headline shows it.
    QLabel* headline() const { return m_headline; }

    // Drops leading and trailing blanks and CR LF pairs.
    static QString trimFeedback(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    SSPanel* m_lblresponse = nullptr;
    QLabel* m_headline = nullptr;
    QLabel* m_image = nullptr;
};

// The preface window shown before a question.
class frmVorab : public WinkoraDialog {
    Q_OBJECT
public:
    frmVorab(ProgramState& state, Prompt& prompt, const QString& heading, const QString& text,
             QWidget* parent = nullptr);
};

} // namespace wk
