// The project editor's notes page and its pages of explanation.
#include "ui/project_editor/notes_page.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

namespace ks {

namespace {

// Rich-text paste is turned off, so pasted formatting arrives as plain text and toPlainText
// returns exactly what is shown.
QTextEdit* PlainTextEdit(QWidget* parent, const char* name)
{
    auto* edit = new QTextEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAcceptRichText(false);
    return edit;
}

} // namespace

TNotesPage::TNotesPage(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Strings here and in the two free page functions use the "ks::TNotesPage" context, so they
    // all share one translation section.
    m_show = new QCheckBox(QCoreApplication::translate("ks::TNotesPage", "方案注解 (可选项)"), this);
    m_show->setObjectName(QStringLiteral("cbNotes"));
    layout->addWidget(m_show);
    m_descriptionGroup = new QGroupBox(QCoreApplication::translate("ks::TNotesPage", "方案注解: "), this);
    auto* descriptionLayout = new QVBoxLayout(m_descriptionGroup);
    m_description = PlainTextEdit(m_descriptionGroup, "reDescription");
    descriptionLayout->addWidget(m_description);
    // The stretch factors 2 and 1 give the description about twice the height of the keywords.
    layout->addWidget(m_descriptionGroup, 2);
    m_keywordsGroup = new QGroupBox(QCoreApplication::translate("ks::TNotesPage", "关键字: "), this);
    auto* keywordsLayout = new QVBoxLayout(m_keywordsGroup);
    m_keywords = PlainTextEdit(m_keywordsGroup, "reKeywords");
    keywordsLayout->addWidget(m_keywords);
    layout->addWidget(m_keywordsGroup, 1);
    layout->addStretch(0);
    connect(m_show, &QCheckBox::toggled, this, [this](bool on) {
        m_descriptionGroup->setVisible(on);
        m_keywordsGroup->setVisible(on);
    });
    // The checkbox starts unchecked, and toggled fires only on a change, so the groups are hidden
    // here to match that first state.
    m_descriptionGroup->setVisible(false);
    m_keywordsGroup->setVisible(false);
}

void TNotesPage::SetNotes(const QString& description, const QString& keywords)
{
    m_description->setPlainText(description);
    m_keywords->setPlainText(keywords);
    // Setting the check shows or hides both groups through the toggled handler. Empty notes leave
    // them hidden, but any text in either edit shows both.
    m_show->setChecked(!description.isEmpty() || !keywords.isEmpty());
}

QString TNotesPage::Description() const
{
    // Reads the edit even while its group is hidden, so hidden notes are still returned.
    return m_description->toPlainText();
}

QString TNotesPage::Keywords() const
{
    return m_keywords->toPlainText();
}

QWidget* NewMethodPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* group = new QGroupBox(QCoreApplication::translate("ks::TNotesPage", "创建/使用一个下载方法模板: "), page);
    auto* groupLayout = new QVBoxLayout(group);
    auto* text = new QLabel(QCoreApplication::translate("ks::TNotesPage",
                                "模板包含预定义的下载方法。为了快速创建方案选择你需要的模板，"
                                "或保存你自己定义的下载方式做为模板来方便再次使用。"),
        group);
    text->setWordWrap(true);
    groupLayout->addWidget(text);
    layout->addWidget(group);
    layout->addStretch();
    return page;
}

QWidget* NewUrlFiltersPage(QWidget* parent)
{
    // Intentionally blank: a plain widget with no layout or children.
    return new QWidget(parent);
}

} // namespace ks
