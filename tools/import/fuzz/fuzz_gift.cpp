#include "courseimport.h"
#include "gift.h"

#include <QJsonArray>

// The reader and the whole mapping into a lesson, pictures included (only
// embedded ones: no loader, so nothing outside the input is read).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const wk::import::ParseResult bank = wk::import::parseGift(bytes);
    const wk::import::ImportedLesson lesson = wk::import::importLesson(bank, {}, {});
    // What the mapping promises: at most 24 questions, every question counted,
    // every note one line.
    if (lesson.lesson.value(QStringLiteral("Fragen")).toArray().size() > 24
        || lesson.imported + lesson.skipped != bank.questions.size())
        __builtin_trap();
    for (const QString& m : lesson.messages)
        if (m.contains(u'\n') || m.contains(u'\r'))
            __builtin_trap();
    return 0;
}
