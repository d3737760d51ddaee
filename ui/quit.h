#pragma once

#include "prompt.h"

namespace wk {

// F10 or Pause in any window: true when the pupil confirms the end.
inline bool confirmQuit(Prompt& prompt)
{
    return prompt.askYesNo(QStringLiteral("Du willst aufhören?"), PromptIcon::None,
                           QStringLiteral("Abbruch des Programmes"));
}

inline bool isQuitKey(int qtKey)
{
    return qtKey == 0x01000039 /* Qt::Key_F10 */ || qtKey == 0x01000008 /* Qt::Key_Pause */;
}

} // namespace wk
