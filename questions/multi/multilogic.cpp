/*
 * Rules of a Multiple Choice question, free of widgets: the Test-mode answer order, the error
 * count, the retry and give-up messages, the scoring of one submission, and the choice of feedback
 * and marking colour. evaluateMulti changes only the answer's attempt count and the current
 * question's points in ProgramState; booking those points is left to the window.
 */
#include "multilogic.h"

#include "programstate.h"
#include "prompt.h"

#include <algorithm>

namespace wk {

void permuteMultiForTest(MultiQuestion& q)
{
    // New position k takes old position kOrder[k], so old answer 5 comes first, then 4, 1, 2 and
    // 3. Copies are taken first because the arrays are overwritten in place.
    static constexpr int kOrder[5] = {4, 3, 0, 1, 2};
    const auto answers = q.answers;
    const auto keys = q.keys;
    for (int k = 0; k < 5; ++k) {
        q.answers[k] = answers[kOrder[k]];
        q.keys[k] = keys[kOrder[k]];
    }
}

int countErrors(const MultiQuestion& q, const std::array<bool, 5>& ticked)
{
    int errors = 0;
    for (int k = 0; k < 5; ++k) {
        // A key of 2 matches neither a tick (1) nor no tick (0), so it counts as an error either
        // way.
        if (q.keys[k].toNumber() != (ticked[k] ? 1 : 0))
            ++errors;
    }
    return errors;
}

QString multiGiveUpQuestion()
{
    return QStringLiteral("Willst du tatsächlich aufgeben und die Punkte verschenken?");
}

QString multiRetryMessage(int errors, int attemptsLeft, const QString& hint)
{
    // The tests show numberText adds a leading space, giving "Achtung, 2 Fehler"; the singular
    // "Versuch" is used only for exactly one attempt left.
    return QStringLiteral("Achtung,") + frame::numberText(errors)
        + QStringLiteral(" Fehler; überlege noch einmal! Du hast noch") + frame::numberText(attemptsLeft)
        + (attemptsLeft == 1 ? QStringLiteral(" Versuch. ") : QStringLiteral(" Versuche. ")) + hint;
}

MultiVerdict evaluateMulti(const MultiQuestion& q, MultiAnswer& answer, ProgramState& state, Prompt& prompt)
{
    MultiVerdict verdict;
    // Counted before the give-up check and taken back when the user declines, so a declined
    // give-up costs no attempt.
    answer.attempts += 1;
    double& points = state.questionPoints[state.currentQuestion];

    const bool anyTicked = std::find(answer.ticked.begin(), answer.ticked.end(), true) != answer.ticked.end();
    if (!anyTicked) {
        if (!prompt.askYesNo(multiGiveUpQuestion())) {
            answer.attempts -= 1;
            return verdict;
        }
        points = 0;
        verdict.step = MultiVerdict::Step::GaveUp;
        return verdict;
    }

    verdict.errors = countErrors(q, answer.ticked);
    const bool test = state.lesson.head.lessonMode() == LessonMode::Test;
    // Example: with 3 attempts allowed, two submissions with errors leave 2 and then 1 attempt,
    // and the third ends the question whatever its errors. Attempts 0 never allows a retry, since
    // 1 < 0 is false, and Test mode never retries.
    if (!test && verdict.errors > 0 && answer.attempts < q.attemptsAllowed) {
        const int left = static_cast<int>(q.attemptsAllowed) - answer.attempts;
        prompt.message(multiRetryMessage(verdict.errors, left, q.retryHint), PromptIcon::Information);
        return verdict;
    }

    // Partial credit: every wrong box costs the deduction, the question
    // never goes below 0.
    points -= verdict.errors * q.deductionPerError;
    if (points < 0)
        points = 0;
    verdict.step = MultiVerdict::Step::Completed;
    return verdict;
}

Feedback multiFeedback(const MultiQuestion& q, double questionPoints, double fullPoints, int questionIndex,
                       int errors)
{
    static const FeedbackCaptions kCaptions{
        QStringLiteral(" Super!"),
        QStringLiteral(" Super!"),
        QStringLiteral("Schade!"),
        QStringLiteral("Schade!"),
        QStringLiteral("Hat doch einigermaßen geklappt ... "),
        QStringLiteral("Immerhin, wenn auch nicht alle Punkte  ... "),
    };
    const QString text = errors > 0 ? q.feedbackWithErrors : q.feedbackNoErrors;
    Feedback feedback = chooseFeedback(questionPoints, fullPoints, questionIndex, kCaptions, text, text);
    // This covers a last submission without errors that still left no points, such as when tips
    // used them all up.
    if (feedback.outcome == Feedback::Outcome::None && errors == 0)
        feedback.caption = QStringLiteral("Richtig, aber leider hast du die Punkte verbraucht ...");
    return feedback;
}

quint32 multiMarkColour(const MultiQuestion& q, int position)
{
    // The window passes these values through bgr, and its tests see key 0 shown red and every
    // other key blue.
    return q.keys[position].toNumber() == 0 ? 0x0000FF : 0xFF0000;
}

} // namespace wk
