#include "coursesource.h"

// A lesson source file as a teacher's editor may leave it: reading never
// crashes, a damaged file gives a message naming the file, and a readable
// one written back reads again as the same lesson.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const wk::course::SourceLesson lesson = wk::course::parseSourceLesson(3, bytes);
    if (!lesson.editable()) {
        if (!lesson.error.startsWith(QStringLiteral("LEKTION3.json: ")))
            __builtin_trap();
        return 0;
    }
    const wk::course::SourceLesson again = wk::course::parseSourceLesson(3, wk::course::sourceLessonText(lesson));
    if (!(again == lesson))
        __builtin_trap();
    return 0;
}
