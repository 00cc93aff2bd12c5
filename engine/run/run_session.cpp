/*
 * Opens a run's cookie jar from the project's session file before the run and writes the renewed
 * cookies back after it; SaveRunSession writes only when the run started with a session and the
 * project still carries one.
 */
#include "engine/run/run_session.h"

#include "engine/core/engine_observer.h"
#include "engine/project/project.h"
#include "engine/project/project_session.h"
#include "platform/http_cookie_jar.h"

#include <exception>
#include <memory>
#include <string>

namespace ks {

void OpenRunSession(TKSTask& task)
{
    // Both fields are reset first, so a read that throws leaves no jar from an earlier run behind.
    task.RunCookies = nullptr;
    task.RunCarriesSession = false;
    try {
        task.RunCookies = OpenSession(task.FileName);
    } catch (const std::exception& error) {
        PostLog(TLogLevel::Error, std::string("The project's session cannot be read: ") + error.what(),
            CookieFileOf(task.FileName));
    }
    // Only a jar read from the session counts; the empty jar made below for KeepRunCookies does
    // not, so SaveRunSession never writes that one out.
    task.RunCarriesSession = task.RunCookies != nullptr;
    if (task.RunCarriesSession)
        PostLog(TLogLevel::Info,
            "This project carries a login session (" + std::to_string(task.RunCookies->Count())
                + " cookies): addresses that would end it are not fetched",
            CookieFileOf(task.FileName));
    else if (task.KeepRunCookies)
        task.RunCookies = std::make_shared<THttpCookieJar>();
}

void SaveRunSession(TKSTask& task)
{
    // A session the user cleared while the run went on stays cleared.
    if (!task.RunCarriesSession || !task.RunCookies || !CarriesSession(task.FileName))
        return;
    try {
        task.RunCookies->SaveOwnerOnly(CookieFileOf(task.FileName));
    } catch (const std::exception& error) {
        PostLog(TLogLevel::Error, std::string("The renewed session cannot be kept: ") + error.what(),
            CookieFileOf(task.FileName));
    }
}

} // namespace ks
