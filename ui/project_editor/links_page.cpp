// The project editor's page of link depth and link locations.
#include "ui/project_editor/links_page.h"

#include "content/template.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ks {

namespace {

// Captions are only marked for translation here and translated when each button is made. Their
// order is the location value: index 0, 1 and 2 are the numbers that SetRules takes and that
// PageLocation and ResourceLocation return.
const std::array<const char*, 3> kLocationCaptions { QT_TRANSLATE_NOOP("ks::TLinksPage", "在当前目录内"),
    QT_TRANSLATE_NOOP("ks::TLinksPage", "在当前站点内"), QT_TRANSLATE_NOOP("ks::TLinksPage", "所有层") };

// Builds one column of three location buttons inside group. A QButtonGroup keeps one column's
// buttons exclusive from the other column's, and each button's id equals its index. Object names
// are the prefix plus the index, as in "rbPageLocation0".
std::array<QRadioButton*, 3> LocationButtons(QGroupBox* group, const char* namePrefix)
{
    auto* layout = new QVBoxLayout(group);
    auto* buttons = new QButtonGroup(group);
    std::array<QRadioButton*, 3> result {};
    for (std::size_t i = 0; i < result.size(); ++i) {
        result[i] = new QRadioButton(QCoreApplication::translate("ks::TLinksPage", kLocationCaptions[i]), group);
        result[i]->setObjectName(QString::fromLatin1(namePrefix) + QString::number(i));
        buttons->addButton(result[i], static_cast<int>(i));
        layout->addWidget(result[i]);
    }
    return result;
}

// Returns the index of the first checked button, or 0 when none is checked.
std::uint8_t CheckedIndex(const std::array<QRadioButton*, 3>& buttons)
{
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked())
            return static_cast<std::uint8_t>(i);
    return 0;
}

} // namespace

TLinksPage::TLinksPage(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* hint = new QLabel(tr("选择 Kestrow 下载多少层后继链接和哪个网站或目录，应该限制后继链接。"), this);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    auto* depth = new QGroupBox(tr("后继链接 - 层: "), this);
    auto* depthLayout = new QVBoxLayout(depth);
    m_depthGroup = new QButtonGroup(depth);
    m_onlyThisPage = new QRadioButton(tr("只有这个网页"), depth);
    m_onlyThisPage->setObjectName(QStringLiteral("rbOnlyThisPage"));
    m_levels = new QRadioButton(tr("这个网页和"), depth);
    m_levels->setObjectName(QStringLiteral("rbLevels"));
    m_levelCount = new QSpinBox(depth);
    m_levelCount->setObjectName(QStringLiteral("seLevels"));
    // The spin box clamps whatever it is given into 1–20, so SetRules(25, …) reads back from
    // Depth() as 20.
    m_levelCount->setRange(1, 20);
    m_levelCount->setValue(1);
    // The number changes by its arrows only.
    if (auto* text = m_levelCount->findChild<QLineEdit*>())
        text->setReadOnly(true);
    m_allLevels = new QRadioButton(tr("所有层"), depth);
    m_allLevels->setObjectName(QStringLiteral("rbAllLevels"));
    m_allLevels->setChecked(true);
    for (QRadioButton* b : { m_onlyThisPage, m_levels, m_allLevels })
        m_depthGroup->addButton(b);
    depthLayout->addWidget(m_onlyThisPage);
    auto* levelsRow = new QHBoxLayout;
    levelsRow->addWidget(m_levels);
    levelsRow->addWidget(m_levelCount);
    levelsRow->addWidget(new QLabel(tr("层"), depth));
    levelsRow->addStretch();
    depthLayout->addLayout(levelsRow);
    depthLayout->addWidget(m_allLevels);
    layout->addWidget(depth);

    auto* locations = new QHBoxLayout;
    auto* pages = new QGroupBox(tr("后继网页链接 - 位置: "), this);
    m_pageLocation = LocationButtons(pages, "rbPageLocation");
    // By default, page links stay in the current folder and media links stay in the current site.
    m_pageLocation[kLocationCurrentFolder]->setChecked(true);
    auto* media = new QGroupBox(tr("后继媒体链接 - 位置: "), this);
    m_resourceLocation = LocationButtons(media, "rbMediaLocation");
    m_resourceLocation[kLocationCurrentSite]->setChecked(true);
    locations->addWidget(pages);
    locations->addWidget(media);
    layout->addLayout(locations);

    // Pages whose text, links or pictures come from their scripts are empty
    // shells as fetched; rendered, they are stored as the browser shows them.
    m_renderPages = new QCheckBox(tr("用脚本渲染网页"), this);
    m_renderPages->setObjectName(QStringLiteral("cbRenderPages"));
    m_renderPages->setToolTip(tr("先在浏览器引擎里运行网页的脚本，再保存网页和它请求的图片、样式表和数据"));
    layout->addWidget(m_renderPages);
    layout->addStretch();

    // QRadioButton::clicked comes only from the user, but QSpinBox::valueChanged also fires on
    // setValue. The m_setting flag keeps SetRules from reporting its own changes as rule changes.
    auto changed = [this] {
        if (!m_setting)
            emit ruleChanged();
    };
    for (QRadioButton* b : { m_onlyThisPage, m_levels, m_allLevels })
        connect(b, &QRadioButton::clicked, this, changed);
    for (const auto& buttons : { m_pageLocation, m_resourceLocation })
        for (QRadioButton* b : buttons)
            connect(b, &QRadioButton::clicked, this, changed);
    connect(m_levelCount, &QSpinBox::valueChanged, this, changed);
}

void TLinksPage::SetRules(std::int32_t depth, std::uint8_t pageLocation, std::uint8_t resourceLocation)
{
    m_setting = true;
    // kDepthAllLevels and 0 have their own buttons. Any other depth checks "这个网页和" and puts the
    // number in the spin box.
    if (depth == kDepthAllLevels) {
        m_allLevels->setChecked(true);
    } else if (depth == 0) {
        m_onlyThisPage->setChecked(true);
    } else {
        m_levels->setChecked(true);
        m_levelCount->setValue(depth);
    }
    // Out-of-range locations fall back to the last button, so 5 is shown as 2 ("所有层").
    m_pageLocation[std::min<std::size_t>(pageLocation, 2)]->setChecked(true);
    m_resourceLocation[std::min<std::size_t>(resourceLocation, 2)]->setChecked(true);
    m_setting = false;
}

// The guard mirrors SetRules. setChecked emits no clicked signal, so no rule change is reported.
void TLinksPage::SetAllLevels()
{
    m_setting = true;
    m_allLevels->setChecked(true);
    m_setting = false;
}

std::int32_t TLinksPage::Depth() const
{
    // The spin box value counts only while "这个网页和" is checked. Otherwise it is kept but ignored.
    if (m_onlyThisPage->isChecked())
        return 0;
    if (m_levels->isChecked())
        return m_levelCount->value();
    return kDepthAllLevels;
}

std::uint8_t TLinksPage::PageLocation() const
{
    return CheckedIndex(m_pageLocation);
}

std::uint8_t TLinksPage::ResourceLocation() const
{
    return CheckedIndex(m_resourceLocation);
}

void TLinksPage::SetRenderPages(bool render)
{
    m_renderPages->setChecked(render);
}

bool TLinksPage::RenderPages() const
{
    return m_renderPages->isChecked();
}

// With levels chosen and 2 in the spin box, the caption reads "这个网页和" + " " + "2" + " 层", that is
// "这个网页和 2 层".
QString TLinksPage::DepthCaption() const
{
    if (m_onlyThisPage->isChecked())
        return m_onlyThisPage->text();
    if (m_levels->isChecked())
        return m_levels->text() + QLatin1Char(' ') + QString::number(m_levelCount->value()) + tr(" 层");
    return m_allLevels->text();
}

QString TLinksPage::PageLocationCaption() const
{
    // PageLocation is always in 0–2, so the index stays inside the array.
    return m_pageLocation[PageLocation()]->text();
}

QString TLinksPage::ResourceLocationCaption() const
{
    return m_resourceLocation[ResourceLocation()]->text();
}

} // namespace ks
