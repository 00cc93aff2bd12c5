// ui/project_editor/notes_page.h — the editor's "便笺" page (the project's
// description and keywords) and its two pages of explanation only
// (" 下载方法" and "网址过滤器").
#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QTextEdit;

namespace ks {

class TNotesPage : public QWidget {
    Q_OBJECT

public:
    explicit TNotesPage(QWidget* parent = nullptr);

    // Fills both edits; the notes show when either is not empty.
    void SetNotes(const QString& description, const QString& keywords);
    QString Description() const;
    QString Keywords() const;

private:
    QCheckBox* m_show = nullptr;
    QGroupBox* m_descriptionGroup = nullptr;
    QGroupBox* m_keywordsGroup = nullptr;
    QTextEdit* m_description = nullptr;
    QTextEdit* m_keywords = nullptr;
};

// " 下载方法": what a template is.
QWidget* NewMethodPage(QWidget* parent);
// "网址过滤器": an empty page above the two filter pages.
QWidget* NewUrlFiltersPage(QWidget* parent);

} // namespace ks
