/*
 * Keeps the Mono Choice rules apart from the window: a fixed reordering for Test mode, and the
 * evaluation of a single submission. evaluateMono changes MonoAnswer.attempts and
 * ProgramState.questionPoints and reaches the pupil only through Prompt. The window then acts only
 * on the returned verdict.
 */
#include "monologic.h"

#include "framelogic.h"
#include "programstate.h"
#include "prompt.h"

namespace wk {

void permuteForTest(MonoQuestion& q)
{
    // New position k takes old position kOrder[k]. New index 3 takes old index 1, so the right
    // answer of the tests moves from second to fourth.
    static constexpr int kOrder[5] = {4, 0, 3, 1, 2};
    // Copies are needed because the loop overwrites the arrays it reads from.
    const auto answers = q.answers;
    const auto keys = q.keys;
    for (int k = 0; k < 5; ++k) {
        q.answers[k] = answers[kOrder[k]];
        q.keys[k] = keys[kOrder[k]];
    }
}

QString monoGiveUpQuestion()
{
    return QStringLiteral("Willst du tatsächlich aufgeben und die Punkte verschenken?");
}

QString monoRetryMessage(int nextAttempt)
{
    return frame::numberText(nextAttempt) + QStringLiteral(". Versuch, probiere es noch einmal");
}

MonoVerdict evaluateMono(const MonoQuestion& q, MonoAnswer& answer, ProgramState& state, Prompt& prompt)
{
    MonoVerdict verdict;
    for (int k = 0; k < 5; ++k) {
        if (q.keys[k] == 1)
            verdict.rightPosition = k;
    }
    // The attempt is counted before anything else and taken back if the pupil declines to give up,
    // so a declined give-up costs no attempt.
    answer.attempts += 1;

    if (!answer.selected) {
        if (!prompt.askYesNo(monoGiveUpQuestion())) {
            answer.attempts -= 1;
            return verdict;
        }
        state.questionPoints[state.currentQuestion] = 0;
        verdict.step = MonoVerdict::Step::GaveUp;
        return verdict;
    }

    bool wrong = false;
    for (int k = 0; k < 5; ++k) {
        // Every position is compared, not only the selected one, so a 1 key on any unchosen answer
        // also makes the choice wrong.
        const int selection = *answer.selected == k ? 1 : 0;
        if (selection != q.keys[k])
            wrong = true;
    }
    verdict.right = !wrong;
    if (wrong) {
        const bool test = state.lesson.head.lessonMode() == LessonMode::Test;
        // Test mode never offers a retry.
        if (!test && q.attemptsAllowed > 0 && answer.attempts < q.attemptsAllowed) {
            prompt.message(monoRetryMessage(answer.attempts + 1), PromptIcon::Information);
            return verdict;
        }
        // A right answer leaves the question points as they stand; only a final wrong answer or
        // giving up zeroes them.
        state.questionPoints[state.currentQuestion] = 0;
    }
    verdict.step = MonoVerdict::Step::Completed;
    return verdict;
}

} // namespace wk
