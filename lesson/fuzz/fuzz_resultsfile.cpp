// Any bytes as a class results file and as an answers file: the readers
// skip what is not theirs and never read past a line.
#include "resultsfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray raw(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Most inputs get our header, so the fuzzer spends its time on the lines.
    const bool withHeader = size > 0 && data[0] % 4 != 0;
    const wk::ResultsRead results = wk::parseResults(withHeader ? wk::resultsHeader() + raw : raw);
    const wk::AnswersRead answers = wk::parseAnswers(withHeader ? wk::answersHeader() + raw : raw);
    // What was read writes out again as whole lines.
    for (const wk::ResultLine& line : results.lines)
        if (!wk::formatResultLine(line).endsWith("\r\n"))
            __builtin_trap();
    for (const wk::AnswerLine& line : answers.lines)
        if (wk::formatAnswerLine(line).count('\n') != 1)
            __builtin_trap();
    return 0;
}
