#pragma once

#include <QString>

namespace wk {

// Who made the course: a mail address for feedback, a line about the
// maker's web site and the web address. The course tool writes them into
// KONTAKT.TXT in the program folder (first line the mail address, second the
// web line, third the web address); without the file the menu hides its
// envelope, and without a web address the about window hides its button.
struct CourseContact {
    QString mailAddress;
    QString webLine;
    QString webAddress; // http or https only
    bool isSet() const { return !mailAddress.isEmpty(); }
};

CourseContact readCourseContact(const QString& programFolder);

} // namespace wk
