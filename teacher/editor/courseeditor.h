#pragma once

// The course editor: the six lessons with their problem marks, the chosen
// lesson's questions, and the form of the lesson or question chosen, with
// the buttons that try it out in the pupil's own windows.

#include "coursedocument.h"
#include "fieldform.h"
#include "tryouthook.h"

#include <QListWidget>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;

namespace wk {
class Prompt;
}

namespace wk::teacher {


// Where a question dragged from row `from` and dropped on row `at` (-1: below
// the last row) ends up in a list of `count`.
int dropTarget(int from, int at, int count);

// The question list: reordered by drag and by Alt+Up/Down, both only asking
// the document to move the question.
class QuestionList : public QListWidget {
    Q_OBJECT
public:
    explicit QuestionList(QWidget* parent = nullptr);
signals:
    void moveRequested(int from, int to);

protected:
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class CourseEditor : public QWidget {
    Q_OBJECT
public:
    CourseEditor(CourseDocument& document, Prompt& prompt, QWidget* parent = nullptr);

    // Selects the lesson's question whose "Datei" is questionFile; nothing
    // when no course is open or no such question exists.
    void showQuestion(int lessonIndex, const QString& questionFile);
    void showLesson(int lessonIndex);
    // -1: the lesson's own form.
    void showQuestionAt(int question);

    void setTryQuestionHook(TryQuestionHook hook);
    void setPlayLessonHook(PlayLessonHook hook);

    int currentLesson() const { return m_lesson; }
    int currentQuestion() const { return m_question; }
    FieldForm* form() const { return m_form; }
    QListWidget* lessonList() const { return m_lessons; }
    QuestionList* questionList() const { return m_questions; }
    QPushButton* tryButton() const { return m_try; }
    QPushButton* playButton() const { return m_play; }

public slots:
    void addQuestion(int typeCode);
    void chooseAndAddQuestion();
    void duplicateQuestion();
    void removeQuestion();
    void tryQuestion();
    void playLesson();

private:
    void refreshLessons();
    void refreshQuestions();
    void rebuildForm();
    void refreshForm();
    void pickPicture(const QString& field);
    void updateButtons();

    CourseDocument& m_doc;
    Prompt& m_prompt;
    int m_lesson = 0;
    int m_question = -1;
    QListWidget* m_lessons = nullptr;
    QuestionList* m_questions = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_title = nullptr;
    QScrollArea* m_scroll = nullptr;
    QPointer<FieldForm> m_form;
    QString m_formFile; // the question the form shows; "" for the lesson's form
    QPushButton* m_add = nullptr;
    QPushButton* m_duplicate = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_try = nullptr;
    QPushButton* m_play = nullptr;
    TryQuestionHook m_tryHook;
    PlayLessonHook m_playHook;
    bool m_refreshing = false;
};

// A small drawing of each question type's window, for the type chooser.
QPixmap questionTypePicture(int typeCode, QSize size);

} // namespace wk::teacher
