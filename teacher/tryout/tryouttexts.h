#pragma once

#include <QString>
#include <QStringList>

// What a try-out tells the teacher afterwards, in one place so the tests
// can hold every text to its exact wording.
namespace wk::teacher::tryouttext {

// Points as the teacher reads them: a decimal comma, no trailing zeros
// ("3", "2,5", "0,25").
QString points(double value);

// "Erreicht: 3 von 4 P"
QString reached(double earned, double possible);
QString gaveUp(double earned, double possible);
QString deferred();
QString stopped(double earned, double possible);
QString informationPage();
QString notOpened();

QString lessonDone(double earned, double possible);
QString lessonWithoutPoints();
QString lessonStopped(int answered, int questions, double earned, double possible);
QString lessonNotStarted();

QString noLesson(int lessonIndex);
QString noQuestion(int lessonIndex, int questionIndex);
QString buildFailed(const QStringList& errors);
QString noTemporaryFolder();

} // namespace wk::teacher::tryouttext
