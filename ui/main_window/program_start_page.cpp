#include "ui/main_window/program_start_page.h"

#include "ui/browser/copy_scheme.h"

namespace ks {

QString ProgramStartPage()
{
    // The start page is WelcomeAddress's URL as a string.
    return WelcomeAddress().toString();
}

} // namespace ks
