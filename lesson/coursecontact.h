#pragma once

#include <QString>

namespace wk {

// Who made the course: a mail address for feedback and a line about the
// maker's web site. The course tool writes them into KONTAKT.TXT in the
// program folder (first line the address, second the web line); without the
// file the menu hides its envelope.
struct CourseContact {
    QString mailAddress;
    QString webLine;
    bool isSet() const { return !mailAddress.isEmpty(); }
};

CourseContact readCourseContact(const QString& programFolder);

} // namespace wk
