#pragma once

#include "lessonfile.h"
#include "resultsfile.h"

#include <QChar>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace wk {

// One answered question as the result sheet lists it.
struct AnsweredQuestion {
    int number = 0; // 1-based place in the lesson
    QString heading;
    double earned = 0;
    double possible = 0;
    bool gaveUp = false;
    QString file; // the question file as the lesson names it
    int type = -1; // its type code
};

// The one program-wide state: who is signed on, which lesson runs, the points
// of every question and the switches windows hand to each other. Created in
// main and passed to the windows that need it.
class ProgramState {
public:
    static inline const QString kDefaultPupilName = QStringLiteral("Dein Vorname");

    // Pupil and lesson
    QString pupilName;
    QString lessonFilePath;
    Lesson lesson; // header fields unscrambled, questions as accepted

    // Questions and points
    std::array<double, kMaxQuestions> questionPoints{};
    int currentQuestion = 0;
    double currentFullPoints = 0;
    // What the current question added to the possible points: its full
    // points, and the points of a fallback choice on top.
    double currentPossible = 0;
    double possiblePoints = 0;
    double earnedPoints = 0;
    int answeredCount = 0;
    // Questions whose points are booked: they are never deferred, opened or
    // booked again in this run, so earned points never exceed possible ones.
    std::array<bool, kMaxQuestions> questionScored{};
    // Set when the run's lesson end has been reached.
    bool runFinished = false;
    // The heading of the question last loaded, and whether the window got
    // that far (a damaged file is counted without being loaded).
    QString questionHeading;
    bool questionLoaded = false;
    // Every question answered or given up in this run, in that order.
    QList<AnsweredQuestion> answers;

    // Settings and start-up
    QString workingFolder;
    QString programFolder;
    bool restartFlag = false;
    // Set when the pupil ends the program; windows no longer open.
    bool endRequested = false;
    int programOfferInterval = 0;
    // Where finished lessons leave their result sheet and class results
    // line; unset writes nothing (the program sets it from its settings).
    std::optional<ResultSettings> results;
    // Where results wait that the class folder could not take; empty: the
    // user's own (tests point it elsewhere).
    QString outboxFolder;
    // Native path of the result sheet the signed-on pupil got last.
    QString lastResultSheet;

    // Switches passed between windows
    bool overwriteMode = false;
    QString textToCheck;
    bool offendingTextFound = false;
    QString helpFileName;
    QString helpSearchWord;

    // Pictures of the current question for the picture viewers, and the
    // picture deduction, as the question window read them.
    QString previewPicture;
    QString previewCaption;
    QString extraPicture;
    QString extraCaption;
    double pictureDeduction = 0;
    // A question window can hand a picture of its own to the viewer.
    bool handedOver = false;
    QString handedOverCaption;
    // The lexicon window is loaded once per run.
    bool lexiconLoaded = false;

    // Told when a question window booked points, so the menu's labels follow.
    std::function<void()> pointsChanged;

    int questionCount() const { return static_cast<int>(lesson.questions.size()); }

    // Clears the run: question names and points, totals, counters, overwrite
    // mode and the lesson's lexicon deduction.
    void startRun();
    // The same clearing, for "Neu", which also forgets the last pupil's
    // result sheet.
    void restart()
    {
        startRun();
        lastResultSheet.clear();
    }

    // The menu shows the head of the lesson last pointed at.
    void applyHead(const LessonHead& head) { lesson.head = head; }

    // Before a question window opens: nothing of the question is loaded yet.
    void beginQuestion(int index);
    void loadQuestion(double fullPoints, const QString& heading = QString());
    void takeDeduction(double deduction);
    // A fallback choice offers points on top of the question's own.
    void addFallbackPoints(double points);
    // Books the current question's points (never below 0) into the earned
    // points; false, and nothing booked, when it was booked before.
    bool bookQuestion();
    void finishQuestion(double earned);
    // Gives the current question's points back to the possible points;
    // false, and nothing changed, for a question already booked.
    bool deferQuestion();
    bool scored(int index) const { return index >= 0 && index < kMaxQuestions && questionScored[index]; }
    // Notes the current question as answered (or given up) for the result sheet.
    void recordAnswer(bool gaveUp);

    // earned / possible * 100, only when possible points are above 0.
    std::optional<double> percentage() const;

    // "12,50 P von 20,00 P" and "62,50%" for the menu's labels.
    QString pointsLabel(QChar decimalSeparator) const;
    QString percentLabel(QChar decimalSeparator) const;
};

// Two decimal places, the given decimal separator, a 0 before the separator
// for values below 1: 0 -> "0,00", 0.5 -> "0,50", 12.5 -> "12,50".
QString formatPoints(double value, QChar decimalSeparator);
// The same with the separator of the system's locale.
QString formatPoints(double value);
QChar systemDecimalSeparator();

// Text helpers shared by several question windows.
QString dotEverySecondLetter(const QString& text);
QString hideEveryThirdLetter(const QString& text);
QString lineBreaksToSpaces(const QString& text);
QString collapseSpaces(const QString& text);

// Put in place of an empty accepted answer so that no entry equals it.
inline const QString kEmptyAnswerMarker = QStringLiteral("Ãæ¦±");

} // namespace wk
