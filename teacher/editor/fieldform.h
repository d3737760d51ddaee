#pragma once

// A form built from a field list: one row per field (label, editor, one-line
// help, and the check's problem right beside it). Rows that belong together
// (an answer and its key, a choice and its gap, a picture slot) share a line.

#include "fielddescriptions.h"
#include "questiontypes.h"

#include <QHash>
#include <QJsonObject>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace wk::teacher {

class FieldForm : public QWidget {
    Q_OBJECT
public:
    // groups: field names with "#" for the number ("Antwort #"); the fields
    // of one number share a row, led by the first.
    FieldForm(const QList<course::FieldInfo>& fields, const QList<QStringList>& groups, QWidget* parent = nullptr);

    void setValues(const QJsonObject& values, const QJsonObject& defaults);
    void setFindings(const QList<course::Finding>& findings);
    // Where pictures are looked up for their preview.
    void setPictureFolder(const QString& folder);

    QStringList fieldNames() const { return m_order; }
    // The editor of a field (QLineEdit, QPlainTextEdit, QComboBox, QCheckBox).
    QWidget* editor(const QString& field) const { return m_editors.value(field); }
    // The problem shown beside a field; empty when there is none.
    QString problem(const QString& field) const;
    // Problems of the whole file (no field), shown above the form.
    QString generalProblem() const;

signals:
    void edited(const QString& field, const QJsonValue& value);
    void pictureRequested(const QString& field);

private:
    QWidget* makeEditor(const course::FieldInfo& f);
    void emitText(const course::FieldInfo& f, const QString& text);
    void updatePreview(const QString& field);

    QHash<QString, course::FieldInfo> m_info;
    QStringList m_order;
    QHash<QString, QWidget*> m_editors;
    QHash<QString, QLabel*> m_problems;            // made at a field's first problem
    QHash<QString, QVBoxLayout*> m_problemSlots; // where each field's problem goes
    QHash<QString, QLabel*> m_previews;
    QHash<QString, QString> m_localProblems; // typed text that is no number
    QHash<QString, QString> m_rangeProblems; // a number outside the field's limits
    QHash<QString, QJsonValue> m_shown;      // the value each field last showed
    QList<course::Finding> m_lastFindings;
    QLabel* m_general = nullptr;
    QString m_pictureFolder;
    QHash<QString, QString> m_pictureFiles; // upper-cased name -> file in the folder
    QHash<QString, QJsonValue> m_previewed;  // the picture name each preview shows
};

// The row groups of a question type's form.
QList<QStringList> questionGroups(int typeCode);

} // namespace wk::teacher
