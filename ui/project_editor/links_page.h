// ui/project_editor/links_page.h — the editor's "后继链接" page: how many
// link levels to follow, and where followed page links and media links may
// lead.
//
//   TLinksPage page;
//   page.SetRules(2, kLocationCurrentSite, kLocationAnywhere);
//   page.Depth() == 2;  page.DepthCaption() == "这个网页和 2 层"
//
// A change of any of its buttons or of the level number is a rule change.
// The page also holds the project's own choice (no rule of its template)
// whether its pages are rendered with their scripts before they are stored.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QRadioButton;
class QSpinBox;

namespace ks {

class TLinksPage : public QWidget {
    Q_OBJECT

public:
    explicit TLinksPage(QWidget* parent = nullptr);

    void SetRules(std::int32_t depth, std::uint8_t pageLocation, std::uint8_t resourceLocation);
    // Only "所有层" chosen; the other buttons keep their state.
    void SetAllLevels();

    std::int32_t Depth() const;
    std::uint8_t PageLocation() const;
    std::uint8_t ResourceLocation() const;

    // The project's choice: pages rendered with their scripts.
    void SetRenderPages(bool render);
    bool RenderPages() const;

    // What the summary shows of the three choices.
    QString DepthCaption() const;
    QString PageLocationCaption() const;
    QString ResourceLocationCaption() const;

signals:
    void ruleChanged();

private:
    QButtonGroup* m_depthGroup = nullptr;
    QRadioButton* m_onlyThisPage = nullptr;
    QRadioButton* m_levels = nullptr;
    QRadioButton* m_allLevels = nullptr;
    QSpinBox* m_levelCount = nullptr;
    QCheckBox* m_renderPages = nullptr;
    std::array<QRadioButton*, 3> m_pageLocation {};
    std::array<QRadioButton*, 3> m_resourceLocation {};
    bool m_setting = false;
};

} // namespace ks
