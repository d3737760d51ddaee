#include "viewerwindows.h"

#include "frm0.h"
#include "questionwindows.h"

namespace wk {

void registerViewerWindows()
{
    QuestionWindows::instance().add(0, openInfoPage);
}

} // namespace wk
