// The project editor's include and exclude filter pages.
#include "ui/project_editor/filter_page.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace ks {

namespace {

// Every tag in both tables is four characters long, such as "[AL]". ShowSelected drops this many
// characters from the front of an entry to get back the typed text.
constexpr int kTagLength = 4;

// tag is the prefix stored in each list entry. caption is the untranslated radio-button label.
struct TTagChoice {
    const char* tag;
    const char* caption;
};

// "[LT]" matches the link's text, which only an include filter can ask for.
const std::vector<TTagChoice> kIncludeTags { { "[AL]", QT_TRANSLATE_NOOP("ks::TFilterPage", "所有链接") },
    { "[PL]", QT_TRANSLATE_NOOP("ks::TFilterPage", "网页链接") },
    { "[ML]", QT_TRANSLATE_NOOP("ks::TFilterPage", "媒体链接") },
    { "[LT]", QT_TRANSLATE_NOOP("ks::TFilterPage", "链接文本") } };
// The same table without "[LT]". In both tables the first row is the default choice and the
// fallback in ChosenTag, so the order matters.
const std::vector<TTagChoice> kExcludeTags { { "[AL]", QT_TRANSLATE_NOOP("ks::TFilterPage", "所有链接") },
    { "[PL]", QT_TRANSLATE_NOOP("ks::TFilterPage", "网页链接") },
    { "[ML]", QT_TRANSLATE_NOOP("ks::TFilterPage", "媒体链接") } };

} // namespace

// kind selects the title, the hint text and the tag table. The title is kept in m_title.
TFilterPage::TFilterPage(TKind kind, QWidget* parent)
    : QWidget(parent)
    , m_title(QCoreApplication::translate("ks::TFilterPage",
          kind == Include ? QT_TRANSLATE_NOOP("ks::TFilterPage", "包含过滤器: ")
                          : QT_TRANSLATE_NOOP("ks::TFilterPage", "排除过滤: ")))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* group = new QGroupBox(m_title, this);
    auto* groupLayout = new QVBoxLayout(group);
    auto* hint = new QLabel(
        QCoreApplication::translate("ks::TFilterPage",
            kind == Include ? QT_TRANSLATE_NOOP("ks::TFilterPage", "网址必须包括下列字符、词、短语之一。")
                            : QT_TRANSLATE_NOOP("ks::TFilterPage", "网址不能包括下列字符、词、短语之一。")),
        group);
    hint->setWordWrap(true);
    groupLayout->addWidget(hint);

    auto* editRow = new QHBoxLayout;
    m_edit = new QLineEdit(group);
    m_edit->setObjectName(QStringLiteral("edtFilter"));
    editRow->addWidget(m_edit, 1);
    m_add = new QPushButton(tr("添加"), group);
    m_add->setObjectName(QStringLiteral("btnAddFilter"));
    m_replace = new QPushButton(tr("替换"), group);
    m_replace->setObjectName(QStringLiteral("btnReplaceFilter"));
    m_remove = new QPushButton(tr("删除"), group);
    m_remove->setObjectName(QStringLiteral("btnRemoveFilter"));
    editRow->addWidget(m_add);
    editRow->addWidget(m_replace);
    editRow->addWidget(m_remove);
    groupLayout->addLayout(editRow);

    auto* tagRow = new QHBoxLayout;
    for (const TTagChoice& choice : kind == Include ? kIncludeTags : kExcludeTags) {
        auto* button = new QRadioButton(QCoreApplication::translate("ks::TFilterPage", choice.caption), group);
        // The object name takes the two letters inside the brackets, so "[PL]" gives "rbTagPL".
        button->setObjectName(QStringLiteral("rbTag") + QString::fromLatin1(choice.tag).mid(1, 2));
        // m_tags keeps each tag string with its button in table order. ChosenTag, ChooseTag and
        // ShowSelected all rely on this order.
        m_tags.emplace_back(QString::fromLatin1(choice.tag), button);
        tagRow->addWidget(button);
    }
    tagRow->addStretch();
    // Checking the first tag at the start means a fresh page always has a chosen tag, "[AL]".
    m_tags.front().second->setChecked(true);
    groupLayout->addLayout(tagRow);

    m_list = new QListWidget(group);
    m_list->setObjectName(QStringLiteral("lbFilters"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    groupLayout->addWidget(m_list, 1);
    layout->addWidget(group, 1);

    connect(m_add, &QPushButton::clicked, this, &TFilterPage::Add);
    connect(m_replace, &QPushButton::clicked, this, &TFilterPage::Replace);
    connect(m_remove, &QPushButton::clicked, this, &TFilterPage::Remove);
    // Enter in the line edit acts like the Add button.
    connect(m_edit, &QLineEdit::returnPressed, this, &TFilterPage::Add);
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        ShowSelected();
        EnableButtons();
    });
    // WidgetShortcut limits the Delete key to the list having focus, so Delete inside the line
    // edit still edits text.
    auto* remove = new QShortcut(QKeySequence::Delete, m_list, nullptr, nullptr, Qt::WidgetShortcut);
    connect(remove, &QShortcut::activated, this, &TFilterPage::Remove);
    EnableButtons();
}

// The list is replaced as given, with no duplicate or tag check and no ruleChanged, since loading
// entries is not a rule change.
void TFilterPage::SetEntries(const QStringList& entries)
{
    m_list->clear();
    m_list->addItems(entries);
    EnableButtons();
}

QStringList TFilterPage::Entries() const
{
    QStringList entries;
    for (int i = 0; i < m_list->count(); ++i)
        entries << m_list->item(i)->text();
    return entries;
}

QString TFilterPage::ChosenTag() const
{
    for (const auto& [tag, button] : m_tags)
        if (button->isChecked())
            return tag;
    // This fallback covers the case where no radio button is checked.
    return m_tags.front().first;
}

// A tag that is not in this page's table leaves the current choice unchanged. For example, "[LT]"
// on an exclude page does nothing.
void TFilterPage::ChooseTag(const QString& tag)
{
    for (const auto& [known, button] : m_tags)
        if (known == tag)
            button->setChecked(true);
}

void TFilterPage::Add()
{
    // The entry is the tag followed by the text. For example, "[ML]" and "mp3" give "[ML]mp3".
    const QString entry = ChosenTag() + m_edit->text();
    // Empty text and exact duplicates are ignored silently. The same text under another tag, such
    // as "[PL]mp3", counts as a different entry.
    if (m_edit->text().isEmpty() || !m_list->findItems(entry, Qt::MatchExactly).isEmpty())
        return;
    m_list->addItem(entry);
    // The new row becomes the current row, so it is the target of a following Replace.
    m_list->setCurrentRow(m_list->count() - 1);
    emit ruleChanged();
}

void TFilterPage::Replace()
{
    QListWidgetItem* item = m_list->currentItem();
    // With extended selection the current item can be unselected. Replace acts only on a current
    // item that is also selected.
    if (!item || !item->isSelected() || m_edit->text().isEmpty())
        return;
    // Unlike Add, this does not check for duplicates.
    item->setText(ChosenTag() + m_edit->text());
    emit ruleChanged();
}

void TFilterPage::Remove()
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    // Deleting a QListWidgetItem takes it out of the list. Each selected row goes in one pass.
    for (QListWidgetItem* item : selected)
        delete item;
    emit ruleChanged();
}

void TFilterPage::ShowSelected()
{
    const QListWidgetItem* item = m_list->currentItem();
    if (!item || !item->isSelected())
        return;
    const QString entry = item->text();
    // Every tag found anywhere in the entry checks its button. Because radio buttons are
    // exclusive, the last match in table order wins, so "[AL]x[PL]" leaves "[PL]" chosen.
    for (const auto& [tag, button] : m_tags)
        if (entry.contains(tag))
            button->setChecked(true);
    m_edit->setText(entry.mid(kTagLength));
}

void TFilterPage::EnableButtons()
{
    // Only Replace and Remove depend on a selection. Add stays enabled throughout.
    const bool selected = !m_list->selectedItems().isEmpty();
    m_replace->setEnabled(selected);
    m_remove->setEnabled(selected);
}

} // namespace ks
