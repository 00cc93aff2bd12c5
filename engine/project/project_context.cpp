/*
 * Answers ProjectContext() from an atomic pointer set by InstallProjectContext, falling back to a
 * constant default that knows no folders or file types. The release store and acquire load let any
 * thread use an installed context once it is published.
 */
#include "engine/project/project_context.h"

#include <atomic>

namespace ks {

namespace {

// A project without a program around it: nothing to look up.
class TDefaultProjectContext final : public TProjectContext {
public:
    std::string Version() const override { return {}; }
    std::string MyWebsitesFolder() const override { return {}; }
    std::string MediaFolder() const override { return {}; }
    std::string FileTypeOfUrl(std::string_view) const override { return {}; }
    // True leaves every stored running status standing.
    bool IsActiveProject(const std::string&) const override { return true; }
};

const TDefaultProjectContext g_defaultContext;
std::atomic<const TProjectContext*> g_context { nullptr };

} // namespace

const TProjectContext& ProjectContext()
{
    const TProjectContext* context = g_context.load(std::memory_order_acquire);
    return context ? *context : g_defaultContext;
}

void InstallProjectContext(const TProjectContext* context)
{
    g_context.store(context, std::memory_order_release);
}

} // namespace ks
