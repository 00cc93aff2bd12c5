/*
 * Builds check-box nodes for file-type groups from the parallel name and extension lists and
 * applies clicks to them. CheckedExtensions reads the checked extensions back out in tree order.
 * After Build or a click on an extension, a group's state is derived from its extensions. A click
 * on a group instead sets the group's own state and copies it to every extension. A group without
 * extensions therefore starts as None, but a click on it makes it Unchecked.
 */
#include "content/file_type_tree.h"

#include "content/file_types.h"
#include "content/text_utils.h"

#include <algorithm>

namespace ks {

namespace {

bool IsListed(const std::vector<std::string>& list, const std::string& text)
{
    // Letters are folded, so ".JPG" in the template checks the node ".jpg".
    return std::any_of(list.begin(), list.end(), [&text](const std::string& entry) { return SameText(entry, text); });
}

} // namespace

void TFileTypeTree::Build(const std::vector<std::string>& names, const std::vector<std::string>& extensions,
    const std::vector<std::string>& checked)
{
    m_groups.clear();
    // Extra entries in the longer list are ignored.
    const std::size_t count = std::min(names.size(), extensions.size());
    for (std::size_t i = 0; i < count; ++i) {
        TFileTypeGroupNode group { names[i], TCheckState::None, {} };
        // A last extension with no ";" after it is dropped by the splitter and gets no node.
        for (std::string& ext : FileTypeGroupExtensions(extensions[i])) {
            const TCheckState state = IsListed(checked, ext) ? TCheckState::Checked : TCheckState::Unchecked;
            group.Extensions.push_back({ std::move(ext), state });
        }
        group.State = DerivedState(group);
        m_groups.push_back(std::move(group));
    }
}

void TFileTypeTree::ClickGroup(std::size_t group)
{
    if (group >= m_groups.size())
        return;
    TFileTypeGroupNode& node = m_groups[group];
    // A click on a Mixed or Checked group unchecks all of its extensions; only an Unchecked group
    // becomes Checked.
    node.State = Flipped(node.State);
    for (TFileTypeExtNode& ext : node.Extensions)
        ext.State = node.State;
}

void TFileTypeTree::ClickExtension(std::size_t group, std::size_t extension)
{
    if (group >= m_groups.size() || extension >= m_groups[group].Extensions.size())
        return;
    TFileTypeGroupNode& node = m_groups[group];
    TFileTypeExtNode& ext = node.Extensions[extension];
    ext.State = Flipped(ext.State);
    // Checking one extension of three in an unchecked group makes the group Mixed.
    node.State = DerivedState(node);
}

std::vector<std::string> TFileTypeTree::CheckedExtensions() const
{
    std::vector<std::string> checked;
    for (const TFileTypeGroupNode& group : m_groups) {
        for (const TFileTypeExtNode& ext : group.Extensions) {
            if (ext.State == TCheckState::Checked)
                checked.push_back(ext.Text);
        }
    }
    return checked;
}

TCheckState TFileTypeTree::Flipped(TCheckState state)
{
    return state == TCheckState::Unchecked ? TCheckState::Checked : TCheckState::Unchecked;
}

TCheckState TFileTypeTree::DerivedState(const TFileTypeGroupNode& group)
{
    // With no extensions the counting below would report Checked, so a group without extensions is
    // given None instead.
    if (group.Extensions.empty())
        return TCheckState::None;
    const auto isUnchecked = [](const TFileTypeExtNode& ext) { return ext.State == TCheckState::Unchecked; };
    const auto unchecked = std::count_if(group.Extensions.begin(), group.Extensions.end(), isUnchecked);
    if (unchecked == 0)
        return TCheckState::Checked;
    if (static_cast<std::size_t>(unchecked) == group.Extensions.size())
        return TCheckState::Unchecked;
    return TCheckState::Mixed;
}

} // namespace ks
