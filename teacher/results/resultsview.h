#pragma once

#include "classresults.h"
#include "resultsheet.h"

#include <QFileSystemWatcher>
#include <QTimer>
#include <QWidget>

#include <functional>

class QBarSet;
class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace wk {
class Prompt;
}

namespace wk::teacher {

// The teacher's page "Ergebnisse": a results folder (often a class folder on
// the school's server that pupils' computers write to while it is open)
// shown as the class table, the questions of a lesson as bars and one
// pupil's percentages over time, with exports and deleting. All figures
// come from classresults.h; this class only shows them.
class ResultsView : public QWidget {
    Q_OBJECT

public:
    explicit ResultsView(Prompt& prompt, QWidget* parent = nullptr);

    // Winkora's own choice: the folder ERGEBNIS.INI names (in the course
    // folder, else the installed program's), else the documents folder's
    // "Winkora-Ergebnisse".
    static QString defaultResultsFolder(const QString& installFolder);

    // Shows the folder's results at once and follows its files from then on.
    void setResultsFolder(const QString& folder);
    QString resultsFolder() const { return m_data.folder; }
    // The course (a program folder) whose lessons give the colours'
    // thresholds and the lesson numbers the editor opens.
    void setCourseFolder(const QString& programFolder);

    void setDocumentOpener(DocumentOpener open) { m_open = std::move(open); }
    // Ask for a folder or a file name; file dialogs unless a test sets its own.
    using FolderChooser = std::function<QString(const QString& current)>;
    using SaveChooser = std::function<QString(const QString& suggested, const QString& filter)>;
    void setFolderChooser(FolderChooser choose) { m_chooseFolder = std::move(choose); }
    void setSaveChooser(SaveChooser choose) { m_chooseSave = std::move(choose); }

    // Reads the folder again (the view does it by itself when a file grows).
    void reload();
    bool exportPdf(const QString& path);
    bool exportCsv(const QString& path);

    const ResultsFolder& data() const { return m_data; }
    const ClassTable& table() const { return m_table; }

signals:
    // The teacher clicked the bar of a question of a lesson of the open course.
    void questionRequested(int lessonIndex, const QString& questionFile);

private:
    ResultsFilter filter() const;
    // The date a bound field holds; null when empty or not a date.
    static QDate boundDate(const QLineEdit* field);
    void showAll();
    void showTable();
    void showQuestions();
    void showHistory();
    void showSheets();
    void fillCombo(QComboBox* combo, const QStringList& items, const QString& all);
    void openCell(int row, int column);
    void openSheet(const QString& path);
    void barClicked(int index);
    void requestQuestion(const QString& file);
    void chooseFolder();
    void saveAs(bool pdf);
    void deletePupil();
    void deleteBefore();
    QString currentPupil() const;
    QStringList knownLessons() const;
    void watch();
    void checkGrowth();
    void tell(const QString& text);

    Prompt& m_prompt;
    ResultsFolder m_data;
    QList<CourseLesson> m_course;
    ClassTable m_table;
    QList<QuestionStats> m_stats; // as the bars show them, bottom first
    QString m_statsLesson;
    DocumentOpener m_open;
    FolderChooser m_chooseFolder;
    SaveChooser m_chooseSave;

    QLineEdit* m_folderEdit = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QComboBox* m_lesson = nullptr;
    QLabel* m_problems = nullptr;
    QLabel* m_status = nullptr;
    QTabWidget* m_tabs = nullptr;
    QTableWidget* m_classTable = nullptr;
    QListWidget* m_sheets = nullptr;
    QComboBox* m_questionLesson = nullptr;
    QChartView* m_questionChart = nullptr;
    QTableWidget* m_questionTable = nullptr; // the same figures as numbers, hardest first
    QComboBox* m_pupil = nullptr;
    QChartView* m_historyChart = nullptr;

    QFileSystemWatcher m_watcher;
    QTimer m_settle; // one reading for a burst of changes
    QTimer m_poll;   // network folders may not report changes
    bool m_filling = false;
};

} // namespace wk::teacher
