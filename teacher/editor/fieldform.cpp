/*
 * Builds one editing form from a list of field descriptions, placing numbered fields that belong
 * together (by the patterns of questionGroups) in one row. Each field's editor emits edited with
 * the field's name and new value when the teacher changes it. setValues fills the editors with
 * signals blocked, so it never emits edited. setFindings shows problems under their field, or in
 * the general label at the top. Problems found locally while typing, and range problems found by
 * setValues, are merged into what setFindings shows. The range problems appear only at the next
 * setFindings call. setPictureFolder and updatePreview show the picture that a picture field
 * names.
 */
#include "fieldform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTextCursor>
#include <QVBoxLayout>

namespace wk::teacher {

using namespace wk::course;

namespace {

// Replaces every run of digits with "#", so "Antwort 12" becomes "Antwort #", which can be
// compared with the patterns of questionGroups.
QString pattern(const QString& name)
{
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    return QString(name).replace(digits, QStringLiteral("#"));
}

// Returns the first run of digits only: "Oberes Bild-Text 3" gives "3", and a name without digits
// gives an empty string.
QString numberOf(const QString& name)
{
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    const auto m = digits.match(name);
    return m.hasMatch() ? m.captured() : QString();
}

// Numbers as a German teacher types them: a decimal comma or point.
std::optional<double> parseDecimal(const QString& text)
{
    bool ok = false;
    // Commas become points before parsing, so "2,5" and "2.5" both give 2.5. Blank or non-numeric
    // text gives nullopt.
    const double v = QString(text.trimmed()).replace(u',', u'.').toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// Doubles are shown with up to 12 significant digits and a decimal comma (2.5 becomes "2,5"),
// booleans as "1" or "0", and anything else through toString().
QString showNumber(const QJsonValue& v)
{
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 12).replace(u'.', u',');
    if (v.isBool())
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return v.toString();
}

// Swatch colour for a colour choice's value. Any value other than 2, 3 or 4 gets the blue of the
// default case.
QColor schemeColour(int k)
{
    switch (k) {
    case 2: return QColor(0xd0, 0xd0, 0xd0);
    case 3: return QColor(0xc0, 0x30, 0x30);
    case 4: return QColor(0x30, 0x90, 0x40);
    default: return QColor(0x30, 0x50, 0xb0);
    }
}

} // namespace

// For each group, the first pattern names the field that leads a row, and the others name fields
// shown in that row under the same number. Type codes without a case get no groups, so each of
// their fields has a row of its own.
QList<QStringList> questionGroups(int typeCode)
{
    switch (typeCode) {
    case 1:
    case 2: return {{QStringLiteral("Antwort #"), QStringLiteral("Schlüssel #")}};
    case 4: return {{QStringLiteral("Richtige Antwort #"), QStringLiteral("Rückmeldung richtig #")},
                    {QStringLiteral("Falsche Antwort #"), QStringLiteral("Rückmeldung falsch #")},
                    {QStringLiteral("Ersatzantwort #"), QStringLiteral("Ersatzschlüssel #")}};
    case 6: return {{QStringLiteral("Lücke #"), QStringLiteral("Auswahl #")}};
    case 9: return {{QStringLiteral("Quellbild #"), QStringLiteral("Quellbild-Text #"), QStringLiteral("Oberes Bild #"),
                     QStringLiteral("Oberes Bild-Text #")}};
    default: return {};
    }
}

FieldForm::FieldForm(const QList<FieldInfo>& fields, const QList<QStringList>& groups, QWidget* parent)
    : QWidget(parent)
{
    // The general problem label comes first, then the form rows. The stretch keeps the rows at the
    // top when the form is taller than its contents.
    auto* outer = new QVBoxLayout(this);
    // Never squeezed below what the rows need; the scroll area scrolls instead.
    outer->setSizeConstraint(QLayout::SetMinimumSize);
    m_general = new QLabel(this);
    // Named like the per-field problem labels ("problem:" plus the field name), with an empty
    // field name.
    m_general->setObjectName(QStringLiteral("problem:"));
    m_general->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_general->setWordWrap(true);
    m_general->hide();
    outer->addWidget(m_general);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    outer->addLayout(form);
    outer->addStretch();

    // byName finds a row's partner fields. m_info keeps each field's kind and range for setValues.
    QHash<QString, FieldInfo> byName;
    for (const FieldInfo& f : fields) {
        byName.insert(f.name, f);
        m_info.insert(f.name, f);
    }
    // A field already placed as a partner gets no row of its own. This only works when the leading
    // field comes earlier in the list. If "Schlüssel 2" comes before "Antwort 2", it gets its own
    // row, and "Antwort 2" then skips it.
    QSet<QString> placed;
    for (const FieldInfo& f : fields) {
        if (placed.contains(f.name))
            continue;
        m_order.append(f.name);
        // The fields that share this one's row.
        QList<FieldInfo> row = {f};
        for (const QStringList& group : groups) {
            // Example: for "Antwort 2" the pattern "Antwort #" matches the group of types 1 and 2.
            // "Schlüssel #" becomes "Schlüssel 2", which joins the row if that field exists and is
            // not yet placed.
            if (group.first() != pattern(f.name))
                continue;
            for (const QString& other : group.mid(1)) {
                const QString name = QString(other).replace(u'#', numberOf(f.name));
                if (byName.contains(name) && !placed.contains(name))
                    row.append(byName.value(name));
            }
        }
        auto* cell = new QWidget(this);
        auto* cellLayout = new QVBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        auto* line = new QHBoxLayout;
        cellLayout->addLayout(line);
        QStringList helps;
        // Every field of the row is marked as placed and appended to m_order right after the
        // leading field, so setValues visits them in screen order.
        for (const FieldInfo& r : row) {
            placed.insert(r.name);
            QHBoxLayout* target = line;
            if (r.name != f.name) {
                m_order.append(r.name);
                // A switch sits beside the first field; every other field of
                // the row gets a line of its own with its name.
                if (r.kind != FieldKind::YesNo) {
                    target = new QHBoxLayout;
                    cellLayout->addLayout(target);
                    auto* small = new QLabel(r.label + u':', cell);
                    // The name label is as wide as the longest expected partner name, so the
                    // partner editors of every row line up.
                    small->setMinimumWidth(small->fontMetrics().horizontalAdvance(QStringLiteral("Oberes Bild-Text 5: ")));
                    target->addWidget(small);
                }
            }
            // makeEditor may return a box wrapping the editor. m_editors holds the inner editor,
            // which is why the name is set on that one.
            QWidget* e = makeEditor(r);
            e->setParent(cell);
            // The label stands in the form's other column, no sibling of the
            // field: the field carries its name itself, as a screen reader
            // reads it.
            QWidget* editor = m_editors.value(r.name);
            const QString label = r.reserved ? r.label + QStringLiteral(" (frei)") : r.label;
            editor->setAccessibleName(label);
            // On Linux Qt names a choice box by the value chosen and looks for
            // its label beside it, where the form has none: the label leads
            // its description instead.
            editor->setAccessibleDescription(qobject_cast<QComboBox*>(editor) ? label + QStringLiteral(": ") + r.help
                                                                              : r.help);
            // The picture button is found by the object name makeEditor gave it.
            if (auto* pick = e->findChild<QPushButton*>(QStringLiteral("pick:") + r.name))
                pick->setAccessibleName(QStringLiteral("Bild wählen für ") + r.label);
            // Switches keep their natural width; every other editor takes the row's spare space.
            target->addWidget(e, r.kind == FieldKind::YesNo ? 0 : 1);
            helps.append(r.help);
        }
        // Only the leading field's help shows as text. The tooltip joins the help of every field
        // in the row.
        auto* help = new QLabel(helps.first(), cell);
        help->setStyleSheet(QStringLiteral("color: #606060;"));
        help->setToolTip(helps.join(u'\n'));
        cellLayout->addWidget(help);
        // Each field of the row gets its preview, if it has one, and an empty slot where
        // setFindings later puts its problem label.
        for (const FieldInfo& r : row) {
            if (m_previews.contains(r.name))
                cellLayout->addWidget(m_previews.value(r.name));
            // The problem's label is made when there first is one: most
            // fields never have a problem, and a form opens faster without.
            auto* slot = new QVBoxLayout;
            slot->setContentsMargins(0, 0, 0, 0);
            cellLayout->addLayout(slot);
            m_problemSlots.insert(r.name, slot);
        }
        auto* label = new QLabel(f.reserved ? f.label + QStringLiteral(" (frei)") : f.label, this);
        // The buddy is the inner editor of the leading field, so the label's shortcut focuses it.
        label->setBuddy(m_editors.value(f.name));
        form->addRow(label, cell);
    }
}

// Returns the widget to place in the row. It registers the widget that holds the value in
// m_editors under the field's name and connects that widget's change signal to edited.
QWidget* FieldForm::makeEditor(const FieldInfo& f)
{
    QWidget* editor = nullptr;
    switch (f.kind) {
    case FieldKind::LongText: {
        auto* e = new QPlainTextEdit;
        e->setTabChangesFocus(true);
        // Four text lines plus 12 pixels of frame and margin.
        e->setFixedHeight(e->fontMetrics().lineSpacing() * 4 + 12);
        connect(e, &QPlainTextEdit::textChanged, this, [this, f, e] { emit edited(f.name, e->toPlainText()); });
        if (f.name == u"Lückentext") {
            // The gap markers "[1]" … "[9]" typed for the teacher.
            auto* box = new QWidget;
            auto* l = new QVBoxLayout(box);
            l->setContentsMargins(0, 0, 0, 0);
            l->addWidget(e);
            auto* insert = new QPushButton(QStringLiteral("Lücke einfügen"), box);
            insert->setObjectName(QStringLiteral("insertGap"));
            connect(insert, &QPushButton::clicked, this, [e] {
                // Picks the lowest gap number from 1 to 8 not yet in the text: with "[1]" and
                // "[2]" present it inserts "[3]". With all of "[1]" to "[8]" present it inserts
                // "[9]".
                int next = 1;
                while (next < 9 && e->toPlainText().contains(QStringLiteral("[%1]").arg(next)))
                    ++next;
                e->insertPlainText(QStringLiteral("[%1]").arg(next));
                e->setFocus();
            });
            l->addWidget(insert, 0, Qt::AlignLeft);
            m_editors.insert(f.name, e);
            return box;
        }
        editor = e;
        break;
    }
    case FieldKind::YesNo: {
        // Key fields read "richtig"; every other switch reads "ja".
        auto* e = new QCheckBox(f.name.startsWith(QStringLiteral("Schlüssel")) || f.name.startsWith(QStringLiteral("Ersatzschlüssel"))
                                    ? QStringLiteral("richtig")
                                    : QStringLiteral("ja"));
        connect(e, &QCheckBox::toggled, this, [this, f](bool on) {
            // Fields marked flag store a JSON boolean; the others store 1 or 0.
            emit edited(f.name, f.flag ? QJsonValue(on) : QJsonValue(on ? 1 : 0));
        });
        editor = e;
        break;
    }
    case FieldKind::Choice:
    case FieldKind::Colour: {
        auto* e = new QComboBox;
        for (const FieldChoice& c : f.choices) {
            if (f.kind == FieldKind::Colour) {
                QPixmap swatch(16, 16);
                swatch.fill(schemeColour(c.value));
                // Each item reads "value – label" and carries the value as its data. activated
                // fires only on the teacher's choice, not on setCurrentIndex.
                e->addItem(QIcon(swatch), QStringLiteral("%1 – %2").arg(c.value).arg(c.label), c.value);
            } else {
                e->addItem(QStringLiteral("%1 – %2").arg(c.value).arg(c.label), c.value);
            }
        }
        connect(e, &QComboBox::activated, this, [this, f, e](int index) { emit edited(f.name, e->itemData(index).toInt()); });
        editor = e;
        break;
    }
    case FieldKind::Picture: {
        auto* box = new QWidget;
        auto* l = new QHBoxLayout(box);
        l->setContentsMargins(0, 0, 0, 0);
        auto* e = new QLineEdit(box);
        // textEdited, unlike textChanged, fires only for typing, not for setText in setValues.
        connect(e, &QLineEdit::textEdited, this, [this, f](const QString& t) { emit edited(f.name, t); });
        l->addWidget(e, 1);
        auto* pick = new QPushButton(QStringLiteral("Bild wählen …"), box);
        pick->setObjectName(QStringLiteral("pick:") + f.name);
        connect(pick, &QPushButton::clicked, this, [this, f] { emit pictureRequested(f.name); });
        l->addWidget(pick);
        // The preview has no parent yet; the constructor adds it to the row's cell, which takes it
        // over.
        auto* preview = new QLabel;
        preview->setObjectName(QStringLiteral("preview:") + f.name);
        preview->hide();
        m_previews.insert(f.name, preview);
        m_editors.insert(f.name, e);
        e->setObjectName(QStringLiteral("field:") + f.name);
        return box;
    }
    default: {
        auto* e = new QLineEdit;
        if (f.kind == FieldKind::Password)
            e->setEchoMode(QLineEdit::Password);
        // Every other kind, including whole and decimal numbers, goes through emitText, which
        // checks numbers before emitting.
        connect(e, &QLineEdit::textEdited, this, [this, f](const QString& t) { emitText(f, t); });
        editor = e;
        break;
    }
    }
    editor->setObjectName(QStringLiteral("field:") + f.name);
    m_editors.insert(f.name, editor);
    return editor;
}

void FieldForm::emitText(const FieldInfo& f, const QString& text)
{
    // Each edit first drops the field's old typing problem, so a corrected entry clears the
    // message.
    m_localProblems.remove(f.name);
    if (f.kind == FieldKind::Whole || f.kind == FieldKind::Decimal) {
        if (text.trimmed().isEmpty()) {
            // Emptying a number field stores 0 without a problem.
            emit edited(f.name, 0);
            return;
        }
        const auto v = parseDecimal(text);
        // "2,5" fails in a whole-number field, while "3,0" passes and is sent as 3. On failure
        // nothing is emitted; the last findings are shown again with the new local problem added.
        if (!v || (f.kind == FieldKind::Whole && *v != std::floor(*v))) {
            m_localProblems.insert(f.name, f.kind == FieldKind::Whole ? QStringLiteral("eine ganze Zahl eingeben")
                                                                       : QStringLiteral("eine Zahl eingeben, z. B. 2,5"));
            setFindings(m_lastFindings);
            return;
        }
        emit edited(f.name, *v);
        return;
    }
    emit edited(f.name, text);
}

void FieldForm::setValues(const QJsonObject& values, const QJsonObject& defaults)
{
    for (const QString& name : m_order) {
        // A field missing from values takes its default; a field in neither becomes an undefined
        // value.
        const QJsonValue v = values.contains(name) ? values.value(name) : defaults.value(name);
        QWidget* w = m_editors.value(name);
        const QSignalBlocker block(w);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            const FieldInfo& f = m_info[name];
            const QString text = (f.kind == FieldKind::Whole || f.kind == FieldKind::Decimal) ? showNumber(v) : v.toString();
            // changed compares with the value last shown for this field, not with the editor's
            // text.
            const bool changed = m_shown.value(name) != v;
            m_shown.insert(name, v);
            m_rangeProblems.remove(name);
            // The range is only checked when minimum and maximum differ. With 1 to 6 and a value
            // of 7 the problem reads "nur 1 bis 6".
            if ((f.kind == FieldKind::Whole || f.kind == FieldKind::Decimal) && f.minimum != f.maximum
                && (v.toDouble() < f.minimum || v.toDouble() > f.maximum))
                m_rangeProblems.insert(name, QStringLiteral("nur %1 bis %2").arg(showNumber(f.minimum), showNumber(f.maximum)));
            // A new value from the document replaces a pending typing problem. An unchanged value
            // leaves the teacher's unparsable text in the field.
            if (changed)
                m_localProblems.remove(name);
            else if (m_localProblems.contains(name))
                continue; // keep what the teacher is typing
            // A focused field whose text means the same number is not rewritten: while the teacher
            // types "2,50", the value 2.5 does not turn it into "2,5" under the cursor.
            if (e->text() != text && !(e->hasFocus() && parseDecimal(e->text()) && parseDecimal(text)
                                       && *parseDecimal(e->text()) == *parseDecimal(text)))
                e->setText(text);
        } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
            if (e->toPlainText() != v.toString())
                e->setPlainText(v.toString());
        } else if (auto* e = qobject_cast<QCheckBox*>(w)) {
            e->setChecked(v.isBool() ? v.toBool() : v.toDouble() != 0);
        } else if (auto* e = qobject_cast<QComboBox*>(w)) {
            const int value = int(v.toDouble());
            int index = e->findData(value);
            // A value with no matching item gets an item of its own, marked as having no meaning.
            // findData finds that item next time, so it is added only once.
            if (index < 0) {
                e->addItem(QStringLiteral("%1 – (ohne Bedeutung)").arg(value), value);
                index = e->count() - 1;
            }
            e->setCurrentIndex(index);
        }
        // The preview is only reloaded when the field's value differs from the one last previewed.
        if (m_previews.contains(name) && m_previewed.value(name) != v) {
            m_previewed.insert(name, v);
            updatePreview(name);
        }
    }
}

// A finding whose field has a row goes under that field. Any other finding goes to the general
// label, prefixed with its field name when it has one. Range and typing problems come first, as
// errors.
void FieldForm::setFindings(const QList<Finding>& findings)
{
    QHash<QString, QStringList> byField;
    for (const Finding& f : findings) {
        const QString prefix = f.level == Finding::Level::Error     ? QStringLiteral("Fehler: ")
                               : f.level == Finding::Level::Warning ? QStringLiteral("Falle: ")
                                                                    : QStringLiteral("Hinweis: ");
        const QString key = m_problemSlots.contains(f.field) ? f.field : QString();
        byField[key].append(prefix + (key.isEmpty() && !f.field.isEmpty() ? f.field + QStringLiteral(": ") : QString()) + f.text);
    }
    for (auto it = m_rangeProblems.begin(); it != m_rangeProblems.end(); ++it)
        byField[it.key()].prepend(QStringLiteral("Fehler: ") + it.value());
    for (auto it = m_localProblems.begin(); it != m_localProblems.end(); ++it)
        byField[it.key()].prepend(QStringLiteral("Fehler: ") + it.value());
    // Kept so that emitText can show the same findings again with a new typing problem.
    m_lastFindings = findings;
    for (auto it = byField.begin(); it != byField.end(); ++it) {
        // Problem labels are made only for fields that have lines now, inside the row's cell.
        if (!it.key().isEmpty() && !m_problems.contains(it.key())) {
            auto* problem = new QLabel(m_problemSlots.value(it.key())->parentWidget());
            problem->setObjectName(QStringLiteral("problem:") + it.key());
            problem->setStyleSheet(QStringLiteral("color: #b00000;"));
            problem->setWordWrap(true);
            m_problemSlots.value(it.key())->addWidget(problem);
            m_problems.insert(it.key(), problem);
        }
    }
    // Every problem label made so far is updated, so a field whose problems are gone gets an
    // empty, hidden label.
    for (auto it = m_problems.begin(); it != m_problems.end(); ++it) {
        const QStringList lines = byField.value(it.key());
        it.value()->setText(lines.join(u'\n'));
        it.value()->setVisible(!lines.isEmpty());
    }
    const QStringList general = byField.value(QString());
    m_general->setText(general.join(u'\n'));
    m_general->setVisible(!general.isEmpty());
}

QString FieldForm::problem(const QString& field) const
{
    const QLabel* l = m_problems.value(field);
    return l ? l->text() : QString();
}

QString FieldForm::generalProblem() const { return m_general->text(); }

void FieldForm::setPictureFolder(const QString& folder)
{
    m_pictureFolder = folder;
    m_pictureFiles.clear();
    // No folder (one outside the course): no previews, not the current folder's.
    for (const QString& f : folder.isEmpty() ? QStringList() : QDir(folder).entryList(QDir::Files))
        m_pictureFiles.insert(f.toUpper(), f);
    // Each preview is redrawn, since the same name may now point to another file or to none.
    for (auto it = m_previews.begin(); it != m_previews.end(); ++it)
        updatePreview(it.key());
}

void FieldForm::updatePreview(const QString& field)
{
    QLabel* preview = m_previews.value(field);
    const auto* e = qobject_cast<QLineEdit*>(m_editors.value(field));
    if (!preview || !e)
        return;
    const QString name = e->text().trimmed();
    QImage image;
    if (!name.isEmpty()) {
        // The typed name is tried as a file name first. Then, if no image came of it, ".SVG" is
        // added: "Haus" finds "haus.svg" through "HAUS.SVG".
        if (const QString f = m_pictureFiles.value(name.toUpper()); !f.isEmpty())
            image = QImageReader(QDir(m_pictureFolder).filePath(f)).read();
        if (const QString f = m_pictureFiles.value(name.toUpper() + QStringLiteral(".SVG")); image.isNull() && !f.isEmpty()) {
            QSvgRenderer svg(QDir(m_pictureFolder).filePath(f));
            if (svg.isValid() && !svg.defaultSize().isEmpty()) {
                // An SVG is drawn on white at its own default size; one without a valid, non-empty
                // size gives no preview.
                image = QImage(svg.defaultSize(), QImage::Format_RGB32);
                image.fill(Qt::white);
                QPainter p(&image);
                svg.render(&p);
            }
        }
    }
    if (image.isNull()) {
        preview->clear();
        preview->hide();
        return;
    }
    // At the size the pupil's window shows it (its pixels at zoom 1), only
    // made smaller where the form has no room.
    QPixmap pixmap = QPixmap::fromImage(image);
    // Only larger pictures are scaled down, keeping their shape: 960×540 becomes 480×270.
    if (pixmap.width() > 480 || pixmap.height() > 360)
        pixmap = pixmap.scaled(480, 360, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    preview->setPixmap(pixmap);
    preview->show();
}

} // namespace wk::teacher
