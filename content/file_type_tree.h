// content/file_type_tree.h — TFileTypeTree, the checked tree of file-type
// groups through which a template's FileTypes are chosen.
//
// One group node per group of the file-type lists, in list order, with one
// extension node per extension of its value (split at ";"). An extension is
// checked when it is listed in the template's FileTypes; a group shows
// checked when all its extensions are, unchecked when none is, mixed when
// some are, and "none" when it has no extensions. FileTypes is the list of
// checked extensions in tree order; an empty list means every type.
//
//   TFileTypeTree tree;
//   tree.Build({"Images"}, {".gif;.jpg;.png;"}, {});
//   tree.ClickGroup(0);                  // all three checked
//   tree.ClickExtension(0, 1);           // group shows Mixed
//   tree.CheckedExtensions() == {".gif", ".png"}
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ks {

// The numbers are the states the editor's check images are indexed by.
enum class TCheckState : std::uint8_t { None = 0, Unchecked = 1, Checked = 2, Mixed = 3 };

struct TFileTypeExtNode {
    std::string Text;
    TCheckState State = TCheckState::Unchecked;
};

struct TFileTypeGroupNode {
    std::string Name;
    TCheckState State = TCheckState::None;
    std::vector<TFileTypeExtNode> Extensions;
};

class TFileTypeTree {
public:
    // Rebuilds the tree; extensions listed in checked (letters folded) start checked.
    void Build(const std::vector<std::string>& names, const std::vector<std::string>& extensions,
        const std::vector<std::string>& checked);

    const std::vector<TFileTypeGroupNode>& Groups() const { return m_groups; }

    // A click on a check box: Unchecked becomes Checked, any other state
    // Unchecked; a group passes its new state to all its extensions.
    void ClickGroup(std::size_t group);
    void ClickExtension(std::size_t group, std::size_t extension);

    // The template's FileTypes: the checked extensions in tree order.
    std::vector<std::string> CheckedExtensions() const;

private:
    static TCheckState Flipped(TCheckState state);
    static TCheckState DerivedState(const TFileTypeGroupNode& group);

    std::vector<TFileTypeGroupNode> m_groups;
};

} // namespace ks
