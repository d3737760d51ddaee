// Any bytes as a lesson file and as a lesson head; whatever reads must write.
#include "lessonfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    wk::parseLessonHead(bytes);
    const wk::LessonResult result = wk::parseLesson(bytes, QStringLiteral("C:\\PROG"), size % 2 == 0);
    if (result.lesson) {
        if (result.lesson->questions.size() > wk::kMaxQuestions)
            __builtin_trap();
        const QByteArray written = wk::writeLesson(*result.lesson);
        if (!wk::parseLesson(written, {}, true).lesson)
            __builtin_trap(); // what was read must write back readable
    }
    return 0;
}
