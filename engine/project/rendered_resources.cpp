// TKSTask's note of what rendered pages requested (project.h).
#include "engine/project/project.h"

namespace ks {

// An empty list removes the page's entry rather than storing an empty one, so the map holds only
// pages that requested something.
void TKSTask::NoteRenderedResources(const std::string& pageUrl, std::vector<std::string> resources)
{
    std::lock_guard lock(m_renderedMutex);
    if (resources.empty())
        m_renderedResources.erase(pageUrl);
    else
        m_renderedResources[pageUrl] = std::move(resources);
}

// Taking removes the entry, so each noted list is handed out once; a page with no note gets an
// empty list.
std::vector<std::string> TKSTask::TakeRenderedResources(const std::string& pageUrl)
{
    std::lock_guard lock(m_renderedMutex);
    const auto found = m_renderedResources.find(pageUrl);
    if (found == m_renderedResources.end())
        return {};
    std::vector<std::string> resources = std::move(found->second);
    m_renderedResources.erase(found);
    return resources;
}

} // namespace ks
