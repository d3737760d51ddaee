#pragma once

// winkora-lehrer's window: the start page (open a course source, open a
// built program folder, make a new course, recent courses), the editor,
// and further pages (the class results) beside them.

#include "coursedocument.h"

#include <QMainWindow>

class QListWidget;
class QTabWidget;

namespace wk {
class Prompt;
}

namespace wk::teacher {

class CourseEditor;

// The school's course folder that KURS.INI in the install folder names,
// when it exists and this user may write into it; "" otherwise.
QString writableSchoolFolder(const QString& installFolder);

class TeacherWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit TeacherWindow(Prompt& prompt, QWidget* parent = nullptr);

    void addPage(const QString& title, QWidget* page);
    void showQuestion(int lessonIndex, const QString& questionFile);

    // What the start page's buttons do once a folder is chosen.
    bool openSource(const QString& folder);
    // Turns a built program folder into a new source folder (with the same
    // code as `winkora-kurs dump`) and opens it.
    bool openProgramFolder(const QString& programFolder, const QString& sourceFolder);
    bool newCourse(const QString& folder);
    // Saves; asks about pictures the course no longer names. False on error.
    bool save();
    // Builds the course as it is now into a program folder and shows the
    // build's messages. True when it built without errors.
    bool buildInto(const QString& programFolder);
    // The school's course folder when the package names one this user may
    // write into; "" otherwise.
    QString schoolCourseFolder() const;

    CourseDocument& document() { return m_doc; }
    CourseEditor* editor() const { return m_editor; }
    QStringList recentCourses() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void remember(const QString& folder);
    void refreshRecent();
    void updateTitle();
    void settleFocus();

    Prompt& m_prompt;
    CourseDocument m_doc;
    QTabWidget* m_tabs = nullptr;
    QListWidget* m_recent = nullptr;
    CourseEditor* m_editor = nullptr;
};

} // namespace wk::teacher
